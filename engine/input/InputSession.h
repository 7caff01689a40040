#pragma once
// One run's --record / --replay. Recording: every frame's exact length and raw input events go to
// the file, whichever loop drives the frames. Replaying: the file is loaded before anything random
// happens (its seed, level and screen size describe the run), its events become the input, and
// RunReplay steps exactly the recorded frames.
#include "engine/input/InputRecording.h"

#include <memory>
#include <string>

namespace ft
{
class Engine;

class InputSession
{
public:
    /// Loads the replay if one is named. False with `error` set when its file is unusable.
    bool Open(const std::string& recordPath, const std::string& replayPath, std::string& error);
    bool replaying() const { return replay != nullptr; }
    bool recording() const { return !recordFile.empty(); }
    /// The loaded replay's header (seed, level, screen size); null unless replaying.
    const RecordingHeader* replayHeader() const { return replay ? &replay->header : nullptr; }

    /// Installs the replay as the input source, and starts writing the recording with `header`
    /// unless `startRecording` is false (then StartRecording does, once the level has loaded).
    /// False (with an error logged) when the recording file cannot be written.
    bool Attach(Engine& engine, const RecordingHeader& header, bool startRecording = true);
    bool StartRecording(Engine& engine, const RecordingHeader& header);
    /// Closes the recording, if any: false (with an error logged) when any of it failed to write.
    bool FinishRecording();
    /// Every recorded frame with its recorded length, unless the game quits first.
    void RunReplay(Engine& engine);
    bool replayFinished() const { return source && source->Finished(); }

private:
    std::string recordFile;
    std::shared_ptr<const Recording> replay;
    ReplayInput* source = nullptr; // owned by the input service
    InputRecorder* recorder = nullptr; // owned by the input service
};
} // namespace ft
