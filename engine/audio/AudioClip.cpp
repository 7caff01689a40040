/*
 * Turns Ogg Vorbis or WAV bytes into float samples in memory, and lets callers read and overwrite
 * them. LoadAsset reads a file, or reuses a clip still in use, and passes the bytes to Decode,
 * which picks the format from the leading bytes and not from the file's extension. Both formats
 * get their storage from Create, which enforces the channel and rate limits. Samples are
 * interleaved, while lengths and offsets count frames, so an offset is multiplied by the channel
 * count before it indexes the data.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace ft
{
namespace
{
constexpr int maxFrequency = 384000;
constexpr size_t maxFileBytes = size_t{256} << 20; // a sound effect, not an album

// The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::string StemOf(const std::string& fileName)
{
    size_t slash = fileName.find_last_of('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // A leading dot does not count as an extension: "a/step.left.wav" gives "step.left", but
    // ".wav" stays ".wav".
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

struct WavFormat
{
    int encoding = 0; // 1 integer PCM, 3 IEEE float
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Needs a format that ParseFormat accepted: a float that is not 32 bits is read as 64, and the
// default case below is taken to be 32-bit integer. Reads exactly bits / 8 bytes from p.
float DecodeValue(const uint8_t* p, const WavFormat& f)
{
    if (f.encoding == 3)
    {
        if (f.bits == 32)
        {
            float v;
            uint32_t u = ReadU32(p);
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        uint64_t u = ReadU32(p) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (f.bits)
    {
    case 8:
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f; // 8-bit WAV is unsigned
    case 16:
        return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    case 24:
    {
        // The three bytes fill the top of the word so that the shift back down copies the sign.
        // Bytes 00 00 80 become 0x80000000, then -8388608, which scales to -1.0.
        int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0);
    }
}

bool ParseFormat(const uint8_t* p, uint32_t size, WavFormat& f, std::string& error)
{
    if (size < 16)
    {
        error = "the fmt chunk is too short";
        return false;
    }
    f.encoding = ReadU16(p);
    f.channels = ReadU16(p + 2);
    // Capped at one above the limit, so a huge rate fits an int and still fails the range check
    // below.
    f.frequency = static_cast<int>(std::min<uint32_t>(ReadU32(p + 4), maxFrequency + 1));
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.encoding == 0xFFFE) // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format's first word
    {
        if (size < 26)
        {
            error = "the extensible fmt chunk is too short";
            return false;
        }
        f.encoding = ReadU16(p + 24);
    }
    if (f.encoding != 1 && f.encoding != 3)
    {
        error = "unsupported WAV encoding " + std::to_string(f.encoding) + " (integer PCM or float only)";
        return false;
    }
    bool bitsOk = f.encoding == 1 ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                  : (f.bits == 32 || f.bits == 64);
    if (!bitsOk)
    {
        error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.channels < 1 || f.channels > 2)
    {
        error = std::to_string(f.channels) + " channels (mono or stereo only)";
        return false;
    }
    if (f.frequency < 1 || f.frequency > maxFrequency)
    {
        error = "sample rate out of range";
        return false;
    }
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. Decode counts frames by dividing by
    // blockAlign but steps through them by bits / 8, so a smaller block size would make it read
    // past the data.
    if (f.blockAlign != f.channels * f.bits / 8)
    {
        error = "block size does not match channels and sample size";
        return false;
    }
    return true;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency)
{
    if (lengthSamples < 0 || channels < 1 || channels > 2 || frequency < 1 || frequency > maxFrequency)
        return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames = lengthSamples;
    // A new clip is silent. A length of 0 is accepted and gives a clip with no samples, which
    // GetData and SetData refuse.
    clip->sampleData.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name,
                                             std::string& error)
{
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n >= 4 && std::memcmp(b, "OggS", 4) == 0)
    {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        int frameCount = stb_vorbis_decode_memory(b, static_cast<int>(n), &channels, &rate, &pcm);
        if (frameCount < 0 || !pcm)
        {
            error = "not a readable Ogg Vorbis stream";
            return nullptr;
        }
        std::shared_ptr<AudioClip> clip = Create(name, frameCount, channels, rate);
        if (!clip)
        {
            std::free(pcm);
            error = std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz (mono or stereo only)";
            return nullptr;
        }
        // The decoder's output is interleaved like ours, so one index serves both. Dividing by
        // 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
        for (size_t i = 0; i < clip->sampleData.size(); ++i)
            clip->sampleData[i] = static_cast<float>(pcm[i]) / 32768.0f;
        std::free(pcm);
        return clip;
    }

    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    {
        error = "not a WAV (RIFF/WAVE) or Ogg Vorbis file";
        return nullptr;
    }
    WavFormat format;
    bool haveFormat = false;
    size_t pos = 12;
    // Walks the chunks after the 12-byte RIFF header. Each needs 8 bytes for its name and size, so
    // a shorter tail is ignored, and chunks other than fmt and data are skipped.
    while (pos + 8 <= n)
    {
        const uint8_t* chunk = b + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t bodyStart = pos + 8;
        size_t available = n - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size > available)
            {
                error = "the fmt chunk is cut short";
                return nullptr;
            }
            if (!ParseFormat(chunk + 8, size, format, error))
                return nullptr;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                error = "the data chunk comes before the fmt chunk";
                return nullptr;
            }
            // Streaming writers leave the size open (0xFFFFFFFF): take what the file holds. Any
            // other size is a promise, and a file cut short of it is broken, not a shorter sound.
            if (size != 0xFFFFFFFFu && size > available)
            {
                error = "the data chunk claims " + std::to_string(size) + " bytes, the file holds " +
                        std::to_string(available);
                return nullptr;
            }
            size_t bytesHeld = std::min<size_t>(size, available);
            // Rounds down, so a partial frame at the end is dropped: 10 bytes of 16-bit stereo
            // give 2 frames and leave 2 bytes unread.
            size_t frameCount = bytesHeld / static_cast<size_t>(format.blockAlign);
            // Keeps frames times channels within an int.
            if (frameCount > static_cast<size_t>(INT32_MAX / format.channels))
            {
                error = "too many samples";
                return nullptr;
            }
            // Cannot be null here: ParseFormat has applied the same channel and rate limits, and
            // the frame count was just checked.
            std::shared_ptr<AudioClip> clip =
                Create(name, static_cast<int>(frameCount), format.channels, format.frequency);
            const size_t bytesPerValue = static_cast<size_t>(format.bits / 8);
            const uint8_t* p = chunk + 8;
            for (float& v : clip->sampleData)
            {
                float value = DecodeValue(p, format);
                // Float files can hold NaN, infinities or values beyond full scale. Clamping alone
                // would let NaN through, so anything not finite becomes silence.
                v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
                p += bytesPerValue;
            }
            return clip;
        }
        // Chunks are padded to an even length.
        size_t next = bodyStart + static_cast<size_t>(size) + (size & 1u);
        // Where size_t is 32 bits, a huge chunk size can wrap round, and without this check the
        // walk could go backwards and never end. Normally a 5-byte chunk at 12 has its body at 20
        // and the next chunk at 26, one pad byte included.
        if (next <= pos)
            break;
        pos = next;
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fileName, std::string& error)
{
    // Shared while in use: a level with forty footstep sources holds one copy of each sound.
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> loaded;
    // The key is the file name as spelled, so two spellings of one path load two clips. A hit
    // returns the same object to every holder, and a SetData on it is heard by all of them.
    if (auto it = loaded.find(fileName); it != loaded.end())
    {
        if (std::shared_ptr<AudioClip> clip = it->second.lock())
            return clip;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
    {
        error = "cannot open '" + fileName + "'";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > maxFileBytes)
    {
        error = "'" + fileName + "' is too large for a sound";
        return nullptr;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that comes up short sets the fail state, so a file that shrank after it was measured
    // is refused here.
    if (!in)
    {
        error = "cannot read '" + fileName + "'";
        return nullptr;
    }
    std::string why;
    std::shared_ptr<AudioClip> clip = Decode(bytes, StemOf(fileName), why);
    if (!clip)
    {
        error = fileName + ": " + why;
        return nullptr;
    }
    // Entries whose clips have gone are swept out before the new one is added, so the table does
    // not grow with every name ever loaded. Failed loads are not remembered, and the next call
    // tries the file again.
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.expired() ? loaded.erase(it) : std::next(it);
    loaded[fileName] = clip;
    return clip;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const
{
    if (frames <= 0 || offsetSamples < 0 || offsetSamples >= frames)
        return false;
    const size_t total = sampleData.size();
    size_t src = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Fills all of `out`, going back to the clip's start as often as needed. With 4 stereo frames
    // (8 values) and offset 3, reading starts at value 6, takes 7, then continues at 0.
    for (float& v : out)
    {
        v = sampleData[src];
        if (++src == total)
            src = 0;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> values, int offsetSamples)
{
    if (frames <= 0 || offsetSamples < 0 || offsetSamples >= frames)
        return false;
    const size_t total = sampleData.size();
    size_t dst = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Wraps as GetData does, so input longer than the clip overwrites what this same call wrote
    // earlier.
    for (float v : values)
    {
        sampleData[dst] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        if (++dst == total)
            dst = 0;
    }
    // Goes up on each accepted call, even one with no values; a refused call leaves it as it was.
    ++dataVersion;
    return true;
}
} // namespace ft
