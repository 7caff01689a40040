#pragma once
// Stored settings: strings, ints and floats by key, kept in a JSON file in the user's data folder.
// Every save writes a temporary file and renames it over the old one, so a crash mid-write never
// leaves a damaged file; a damaged file found on load is reported once and kept aside.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ft
{
class Settings
{
public:
    /// The game's store: <user data>/settings.json, loaded on first use.
    static Settings& Global();
    /// Points the global store at another file (tests) and loads it.
    static void UseFile(std::string path);

    explicit Settings(std::string path);

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the file now (also done after every change). Returns false, with an error line, on failure.
    bool Save();

    const std::string& path() const { return file; }

private:
    using Value = std::variant<std::string, int, float>;
    void Load();
    std::string file;
    std::map<std::string, Value, std::less<>> values;
    bool staleTemporariesRemoved = false; ///< Once per store: the first save clears killed saves' leftovers.
};
} // namespace ft
