#include "engine/input/InputRecording.h"

#include "engine/core/Log.h"

#include <cmath>

namespace ft
{
namespace
{
constexpr int recordingFormat = 1;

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
    else if (!it->is_number_integer() || it->get<long long>() < 0)
        return false;
    out = it->get<V>();
    return true;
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
    while (std::getline(in, line))
    {
        ++lineNo;
        if (line.empty())
            continue;
        if (rec.complete)
            return fail("nothing may follow the closing line");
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
        if (j.contains("end"))
        {
            if (!j["end"].is_number_integer() || j["end"].get<long long>() != static_cast<long long>(rec.frames.size()))
                return fail("the closing line counts " + j["end"].dump() + " frames, the file has " +
                            std::to_string(rec.frames.size()));
            rec.complete = true;
            continue;
        }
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
    if (!headerSeen)
    {
        error = path + ": empty file, not an input recording";
        return std::nullopt;
    }
    return rec;
}

InputRecorder::InputRecorder(std::string path, const RecordingHeader& header) : file(std::move(path))
{
    out.open(file, std::ios::out | std::ios::trunc);
    if (!out)
    {
        Log::Error("Input: cannot write the recording '" + file + "'");
        return;
    }
    nlohmann::json h{{"recording", recordingFormat}, {"seed", header.seed},     {"level", header.level},
                     {"width", header.width},       {"height", header.height}, {"controls", header.controls}};
    out << h.dump() << '\n';
    out.flush();
    good = static_cast<bool>(out);
}

InputRecorder::~InputRecorder() { Close(); }

void InputRecorder::WriteFrame(double dt, const std::vector<InputEvent>& events)
{
    if (!good || closed)
        return;
    nlohmann::json j{{"f", written}, {"dt", dt}};
    if (!events.empty())
    {
        nlohmann::json list = nlohmann::json::array();
        for (const InputEvent& e : events)
            list.push_back(e.ToJson());
        j["e"] = std::move(list);
    }
    out << j.dump() << '\n';
    out.flush();
    ++written;
    if (!out)
    {
        Log::Error("Input: writing the recording '" + file + "' failed");
        good = false;
    }
}

void InputRecorder::Close()
{
    if (closed)
        return;
    closed = true;
    if (!good)
        return;
    out << nlohmann::json{{"end", written}}.dump() << '\n';
    out.close();
}

ReplayInput::ReplayInput(std::shared_ptr<const Recording> recording) : recorded(std::move(recording)) {}

void ReplayInput::Poll(Engine&, std::vector<InputEvent>& out)
{
    if (Finished())
        return;
    const RecordedFrame& f = recorded->frames[next++];
    out.insert(out.end(), f.events.begin(), f.events.end());
}

double ReplayInput::NextFrameDt() const { return Finished() ? 0.0 : recorded->frames[next].dt; }
} // namespace ft
