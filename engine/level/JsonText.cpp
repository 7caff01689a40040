/*
 * Turns JSON text from outside into a document and loads text files of limited size, with failures
 * told by return values and messages. ParseJsonText refuses UTF-16, then lets nlohmann's SAX
 * parser drive a DocumentBuilder, which fills the document through a stack of open containers and
 * notes repeated keys and syntax errors. The document reaches the caller only if parsing succeeded
 * and no key was repeated. ReadTextFile is independent of the parser: it looks at what the path
 * is, opens it and reads it piece by piece.
 */
#include "engine/level/JsonText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdint>

namespace ft
{
namespace
{
using json = nlohmann::json;

// Escapes as JSON Pointer requires, so a key holding a slash still reads as one segment: the key
// "a/b~c" is appended as "/a~1b~0c".
void AppendPointerSegment(std::string& pointer, std::string_view segment)
{
    pointer += '/';
    for (char ch : segment)
    {
        if (ch == '~')
            pointer += "~0";
        else if (ch == '/')
            pointer += "~1";
        else
            pointer += ch;
    }
}

// Builds the document like nlohmann's own DOM parser, without exceptions, and notes duplicate keys.
class DocumentBuilder final : public json::json_sax_t
{
public:
    DocumentBuilder(json& document, const std::string& file, std::vector<LoadProblem>& found)
        : root(document), fileName(file), problems(found)
    {
    }

    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool v) override { return Put(json(v)); }
    bool number_integer(number_integer_t v) override { return Put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
    bool string(string_t& v) override { return Put(json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        Frame& top = stack.back();
        if (top.value->contains(k))
        {
            // Counted even when the problem list is full, because ParseJsonText refuses the
            // document on this count and not on the list.
            ++duplicates;
            if (problems.size() < LoadContext::maxProblems)
            {
                std::string pointer = Pointer();
                AppendPointerSegment(pointer, k);
                problems.push_back({fileName, pointer, "the key \"" + k + "\" is written twice in this object"});
            }
            else
                ++unlisted;
        }
        // Kept until the value arrives, when Slot() uses it. For a repeated key Slot() finds the
        // existing entry, so the second value replaces the first.
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // The library's text already says "parse error at line L, column C: ..."; drop its id prefix.
        std::string what = ex.what();
        // Cuts "[json.exception.parse_error.101] " and the like: close is the position of the
        // bracket, and 2 more characters cover it and the space.
        if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        problems.push_back({fileName, "", "malformed JSON: " + what});
        failed = true;
        return false;
    }

    bool failed = false;
    size_t duplicates = 0;
    size_t unlisted = 0;

private:
    struct Frame
    {
        // Points into the document itself. It stays valid because only the innermost container
        // grows: an outer array gets no new element, and so no reallocation, while something
        // inside it is open.
        json* value;
        std::string key; // objects: the key of the value being read
    };

    // Finds where the next value belongs: the root when nothing is open, the entry of the pending
    // key in an object, or a new null element at the end of an array.
    json* Slot()
    {
        if (stack.empty())
            return &root;
        Frame& top = stack.back();
        if (top.value->is_object())
            return &(*top.value)[top.key];
        top.value->push_back(nullptr);
        return &top.value->back();
    }
    bool Put(json&& v)
    {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(json&& container)
    {
        // The empty container is stored first and its address pushed afterwards, so that later
        // values are written into the document and not into the temporary.
        json* slot = Slot();
        *slot = std::move(container);
        stack.push_back({slot, {}});
        return true;
    }
    bool Close()
    {
        stack.pop_back();
        return true;
    }
    // Pointer of the innermost open container.
    std::string Pointer() const
    {
        std::string pointer;
        // The innermost frame is left out because its own key or index is not part of its address.
        // With the root at key "objects", an array of 3 elements and an open object as the third,
        // the result is "/objects/2".
        for (size_t i = 0; i + 1 < stack.size(); ++i)
        {
            const Frame& f = stack[i];
            if (f.value->is_object())
                AppendPointerSegment(pointer, f.key);
            else
                AppendPointerSegment(pointer, std::to_string(f.value->size() - 1));
        }
        return pointer;
    }

    json& root;
    const std::string& fileName;
    std::vector<LoadProblem>& problems;
    std::vector<Frame> stack;
};

/// Editors that save "Unicode" on some systems write UTF-16: a byte-order mark, or ASCII with a zero
/// byte beside every character.
bool LooksLikeUtf16(std::string_view text)
{
    if (text.size() < 2)
        return false;
    const auto a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
    // The text "{" followed by a zero byte matches the last case. Two zero bytes match none and
    // are left to the parser.
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || (a == 0 && b != 0) || (a != 0 && b == 0);
}
} // namespace

bool ParseJsonText(std::string_view text, const std::string& fileName, json& out, std::vector<LoadProblem>& problems,
                   size_t* unlisted)
{
    // Set before the first return, so that every failure leaves the caller with null.
    out = nullptr;
    if (LooksLikeUtf16(text))
    {
        problems.push_back({fileName, "", "UTF-16 is not supported: save as UTF-8"});
        return false;
    }
    json doc;
    DocumentBuilder builder(doc, fileName, problems);
    bool parsed = json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed;
    // Added and not assigned, so that one counter can serve several parsed files.
    if (unlisted)
        *unlisted += builder.unlisted;
    if (!parsed || builder.duplicates > 0)
        return false;
    out = std::move(doc);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Say what the path is instead of opening it: reading a FIFO would wait forever, a device
    // never ends.
    fs::file_status status = fs::status(path, ec);
    // A status that could not be determined falls to the default case; opening the file then gives
    // the reason through errno.
    switch (status.type())
    {
    case fs::file_type::not_found:
        error = "no such file";
        return false;
    case fs::file_type::directory:
        error = "it is a folder, not a file";
        return false;
    case fs::file_type::fifo:
        error = "it is a FIFO (named pipe), not a file";
        return false;
    case fs::file_type::character:
    case fs::file_type::block:
        error = "it is a device, not a file";
        return false;
    case fs::file_type::socket:
        error = "it is a socket, not a file";
        return false;
    default:
        break;
    }
    if (status.type() == fs::file_type::regular)
    {
        // Refuses a large file before reading any of it. If the size cannot be had, the check in
        // the read loop still applies.
        std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > maxTextFileBytes)
        {
            error = "the file is " + std::to_string(size >> 20) + " MB; files above " +
                    std::to_string(maxTextFileBytes >> 20) + " MB are not read";
            return false;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = std::strerror(errno);
        return false;
    }
    // Read in pieces up to the limit, whatever the file claimed to be.
    text.clear();
    char chunk[65536];
    while (in)
    {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the stream's fail state, yet gcount()
        // still gives the bytes it delivered, so they are appended before the loop tests the
        // stream.
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > maxTextFileBytes)
        {
            text.clear();
            error = "the file is larger than " + std::to_string(maxTextFileBytes >> 20) + " MB";
            return false;
        }
    }
    // Reaching the end sets eof and fail but not bad, so this singles out a real input error.
    if (in.bad())
    {
        text.clear();
        error = "read error";
        return false;
    }
    return true;
}
} // namespace ft
