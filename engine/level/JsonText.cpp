#include "engine/level/JsonText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ft
{
namespace
{
using json = nlohmann::json;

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
            std::string pointer = Pointer();
            AppendPointerSegment(pointer, k);
            problems.push_back({fileName, pointer, "the key \"" + k + "\" is written twice in this object"});
        }
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // The library's text already says "parse error at line L, column C: ..."; drop its id prefix.
        std::string what = ex.what();
        if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        problems.push_back({fileName, "", "malformed JSON: " + what});
        failed = true;
        return false;
    }

    bool failed = false;

private:
    struct Frame
    {
        json* value;
        std::string key; // objects: the key of the value being read
    };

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
} // namespace

bool ParseJsonText(std::string_view text, const std::string& fileName, json& out, std::vector<LoadProblem>& problems)
{
    out = nullptr;
    size_t before = problems.size();
    json doc;
    DocumentBuilder builder(doc, fileName, problems);
    bool parsed = json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed;
    if (!parsed || problems.size() != before)
        return false;
    out = std::move(doc);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
    {
        error = "it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
    {
        error = "read error";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}
} // namespace ft
