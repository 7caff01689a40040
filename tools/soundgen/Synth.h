#pragma once
// The game's sound effects, synthesised from scratch: every sound is a short recipe of tones, noise,
// filters and envelopes, seeded so the same program always writes the same files. The generator
// (soundgen) writes them to assets/sounds/; a test checks the committed files still match.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ft::soundgen
{
constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

/// The one noise source: xorshift, so the output never depends on the C library.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    /// Uniform in -1..1.
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state;
};

/// One-pole low-pass; `cutoff` in Hz may change per sample.
class LowPass
{
public:
    double Step(double x, double cutoff)
    {
        const double a = 1.0 - std::exp(-2.0 * pi * cutoff / sampleRate);
        y += a * (x - y);
        return y;
    }

private:
    double y = 0.0;
};

inline int Frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * sampleRate));
}
inline double Decay(double t, double tau)
{
    return std::exp(-t / tau);
}
/// A quick rise so no sound starts with a click.
inline double Attack(double t, double seconds)
{
    return t >= seconds ? 1.0 : t / seconds;
}

/// Calls `sample(t)` for each of `frames` frames, t in seconds from the start, in order.
template <typename Fn> std::vector<double> Render(int frames, Fn sample)
{
    std::vector<double> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = sample(static_cast<double>(i) / sampleRate);
    return s;
}

/// Scales to the given peak and fades the last few milliseconds out.
inline std::vector<float> Finish(std::vector<double> s, double peak, bool fadeOut = true)
{
    double top = 0.0;
    for (double v : s)
        top = std::max(top, std::fabs(v));
    const double gain = top > 0.0 ? peak / top : 0.0;
    const int fade = Frames(0.004);
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        double v = s[i] * gain;
        const auto fromEnd = static_cast<int>(s.size() - 1 - i);
        if (fadeOut && fromEnd < fade)
            v *= static_cast<double>(fromEnd) / fade;
        out[i] = static_cast<float>(v);
    }
    return out;
}

/// A soft footfall: a low heel thump and a filtered scuff of grit; each variant differs a little.
inline std::vector<float> Footstep(int variant)
{
    Noise noise(0x5eed0000u + static_cast<uint32_t>(variant) * 7919u);
    LowPass grit, body;
    const double thumpHz = 72.0 + 9.0 * variant;
    const double scuffAt = 0.035 + 0.008 * variant; // heel, then toe
    double phase = 0.0;
    std::vector<double> s = Render(Frames(0.15 + 0.01 * variant), [&](double t) {
        phase += 2.0 * pi * thumpHz * (1.0 + 0.6 * Decay(t, 0.02)) / sampleRate;
        const double thump = std::sin(phase) * Decay(t, 0.028) * Attack(t, 0.002);
        const double hiss = grit.Step(noise.Next(), 1400.0 + 250.0 * variant);
        const double toe = t > scuffAt ? 0.55 * Decay(t - scuffAt, 0.03) * Attack(t - scuffAt, 0.003) : 0.0;
        const double scuff = hiss * (Decay(t, 0.035) * Attack(t, 0.003) + toe);
        return body.Step(0.9 * thump + 1.6 * scuff, 3000.0);
    });
    return Finish(std::move(s), 0.5);
}

/// A light upward "hup": a rising tone over a breath of noise.
inline std::vector<float> Jump()
{
    Noise noise(0x4a554d50u);
    LowPass breath;
    double phase = 0.0;
    std::vector<double> s = Render(Frames(0.26), [&](double t) {
        const double u = t / 0.26;
        phase += 2.0 * pi * (190.0 + 260.0 * u * u) / sampleRate;
        const double env = std::sin(pi * std::min(1.0, u * 1.15)) * Attack(t, 0.01);
        const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        return env * (0.8 * tone + 0.5 * breath.Step(noise.Next(), 2200.0) * Decay(t, 0.06));
    });
    return Finish(std::move(s), 0.55);
}

/// Landing: a heavy low thud with a short crunch.
inline std::vector<float> Land()
{
    Noise noise(0x4c414e44u);
    LowPass crunch;
    double phase = 0.0;
    std::vector<double> s = Render(Frames(0.3), [&](double t) {
        phase += 2.0 * pi * (42.0 + 30.0 * Decay(t, 0.04)) / sampleRate;
        const double thud = std::sin(phase) * Decay(t, 0.07) * Attack(t, 0.002);
        const double grit = crunch.Step(noise.Next(), 900.0) * Decay(t, 0.03) * Attack(t, 0.002);
        return thud + 1.8 * grit;
    });
    return Finish(std::move(s), 0.75);
}

/// A two-tone siren that loops without a seam: each half holds whole cycles of its tone, so both
/// halves and the loop point meet at a zero crossing.
inline std::vector<float> Alarm()
{
    const double half = static_cast<double>(Frames(0.5)) / sampleRate;
    std::vector<double> s = Render(2 * Frames(0.5), [&](double t) {
        const bool second = t >= half;
        const double phase = 2.0 * pi * (second ? 880.0 : 660.0) * (second ? t - half : t);
        return std::sin(phase) + 0.3 * std::sin(3.0 * phase) + 0.12 * std::sin(5.0 * phase);
    });
    return Finish(std::move(s), 0.4, false);
}

/// A blast: a burst of noise whose brightness falls away, over a long low rumble.
inline std::vector<float> Explosion()
{
    Noise noise(0xb00b1e55u);
    LowPass blast, rumble, smooth;
    double phase = 0.0;
    std::vector<double> s = Render(Frames(1.4), [&](double t) {
        const double cutoff = 180.0 + 3200.0 * Decay(t, 0.12);
        const double burst = blast.Step(noise.Next(), cutoff) * Decay(t, 0.3) * Attack(t, 0.004);
        phase += 2.0 * pi * (38.0 + 25.0 * Decay(t, 0.2)) / sampleRate;
        const double low = (std::sin(phase) * 0.7 + rumble.Step(noise.Next(), 120.0) * 4.0) * Decay(t, 0.45);
        return smooth.Step(1.6 * burst + low * Attack(t, 0.01), 5000.0);
    });
    return Finish(std::move(s), 0.9);
}

/// A laser shot: a bright tone sweeping down fast, with a little shimmer.
inline std::vector<float> Laser()
{
    double phase = 0.0;
    std::vector<double> s = Render(Frames(0.32), [&](double t) {
        const double hz = 260.0 + 1500.0 * Decay(t, 0.07);
        phase += 2.0 * pi * hz * (1.0 + 0.02 * std::sin(2.0 * pi * 38.0 * t)) / sampleRate;
        const double tone = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
        return tone * Decay(t, 0.11) * Attack(t, 0.003);
    });
    return Finish(std::move(s), 0.55);
}

/// A hit: a sharp smack over a short punch.
inline std::vector<float> Hit()
{
    Noise noise(0x417417u);
    LowPass body;
    double phase = 0.0;
    double previous = 0.0;
    std::vector<double> s = Render(Frames(0.18), [&](double t) {
        const double white = noise.Next();
        const double smack = (white - previous) * Decay(t, 0.012) * Attack(t, 0.001); // bright: differenced noise
        previous = white;
        phase += 2.0 * pi * (120.0 + 140.0 * Decay(t, 0.03)) / sampleRate;
        const double punch = std::sin(phase) * Decay(t, 0.05) * Attack(t, 0.002);
        return body.Step(0.7 * smack + punch, 6000.0);
    });
    return Finish(std::move(s), 0.7);
}

/// A tower switching off: a humming machine winding down, a falling fifth ringing out above it.
inline std::vector<float> TowerOff()
{
    const double length = 1.3;
    double hum = 0.0;
    std::vector<double> s = Render(Frames(length), [&](double t) {
        const double left = 1.0 - t / length;
        hum += 2.0 * pi * (55.0 + 500.0 * Decay(t, 0.35)) / sampleRate;
        const double machine = std::sin(hum) + 0.5 * std::sin(2.0 * hum) + 0.25 * std::sin(3.0 * hum);
        const double second = t - 0.18; // the lower note of the chime
        double chime = std::sin(2.0 * pi * 880.0 * t) * Decay(t, 0.15);
        if (second > 0.0)
            chime += std::sin(2.0 * pi * 587.33 * second) * Decay(second, 0.3) * Attack(second, 0.005);
        return (0.7 * machine * left * left + 0.35 * chime) * Attack(t, 0.01);
    });
    return Finish(std::move(s), 0.65);
}

struct Recipe
{
    std::string file; ///< Under assets/sounds/.
    std::vector<float> (*make)(int variant);
    int variant;
};

inline const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> all = {
        {"footstep_1.wav", Footstep, 0},
        {"footstep_2.wav", Footstep, 1},
        {"footstep_3.wav", Footstep, 2},
        {"footstep_4.wav", Footstep, 3},
        {"jump.wav", [](int) { return Jump(); }, 0},
        {"land.wav", [](int) { return Land(); }, 0},
        {"alarm.wav", [](int) { return Alarm(); }, 0},
        {"explosion.wav", [](int) { return Explosion(); }, 0},
        {"laser.wav", [](int) { return Laser(); }, 0},
        {"hit.wav", [](int) { return Hit(); }, 0},
        {"tower_off.wav", [](int) { return TowerOff(); }, 0},
    };
    return all;
}

/// 16-bit mono PCM, as a complete WAV file.
inline std::vector<uint8_t> EncodeWav(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&out](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(t[k]));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // integer PCM
    u16(1); // mono
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples)
    {
        const long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return out;
}
} // namespace ft::soundgen
