#pragma once
// Reading JSON text that comes from outside (level and template files): never throws, and says
// where the text is broken (line and column) and which keys are written twice.
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ft
{
/// Parses `text`; on failure adds problems for `fileName` and returns false (`out` is then null).
/// A key written twice in one object is a problem too: the second value would silently win.
/// Problems beyond LoadContext::maxProblems are only counted, into `unlisted` when given.
bool ParseJsonText(std::string_view text, const std::string& fileName, nlohmann::json& out,
                   std::vector<LoadProblem>& problems, size_t* unlisted = nullptr);

/// No level or template is anywhere near this; a larger file is refused unread.
constexpr size_t maxTextFileBytes = size_t{64} << 20;

/// Reads a whole regular file of at most maxTextFileBytes; false with `error` set (saying what the
/// path is when it is a folder, FIFO or device) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);
} // namespace ft
