/*
 * Turns a JSON file into a parsed object for the caller's reader and gathers every problem into
 * one string, empty on success. A file that cannot be opened or parsed, or holds no object,
 * returns early and the reader never runs.
 */
#include "engine/anim/AnimationAsset.h"

#include "engine/core/Paths.h"

#include <fstream>

namespace ft
{
std::string ReadJsonAsset(const std::string& fileName, const char* what,
                          const std::function<void(const nlohmann::json&, LoadContext&)>& read)
{
    LoadContext ctx;
    ctx.file = fileName;
    // Messages name the file as the level does: relative to the game's root.
    if (const std::string root = Paths::Root() + "/"; ctx.file.compare(0, root.size(), root) == 0)
        ctx.file = ctx.file.substr(root.size());
    // Opens the full name as given; the shortened ctx.file serves messages only.
    std::ifstream in(fileName);
    if (!in)
        return "cannot open '" + ctx.file + "'";
    nlohmann::json j;
    try
    {
        j = nlohmann::json::parse(in);
    }
    catch (const nlohmann::json::exception& e)
    {
        return ctx.file + ": not valid JSON: " + e.what();
    }
    if (!j.is_object())
        return ctx.file + ": /: expected an object holding " + what;
    read(j, ctx);
    std::string out;
    for (const LoadProblem& p : ctx.problems)
        out += (out.empty() ? "" : "\n") + p.ToString();
    return out;
}

} // namespace ft
