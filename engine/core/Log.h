#pragma once
// The diagnostic log: information, warning and error lines on the console, plus a capture for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
enum class LogLevel
{
    Info,
    Warning,
    Error
};

struct LogLine
{
    LogLevel level;
    std::string text;
};

class Log
{
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Console output ("info: ..." on standard output); on by default.
    static void SetConsole(bool on);
    /// Extra listeners (the headless driver's message printer, test captures). Returns an id for RemoveSink.
    static int AddSink(std::function<void(const LogLine&)> sink);
    static void RemoveSink(int id);
    static const char* LevelName(LogLevel level);
};

/// Collects every log line while alive; tests read and clear it.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    /// How many captured lines of this level contain `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
    /// Lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    int sinkId = -1;
};
} // namespace ft
