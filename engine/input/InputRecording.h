#pragma once
// Recorded sessions: a header line (seed, level, screen size) and then one JSON line per frame
// with the frame's length and the raw input events applied in it. Everything else the game does
// follows from the seed, the frame lengths and these events, so replaying them reproduces it.
//
//   {"recording": 1, "seed": 7, "level": "levels/demo.json", "width": 1280, "height": 720}
//   {"f": 0, "dt": 0.016666666666666666}
//   {"f": 1, "dt": 0.016666666666666666, "e": [{"t": "touchDown", "finger": 0, "pos": [200, 150]}]}
//   {"end": 2}
#include "engine/input/InputSource.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ft
{
struct RecordingHeader
{
    uint64_t seed = 1;
    std::string level;
    int width = 1280;
    int height = 720;
    std::string controls;
};

struct RecordedFrame
{
    double dt = 0.0;
    std::vector<InputEvent> events;
};

struct Recording
{
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    /// The closing line was found (false for a session that ended abruptly).
    bool complete = false;

    /// Reads a recording; nullopt with `error` as "FILE:LINE: what is wrong" for a bad file.
    static std::optional<Recording> Load(const std::string& path, std::string& error);
};

/// Writes a session as it runs; each frame is flushed, so a crash keeps what came before it. A
/// regular file is written as "FILE.tmp-PID" and renamed over FILE when the recording closes.
class InputRecorder
{
public:
    /// Opens the file and writes the header; ok() tells whether that worked (an error is logged).
    InputRecorder(std::string path, const RecordingHeader& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool ok() const { return good; }
    const std::string& path() const { return file; }
    long frames() const { return written; }
    void WriteFrame(double dt, const std::vector<InputEvent>& events);
    /// Writes the closing line and puts the file in place (also done on destruction). False, with
    /// an error logged, when any of the recording could not be written.
    bool Close();

private:
    void Fail(const std::string& what);

    std::string file;
    std::string writing; ///< The file being written: a temporary beside `file`, or `file` itself.
    std::ofstream out;
    long written = 0;
    bool good = false;
    bool closed = false;
};

/// Feeds a recording's events back, frame by frame.
class ReplayInput : public InputSource
{
public:
    explicit ReplayInput(std::shared_ptr<const Recording> recording);
    void Poll(Engine& engine, std::vector<InputEvent>& out) override;
    bool Finished() const { return next >= recorded->frames.size(); }
    /// The recorded length of the frame about to be polled.
    double NextFrameDt() const;
    const Recording& recording() const { return *recorded; }

private:
    std::shared_ptr<const Recording> recorded;
    size_t next = 0;
};
} // namespace ft
