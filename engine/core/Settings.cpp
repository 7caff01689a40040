/*
 * Keeps string, int and float settings in memory and mirrors them to one JSON file. The
 * constructor loads the file, the getters read only the map, and each setter changes the map and
 * then writes the whole file through Save. Save writes a temporary file beside the target and
 * renames it into place. Getters do not convert: a value set as an int makes GetFloat return its
 * fallback.
 */
#include "engine/core/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ft
{
namespace
{
std::unique_ptr<Settings>& GlobalStore()
{
    static std::unique_ptr<Settings> store;
    return store;
}
} // namespace

Settings& Settings::Global()
{
    auto& s = GlobalStore();
    if (!s)
        s = std::make_unique<Settings>(Paths::UserData() + "/settings.json");
    return *s;
}

// The old store is destroyed here, so a reference taken from Global() earlier must not be used
// afterwards.
void Settings::UseFile(std::string path) { GlobalStore() = std::make_unique<Settings>(std::move(path)); }

Settings::Settings(std::string path) : file(std::move(path)) { Load(); }

void Settings::Load()
{
    values.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value. Valid JSON that is not an
    // object counts as damaged too.
    nlohmann::json j = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
    {
        // Keep the damaged file for the player (or us) to look at, and start afresh.
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::string aside = file + ".damaged-" + std::to_string(stamp);
        fs::rename(file, aside, ec);
        Log::Warning("Settings: '" + file + "' is damaged; kept aside as '" + aside + "'");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        const auto& v = it.value();
        // Whole numbers are tested first because is_number() holds for them too: 3 loads as an
        // int, 3.0 as a float. Booleans, nulls, arrays and nested objects are left out, so the
        // next save drops them from the file.
        if (v.is_string())
            values[it.key()] = v.get<std::string>();
        else if (v.is_number_integer())
            values[it.key()] = v.get<int>();
        else if (v.is_number())
            values[it.key()] = v.get<float>();
    }
}

namespace
{
/// Removes "<file>.tmp-PID" left by saves that were killed mid-write. A temporary of a process that
/// still runs is its save in progress, and stays.
void RemoveStaleTemporaries(const std::string& file)
{
    std::error_code ec;
    fs::path target(file);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // At most nine digits, so the number fits pid_t: "settings.json.tmp-4711" passes,
        // "settings.json.tmp-old" is skipped.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 only asks whether the process exists; EPERM means it does but may not be
        // signalled by us. A file with our own id counts as a leftover, since this store has not
        // opened its temporary yet.
        bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (!running)
        {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}
} // namespace

bool Settings::Save()
{
    if (!staleTemporariesRemoved)
    {
        staleTemporariesRemoved = true;
        RemoveStaleTemporaries(file);
    }
    // Starts as an object so that an empty store is written as {}. A default json value would be
    // written as null, which Load takes for damage.
    nlohmann::json j = nlohmann::json::object();
    // Not a structured binding: clang (the Android compiler) cannot capture those in a lambda.
    for (auto& entry : values)
        std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    std::error_code ec;
    fs::path target(file);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The process id keeps two running games from writing to the same temporary.
    std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        out.flush();
        if (!out)
        {
            Log::Error("Settings: could not write '" + tmp + "'");
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The stream offers no portable file descriptor, so the closed file is opened again for fsync.
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an empty file.
    if (FILE* f = std::fopen(tmp.c_str(), "rb"))
    {
        ::fsync(fileno(f));
        std::fclose(f);
    }
    fs::rename(tmp, file, ec);
    if (ec)
    {
        Log::Error("Settings: could not replace '" + file + "': " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    Paths::UserDataChanged();
    return true;
}

bool Settings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const
{
    auto it = values.find(key);
    if (it != values.end())
        if (auto* s = std::get_if<std::string>(&it->second))
            return *s;
    return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const
{
    auto it = values.find(key);
    if (it != values.end())
        if (auto* i = std::get_if<int>(&it->second))
            return *i;
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const
{
    auto it = values.find(key);
    if (it != values.end())
        if (auto* f = std::get_if<float>(&it->second))
            return *f;
    return fallback;
}

// The new value stays in memory even when the save fails; Save has then logged the error.
void Settings::SetString(std::string_view key, std::string value)
{
    values[std::string(key)] = std::move(value);
    Save();
}
void Settings::SetInt(std::string_view key, int value)
{
    values[std::string(key)] = value;
    Save();
}
void Settings::SetFloat(std::string_view key, float value)
{
    values[std::string(key)] = value;
    Save();
}
void Settings::DeleteKey(std::string_view key)
{
    if (auto it = values.find(key); it != values.end())
    {
        values.erase(it);
        Save();
    }
}
void Settings::DeleteAll()
{
    values.clear();
    Save();
}
} // namespace ft
