/*
 * Finds the game's root folder and the user's data folder from environment variables, with
 * searches or fixed places to fall back on. The root is looked up once and kept until SetRoot
 * replaces it, while the user folder is worked out anew on each call. Copying changes out to
 * lasting storage happens only in the browser build.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace ft
{
namespace
{
std::string& RootStorage()
{
    static std::string root;
    return root;
}

bool LooksLikeRoot(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p / "levels", ec) && fs::is_directory(p / "assets", ec);
}

std::string FindRoot()
{
    // A root given in the environment is taken as it is, without looking for levels/ and assets/
    // in it.
    if (const char* env = std::getenv("FOURTOWERS_ROOT"); env && *env)
        return env;
    std::error_code ec;
    std::vector<fs::path> starts;
    starts.push_back(fs::current_path(ec));
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        starts.push_back(exe.parent_path());
    // The working folder comes before the executable's. Each start is checked along with up to
    // five parents: from /g/build/bin that is /g/build/bin, /g/build, /g and /. A failed
    // current_path leaves an empty path, which the loop skips.
    for (fs::path p : starts)
        for (int i = 0; i < 6 && !p.empty(); ++i, p = p.parent_path())
        {
            if (LooksLikeRoot(p))
                return p.string();
            if (p == p.parent_path())
                break;
        }
    return ".";
}
} // namespace

const std::string& Paths::Root()
{
    std::string& root = RootStorage();
    // Empty means not looked up yet, so SetRoot("") makes the next call search again.
    if (root.empty())
        root = FindRoot();
    return root;
}

void Paths::SetRoot(std::string root) { RootStorage() = std::move(root); }

std::string Paths::UserData()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    fs::path dir = base / "fourtowers";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

void Paths::UserDataChanged()
{
#ifdef __EMSCRIPTEN__
    // In a browser the user data folder is kept in IndexedDB (mounted by the page before the game
    // starts); copy the change there now, so a closed tab keeps it.
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err)
                console.warn('Settings: could not store the user data: ' + err);
        });
    });
#endif
}
} // namespace ft
