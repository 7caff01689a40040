/*
 * Builds WAV files byte by byte in memory and checks that AudioClip turns them back into samples,
 * or refuses them with a reason. MakeWav lays out the header and chunks from a WavSpec and passes
 * the values to PutSample; the Put helpers append to the vector they are given, so the order of
 * calls is the file layout. Further tests cover reading and writing by frame, loading by path, and
 * the stored sounds against what soundgen computes for them.
 */
#include "engine/core/Paths.h"
#include "engine/audio/AudioClip.h"
#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ft
{
namespace
{
void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    // Lowest byte first, as RIFF stores its numbers, whatever the byte order of the machine:
    // 0x01020304 becomes 04 03 02 01.
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* t)
{
    // Copies exactly four characters and no terminator, so a shorter tag has to be padded with a
    // blank, as in "fmt ".
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<uint8_t>(t[k]));
}

// Encodes one value the way a WAV writer stores it.
void PutSample(std::vector<uint8_t>& b, double v, int encoding, int bits)
{
    // Floats are stored by their bit pattern, taken out with memcpy. Of the integer formats, 8-bit
    // is unsigned with 128 as zero, so 0.5 becomes 64 + 128 = 192, while the wider ones are
    // signed.
    if (encoding == 3 && bits == 32)
    {
        float f = static_cast<float>(v);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        PutU32(b, u);
    }
    else if (encoding == 3)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        PutU32(b, static_cast<uint32_t>(u));
        PutU32(b, static_cast<uint32_t>(u >> 32));
    }
    else if (bits == 8)
        b.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
    else
    {
        // Scaling by 2^(bits-1) - 1 keeps +1.0 inside the signed range; in 16 bits 0.5 * 32767
        // rounds to 16384. The cast to unsigned below gives negative values their two's complement
        // bytes.
        const long long q = std::llround(v * (std::ldexp(1.0, bits - 1) - 1.0));
        for (int k = 0; k < bits / 8; ++k)
            b.push_back(static_cast<uint8_t>(static_cast<unsigned long long>(q) >> (8 * k)));
    }
}

// The test cases fill this by position, so the order of the fields matters and a new one belongs
// at the end. The defaults give mono 16-bit PCM at 8000 Hz. Nothing checks the combination, which
// lets the rejection test ask for headers that make no sense.
struct WavSpec
{
    int encoding = 1; // 1 PCM, 3 float, 0xFFFE extensible
    int subFormat = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int blockAlign = -1; // -1: the right one
    bool oddChunkBeforeData = false;
};

std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<double>& values)
{
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    const bool extensible = s.encoding == 0xFFFE;
    // The plain fmt body has 16 bytes. The extensible one adds a 2-byte size and the 22 bytes
    // which that size announces, 40 in all.
    PutU32(body, extensible ? 40 : 16);
    PutU16(body, static_cast<uint16_t>(s.encoding));
    PutU16(body, static_cast<uint16_t>(s.channels));
    PutU32(body, static_cast<uint32_t>(s.rate));
    const int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8;
    PutU32(body, static_cast<uint32_t>(s.rate * align));
    PutU16(body, static_cast<uint16_t>(align));
    PutU16(body, static_cast<uint16_t>(s.bits));
    if (extensible)
    {
        PutU16(body, 22);
        PutU16(body, static_cast<uint16_t>(s.bits));
        PutU32(body, 0);
        // The 16-byte subformat id starts with the actual encoding in two bytes; the 14 zeros fill
        // the rest.
        PutU16(body, static_cast<uint16_t>(s.subFormat));
        for (int k = 0; k < 14; ++k)
            body.push_back(0);
    }
    if (s.oddChunkBeforeData)
    {
        PutTag(body, "LIST");
        // The size says 3, but RIFF chunks start at even offsets, so a reader has to move on by 4
        // bytes. One that moved by 3 would look for the data tag in the wrong place.
        PutU32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0}); // three bytes and the pad byte
    }
    PutTag(body, "data");
    std::vector<uint8_t> data;
    const int realEncoding = extensible ? s.subFormat : s.encoding;
    for (double v : values)
        PutSample(data, v, realEncoding, s.bits);
    PutU32(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // Counts what follows the RIFF tag and this size field, which is why body begins with the WAVE
    // tag.
    PutU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<float> ReadAll(const AudioClip& clip)
{
    // samples() counts frames, each with one value per channel, so a stereo clip needs twice as
    // many floats.
    std::vector<float> out(static_cast<size_t>(clip.samples() * clip.channels()));
    EXPECT_TRUE(clip.GetData(out, 0));
    return out;
}
} // namespace

TEST(AudioClipTest, DecodesEveryWavSampleFormat)
{
    // Six values make 6 mono frames or 3 stereo ones. The tolerances follow the step size of the
    // format: in 8 bits -1.0 is stored as 1, that is 127 steps below zero, which divided by 128
    // reads as -0.992 and is within 1/64.
    const std::vector<double> values = {0.0, 0.5, -0.5, 0.25, -1.0, 0.75};
    struct Case
    {
        const char* name;
        WavSpec format;
        float tolerance;
    } const cases[] = {
        {"8-bit unsigned", {1, 1, 1, 8000, 8}, 1.0f / 64},
        {"16-bit", {1, 1, 1, 8000, 16}, 1.0f / 16384},
        {"24-bit", {1, 1, 1, 8000, 24}, 1e-6f},
        {"32-bit integer", {1, 1, 1, 8000, 32}, 1e-6f},
        {"32-bit float", {3, 1, 1, 8000, 32}, 0.0f},
        {"64-bit float", {3, 1, 1, 8000, 64}, 1e-7f},
        {"extensible 16-bit", {0xFFFE, 1, 1, 8000, 16}, 1.0f / 16384},
        {"extensible float", {0xFFFE, 3, 1, 8000, 32}, 0.0f},
        {"stereo 16-bit at 44100", {1, 1, 2, 44100, 16}, 1.0f / 16384},
        {"odd-sized chunk before the data", {1, 1, 1, 8000, 16, -1, true}, 1.0f / 16384},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::Decode(MakeWav(c.format, values), "test", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.format.channels);
        EXPECT_EQ(clip->frequency(), c.format.rate);
        EXPECT_EQ(clip->samples(), static_cast<int>(values.size()) / c.format.channels);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->samples()) / static_cast<float>(c.format.rate));
        std::vector<float> got = ReadAll(*clip);
        // The loop below indexes both vectors by the same count, so a difference in size has to
        // end the test here.
        ASSERT_EQ(got.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(got[i], values[i], c.tolerance + 1e-7f) << "value " << i;
    }
}

TEST(AudioClipTest, RejectsBrokenFilesWithAReason)
{
    const std::vector<double> values = {0.1, 0.2};
    std::vector<uint8_t> wav = MakeWav({}, values);
    // The whole file has 48 bytes: 12 of RIFF header, 8 + 16 of fmt chunk, 8 + 4 of data chunk.
    // Cutting at 30 therefore ends inside the fmt body, cutting at 36 right after it, and dropping
    // the last two bytes leaves half of the data.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(wav.begin(), wav.begin() + static_cast<long>(n)); };
    std::vector<uint8_t> dataFirst = wav;
    std::memcpy(dataFirst.data() + 12, "junk", 4); // the fmt chunk is no longer recognised
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } const cases[] = {
        {"empty", {}, "not a WAV"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV"},
        {"cut inside fmt", cut(30), "fmt chunk is cut short"},
        {"no data chunk", cut(36), "no data chunk"},
        {"data cut short of its size", cut(wav.size() - 2), "the data chunk claims 4 bytes, the file holds 2"},
        {"data before fmt", dataFirst, "before the fmt chunk"},
        {"three channels", MakeWav({1, 1, 3, 8000, 16}, {0, 0, 0}), "3 channels"},
        {"ADPCM", MakeWav({2, 1, 1, 8000, 16}, values), "unsupported WAV encoding 2"},
        {"12-bit", MakeWav({1, 1, 1, 8000, 12, 2}, values), "12 bits"},
        {"wrong block size", MakeWav({1, 1, 1, 8000, 16, 4}, values), "block size"},
        {"zero rate", MakeWav({1, 1, 1, 0, 16}, values), "sample rate"},
        {"broken Ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, "Ogg Vorbis"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(c.bytes, "bad", error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClipTest, GetDataReadsInterleavedFramesAndWrapsPastTheEnd)
{
    auto clip = AudioClip::Create("stereo", 4, 2, 8000);
    const std::vector<float> lr = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f};
    ASSERT_TRUE(clip->SetData(lr, 0));

    std::vector<float> two(2);
    ASSERT_TRUE(clip->GetData(two, 2)); // frame 2: left and right
    EXPECT_EQ(two, (std::vector<float>{0.3f, -0.3f}));

    std::vector<float> wrapped(6);
    // Frame 3 is the last one, so the other two frames come from the start of the clip, 0 and 1.
    ASSERT_TRUE(clip->GetData(wrapped, 3));
    EXPECT_EQ(wrapped, (std::vector<float>{0.4f, -0.4f, 0.1f, -0.1f, 0.2f, -0.2f}));

    std::vector<float> untouched = {9.0f, 9.0f};
    // Four frames allow start offsets 0 to 3. One outside that range is refused, not wrapped, and
    // the buffer keeps its content.
    EXPECT_FALSE(clip->GetData(untouched, 4));
    EXPECT_FALSE(clip->GetData(untouched, -1));
    EXPECT_EQ(untouched, (std::vector<float>{9.0f, 9.0f}));

    // Written values are clamped to the -1..1 range the mixer expects, and each write is a new version.
    const uint32_t before = clip->version();
    const std::vector<float> loud = {3.0f, -3.0f};
    ASSERT_TRUE(clip->SetData(loud, 0));
    EXPECT_GT(clip->version(), before);
    ASSERT_TRUE(clip->GetData(two, 0));
    EXPECT_EQ(two, (std::vector<float>{1.0f, -1.0f}));
}

TEST(AudioClipTest, LoadAssetSharesOneCopyAndNamesMissingFiles)
{
    std::string error;
    auto a = AudioClip::LoadAsset(Paths::Asset("sounds/hit.wav"), error);
    ASSERT_TRUE(a) << error;
    auto b = AudioClip::LoadAsset(Paths::Asset("sounds/hit.wav"), error);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "hit");

    EXPECT_FALSE(AudioClip::LoadAsset(Paths::Asset("sounds/no_such.wav"), error));
    EXPECT_NE(error.find("no_such.wav"), std::string::npos);

    // A file cut short of what its header claims: the error names the file.
    const std::string cut = (std::filesystem::temp_directory_path() / "ft_cut_short.wav").string();
    std::vector<uint8_t> wav = MakeWav({}, {0.1, 0.2, 0.3});
    // Three 16-bit values make 6 bytes of data. The header goes on claiming 6 after half of them
    // are gone.
    wav.resize(wav.size() - 3);
    // The temporary stream closes the file at the end of this statement, before LoadAsset reads
    // it. Binary mode keeps Windows from altering bytes that look like line ends.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<long>(wav.size()));
    EXPECT_FALSE(AudioClip::LoadAsset(cut, error));
    EXPECT_NE(error.find(cut + ": the data chunk claims 6 bytes"), std::string::npos) << error;
    std::filesystem::remove(cut);
}

// The committed sounds are the generator's output: short, mono 16-bit at 22050 Hz, neither silent
// nor clipped, and the alarm loops without a seam.
TEST(AudioClipTest, CommittedSoundsMatchTheGenerator)
{
    namespace sg = soundgen;
    // Adding or removing a recipe means changing this number as well.
    ASSERT_EQ(sg::Recipes().size(), 11u);
    for (const sg::Recipe& r : sg::Recipes())
    {
        SCOPED_TRACE(r.file);
        std::string error;
        auto clip = AudioClip::LoadAsset(Paths::Asset("sounds/" + r.file), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), sg::sampleRate);
        EXPECT_GT(clip->length(), 0.1f);
        EXPECT_LT(clip->length(), 2.0f);

        const std::vector<float> expected = r.make(r.variant);
        ASSERT_EQ(clip->samples(), static_cast<int>(expected.size())) << "run the 'sounds' target";
        float peak = 0.0f;
        float worst = 0.0f;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            peak = std::max(peak, std::fabs(clip->data()[i]));
            worst = std::max(worst, std::fabs(clip->data()[i] - expected[i]));
        }
        // Leaves room for three 16-bit steps, since the stored sound is rounded to 16 bits and the
        // generator's floats are not.
        EXPECT_LT(worst, 3.0f / 32768.0f) << "assets/sounds is out of date; run the 'sounds' target";
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f);
        // A sound that starts or stops away from zero is heard as a click. The alarm is exempt
        // because it loops, so what counts is the step from its last sample to its first, which is
        // checked below.
        if (r.file != "alarm.wav")
        {
            EXPECT_EQ(clip->data().front(), 0.0f);
            EXPECT_EQ(clip->data().back(), 0.0f);
        }
    }
    std::string error;
    auto alarm = AudioClip::LoadAsset(Paths::Asset("sounds/alarm.wav"), error);
    ASSERT_TRUE(alarm);
    // Across the loop point the wave steps no further than it does anywhere inside the sound.
    const std::vector<float>& d = alarm->data();
    // The largest difference between neighbouring samples serves as the limit, so the seam is
    // measured against the alarm's own waveform and not against a fixed number.
    float largestStep = 0.0f;
    for (size_t i = 1; i < d.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(d[i] - d[i - 1]));
    EXPECT_LE(std::fabs(d.front() - d.back()), largestStep);
}
} // namespace ft
