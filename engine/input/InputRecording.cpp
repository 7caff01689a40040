/*
 * Loads recorded input sessions, writes new ones and plays loaded ones back. InputRecorder writes
 * the header on construction, one numbered line per WriteFrame, and the frame count in Close;
 * Recording::Load checks that same sequence while reading. ReplayInput then walks the loaded
 * frames with one cursor that Poll advances and NextFrameDt only looks at. Write errors are
 * remembered in the recorder's `good` flag, after which nothing more is written.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace ft
{
namespace
{
constexpr int recordingFormat = 1;

// A missing field is fine and keeps the default already in `out`; false means present but
// unusable. For an int width, 1280 is taken, while -1, 1280.5 and 3000000000 (above 2147483647)
// are refused.
template <typename V> bool ReadField(const nlohmann::json& j, const char* key, V& out)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if constexpr (std::is_same_v<V, std::string>)
    {
        if (!it->is_string())
            return false;
    }
    else
    {
        // Range-checked: a header value that does not fit must not wrap into one that does.
        if (it->is_number_unsigned())
        {
            if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<V>::max()))
                return false;
        }
        else if (!it->is_number_integer() || it->get<long long>() < 0)
            return false;
        else if (static_cast<unsigned long long>(it->get<long long>()) >
                 static_cast<unsigned long long>(std::numeric_limits<V>::max()))
            return false;
    }
    out = it->get<V>();
    return true;
}

// A recording of an hour is a few tens of MB, and no frame's events come near a megabyte: more is
// not a recording (or is /dev/zero), and is not read on.
constexpr size_t maxRecordingBytes = size_t{512} << 20;
constexpr size_t maxLineBytes = size_t{1} << 20;

/// One line without its newline; false at the end of the file. `tooLong` is set when the line
/// or the file passes its limit.
bool ReadLine(std::istream& in, std::string& line, size_t& total, bool& tooLong)
{
    line.clear();
    tooLong = false;
    // Reads byte by byte from the buffer, so the limits are checked before a byte is stored and an
    // endless line cannot use up memory, as it could with std::getline.
    std::streambuf* buffer = in.rdbuf();
    for (;;)
    {
        int c = buffer->sbumpc();
        // A last line without a newline is still handed out; the next call then finds nothing and
        // returns false.
        if (c == std::char_traits<char>::eof())
            return !line.empty();
        if (++total > maxRecordingBytes || line.size() >= maxLineBytes)
        {
            tooLong = true;
            return true;
        }
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
}
} // namespace

std::optional<Recording> Recording::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    Recording rec;
    std::string line;
    long lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    bool headerSeen = false;
    size_t total = 0;
    bool tooLong = false;
    while (ReadLine(in, line, total, tooLong))
    {
        ++lineNo;
        // Both limits arrive through one flag; the running total tells which of them was passed.
        if (tooLong)
            return fail(total > maxRecordingBytes ? "the file is larger than " + std::to_string(maxRecordingBytes >> 20) +
                                                        " MB: not an input recording"
                                                  : std::string("a line longer than 1 MB: not an input recording"));
        // Blank lines are skipped anywhere, even after the closing line, but still count towards
        // the line number in error messages.
        if (line.empty())
            continue;
        if (rec.complete)
            return fail("nothing may follow the closing line");
        // With exceptions turned off, a syntax error yields a discarded value, which is tested
        // next.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return fail("not a JSON object");
        if (!headerSeen)
        {
            if (!j.contains("recording") || j["recording"] != recordingFormat)
                return fail("not an input recording (the first line must hold \"recording\": 1)");
            RecordingHeader& h = rec.header;
            if (!ReadField(j, "seed", h.seed) || !ReadField(j, "level", h.level) || !ReadField(j, "width", h.width) ||
                !ReadField(j, "height", h.height) || !ReadField(j, "controls", h.controls))
                return fail("bad header field (seed, width and height are whole numbers; level and controls text)");
            headerSeen = true;
            continue;
        }
        // The count must equal the frames read so far, so a file with frames 0 and 1 has to close
        // with {"end": 2}.
        if (j.contains("end"))
        {
            if (!j["end"].is_number_integer() || j["end"].get<long long>() != static_cast<long long>(rec.frames.size()))
                return fail("the closing line counts " + j["end"].dump() + " frames, the file has " +
                            std::to_string(rec.frames.size()));
            rec.complete = true;
            continue;
        }
        // Frames are numbered from 0 without gaps, so the number of frames already stored is the
        // next number due. A lost, repeated or swapped line is caught here instead of shifting the
        // rest of the replay.
        auto expected = static_cast<long long>(rec.frames.size());
        if (!j.contains("f") || !j["f"].is_number_integer() || j["f"].get<long long>() != expected)
            return fail("expected frame " + std::to_string(expected));
        RecordedFrame frame;
        if (!j.contains("dt") || !j["dt"].is_number() || !std::isfinite(j["dt"].get<double>()) ||
            j["dt"].get<double>() < 0.0)
            return fail("\"dt\" must be the frame's length in seconds");
        frame.dt = j["dt"].get<double>();
        if (auto e = j.find("e"); e != j.end())
        {
            if (!e->is_array())
                return fail("\"e\" must be an array of input events");
            for (size_t i = 0; i < e->size(); ++i)
            {
                std::string why;
                auto event = InputEvent::FromJson((*e)[i], why);
                if (!event)
                    return fail("event " + std::to_string(i) + ": " + why);
                frame.events.push_back(std::move(*event));
            }
        }
        rec.frames.push_back(std::move(frame));
    }
    // Reached when the file has no lines or only blank ones.
    if (!headerSeen)
    {
        error = path + ": empty file, not an input recording";
        return std::nullopt;
    }
    // A missing closing line is not an error: `complete` stays false and the caller decides what
    // to do.
    return rec;
}

InputRecorder::InputRecorder(std::string path, const RecordingHeader& header) : file(std::move(path))
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A regular file (or a new one) is written beside itself and renamed over at the end, so a
    // crash never leaves half a recording over an older one. A device or pipe is written as it is.
    fs::file_status status = fs::status(file, ec);
    writing = status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular
                  ? file + ".tmp-" + std::to_string(::getpid())
                  : file;
    // Cleared so that Fail and the message below do not report the reason of some earlier,
    // unrelated error.
    errno = 0;
    out.open(writing, std::ios::out | std::ios::trunc);
    // `good` is still false here, so WriteFrame and Close will do nothing with this recorder.
    if (!out)
    {
        Log::Error("Input: cannot write the recording '" + file + "': " + std::strerror(errno));
        return;
    }
    nlohmann::json h{{"recording", recordingFormat}, {"seed", header.seed},     {"level", header.level},
                     {"width", header.width},       {"height", header.height}, {"controls", header.controls}};
    out << h.dump() << '\n';
    // Flushed at once so that a header that cannot be written already shows in ok(), before any
    // frame is recorded.
    out.flush();
    good = static_cast<bool>(out);
    if (!good)
        Fail("writing the recording '" + file + "' failed");
}

InputRecorder::~InputRecorder() { Close(); }

// Callers clear errno before the operation they try, so a nonzero value belongs to it; zero leaves
// the reason out. Only the temporary is removed, never the target itself, so an older recording
// there survives.
void InputRecorder::Fail(const std::string& what)
{
    Log::Error("Input: " + what + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
    good = false;
    out.close();
    if (writing != file)
    {
        std::error_code ec;
        std::filesystem::remove(writing, ec);
    }
}

void InputRecorder::WriteFrame(double dt, const std::vector<InputEvent>& events)
{
    if (!good || closed)
        return;
    // `written` is the frame's number before the increment below and the frame count after it,
    // which is how Load expects "f" and "end" to agree. After two frames, 0 and 1, it is 2.
    nlohmann::json j{{"f", written}, {"dt", dt}};
    if (!events.empty())
    {
        nlohmann::json list = nlohmann::json::array();
        for (const InputEvent& e : events)
            list.push_back(e.ToJson());
        j["e"] = std::move(list);
    }
    errno = 0;
    out << j.dump() << '\n';
    out.flush();
    ++written;
    if (!out)
        Fail("writing the recording '" + file + "' failed");
}

bool InputRecorder::Close()
{
    // Later calls, including the destructor's, repeat the first result and write nothing.
    if (closed)
        return good;
    closed = true;
    if (!good)
        return false;
    errno = 0;
    out << nlohmann::json{{"end", written}}.dump() << '\n';
    out.flush();
    if (!out)
    {
        Fail("writing the recording '" + file + "' failed");
        return false;
    }
    // Closed before the rename, so the file that appears under the final name is finished.
    out.close();
    if (writing != file)
    {
        std::error_code ec;
        std::filesystem::rename(writing, file, ec);
        if (ec)
        {
            // The reason is already in ec.message(); clearing errno keeps Fail from adding a
            // second one.
            errno = 0;
            Fail("cannot put the recording in place at '" + file + "': " + ec.message());
            return false;
        }
    }
    return true;
}

ReplayInput::ReplayInput(std::shared_ptr<const Recording> recording) : recorded(std::move(recording)) {}

// Appends one frame's events to whatever `out` holds, and moves the cursor even when the frame has
// no events. Past the end it adds nothing.
void ReplayInput::Poll(Engine&, std::vector<InputEvent>& out)
{
    if (Finished())
        return;
    const RecordedFrame& f = recorded->frames[next++];
    out.insert(out.end(), f.events.begin(), f.events.end());
}

// Does not move the cursor, so it must be asked before Poll takes the frame; afterwards it gives
// the following frame's length, or 0 at the end.
double ReplayInput::NextFrameDt() const { return Finished() ? 0.0 : recorded->frames[next].dt; }
} // namespace ft
