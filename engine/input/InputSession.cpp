/*
 * Ties recording and replaying to an engine's Input. Open loads the replay, Attach installs it as
 * the input source and may start the recorder, RunReplay drives the frames, and FinishRecording
 * closes the file. Input is handed ownership of both source and recorder; the plain pointers kept
 * here are valid only while it holds them.
 */
#include "engine/input/InputSession.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace ft
{
bool InputSession::Open(const std::string& recordPath, const std::string& replayPath, std::string& error)
{
    recordFile = recordPath;
    if (replayPath.empty())
        return true;
    auto loaded = Recording::Load(replayPath, error);
    if (!loaded)
        return false;
    if (!loaded->complete)
        Log::Warning("Input: " + replayPath + " has no closing line; replaying the " +
                     std::to_string(loaded->frames.size()) + " frames it holds");
    replay = std::make_shared<const Recording>(std::move(*loaded));
    return true;
}

bool InputSession::Attach(Engine& engine, const RecordingHeader& header, bool startRecording)
{
    Input& input = Input::Get(engine);
    if (replay)
    {
        auto replayInput = std::make_unique<ReplayInput>(replay);
        // Taken before the move, which empties the unique_ptr.
        source = replayInput.get();
        input.SetSource(std::move(replayInput));
    }
    return !startRecording || StartRecording(engine, header);
}

// Without a record path there is nothing to do, and that counts as success.
bool InputSession::StartRecording(Engine& engine, const RecordingHeader& header)
{
    if (recordFile.empty())
        return true;
    auto made = std::make_unique<InputRecorder>(recordFile, header);
    if (!made->ok())
        return false;
    recorder = made.get();
    Input::Get(engine).StartRecording(std::move(made));
    return true;
}

bool InputSession::FinishRecording()
{
    if (!recorder)
        return true;
    bool ok = recorder->Close();
    return ok;
}

void InputSession::RunReplay(Engine& engine)
{
    // Only Poll advances the source, so the loop relies on Frame polling it.
    while (source && !source->Finished() && !engine.QuitRequested())
        engine.Frame(source->NextFrameDt());
}
} // namespace ft
