#pragma once
// A sound: decoded sample data kept in memory as interleaved floats in -1..1, so game code can read
// what is playing (the hearing trigger samples a clip at a source's playback position).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ft
{
class AudioClip : public std::enable_shared_from_this<AudioClip>
{
public:
    /// A silent clip made in code; fill it with SetData.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    /// Loads a WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis file, mono or stereo. Clips are
    /// shared by file name while anything holds them. Null with `error` set on failure.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& fileName, std::string& error);
    /// Decodes a file already in memory; `name` is used in messages only.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& name,
                                             std::string& error);

    const std::string& name() const { return clipName; }
    /// Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames) / static_cast<float>(frequency_) : 0.0f; }
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Length in sample frames (one frame holds a value per channel).
    int samples() const { return frames; }

    /// Copies `out.size()` interleaved values starting at frame `offsetSamples`; a read past the end
    /// wraps round to the start. False (and `out` untouched) for an empty clip or an offset outside it.
    bool GetData(std::span<float> out, int offsetSamples) const;
    bool GetData(float* out, int count, int offsetSamples) const
    {
        return count >= 0 && GetData(std::span<float>(out, static_cast<size_t>(count)), offsetSamples);
    }
    /// Writes interleaved values starting at frame `offsetSamples`, wrapping like GetData; values are
    /// clamped to -1..1. False for an offset outside the clip.
    bool SetData(std::span<const float> values, int offsetSamples);

    /// All samples, interleaved.
    const std::vector<float>& data() const { return sampleData; }
    /// Bumped by every SetData, so the sound device knows to upload the clip again.
    uint32_t version() const { return dataVersion; }

private:
    AudioClip() = default;
    std::string clipName;
    std::vector<float> sampleData;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames = 0;
    uint32_t dataVersion = 0;
};
} // namespace ft
