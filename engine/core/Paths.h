#pragma once
// Where the game's data lives: the game root (levels/, assets/) and the user's data folder.
#include <string>
#include <string_view>

namespace ft
{
class Paths
{
public:
    /// The folder holding levels/ and assets/: $FOURTOWERS_ROOT, else found upward from the
    /// executable and the working folder.
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string Asset(std::string_view relative) { return Root() + "/assets/" + std::string(relative); }
    static std::string Level(std::string_view relative) { return Root() + "/levels/" + std::string(relative); }
    /// $XDG_DATA_HOME/fourtowers, else ~/.local/share/fourtowers (created on demand).
    static std::string UserData();
    /// Called after a file in the user data folder was written: makes it last where the folder
    /// lives only in memory until copied out (the browser's IndexedDB).
    static void UserDataChanged();
};
} // namespace ft
