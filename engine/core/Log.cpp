/*
 * Prints each log line on standard output, unless the console is switched off, and then hands it
 * to the registered sinks in the order they were added. One process-wide state, built on first
 * use, holds the console switch, the sinks and the id counter. A LogCapture is such a sink for as
 * long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace ft
{
namespace
{
struct LogState
{
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const LogLine&)>>> sinks;
};
LogState& State()
{
    static LogState state;
    return state;
}
} // namespace

const char* Log::LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& s = State();
    if (s.console)
    {
        // The text is a view that need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stdout, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
    }
    if (s.sinks.empty())
        return;
    LogLine line{level, std::string(text)};
    // Copy: a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks)
        sink(line);
}

void Log::SetConsole(bool on) { State().console = on; }

int Log::AddSink(std::function<void(const LogLine&)> sink)
{
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture()
{
    sinkId = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const
{
    // An empty fragment is found in every text, so Count(level) counts all lines of that level.
    int n = 0;
    for (const LogLine& l : lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const
{
    std::vector<std::string> out;
    for (const LogLine& l : lines)
        if (l.level == level)
            out.push_back(l.text);
    return out;
}
} // namespace ft
