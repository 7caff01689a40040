/*
 * Runs audio sources inside a stepped test scene and checks both the position they report and the
 * sound that comes out. A test builds a source around a generated clip, steps the engine a set
 * number of frames, then compares time, voice count or the level measured from the device's last
 * mix. Frames last 1/64 s, so the step lengths and the resulting positions have exact binary forms
 * and can be compared without drift. Levels come from the last mixed frame alone, so a change has
 * to be followed by a step before it can be measured. The final test builds its own windowed
 * engine and selects OpenAL Soft's null driver before the device starts.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ft
{
namespace
{
constexpr int rate = 8000; // 125 sample frames per 1/64 s test frame

// Builds a mono 440 Hz sine. At the default amplitude of 0.25 its root mean square is 0.25 /
// sqrt(2), about 0.177, which is why the tests take a level above 0.1 as clearly audible. Two
// copies in phase peak at 0.5, still well inside the 16-bit range, so their sum is not clipped.
std::shared_ptr<AudioClip> Tone(float seconds, float amplitude = 0.25f)
{
    const int frames = static_cast<int>(seconds * rate);
    auto clip = AudioClip::Create("tone", frames, 1, rate);
    std::vector<float> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        v[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate));
    clip->SetData(v, 0);
    return clip;
}

struct AudioSourceTest : ::testing::Test
{
    SceneHarness h;

    // Adds a source on a new object without starting it. The clip may be null, for tests that use
    // only one-shots or the distance formula. The returned reference belongs to the scene and is
    // good only as long as the object lives.
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = false, const char* objectName = "Speaker")
    {
        auto& s = h.Create(objectName).AddComponent<AudioSource>();
        s.clip.asset = std::move(clip);
        s.loop = loop;
        return s;
    }
    AudioDevice& device() { return AudioDevice::Get(h.engine); }
    /// Root mean square of one channel (0 left, 1 right) of the last frame's loopback mix, 0..1.
    double MixLevel(int channel)
    {
        // The mix is interleaved 16-bit stereo, so starting at the channel number and moving on by
        // two visits one side only. Dividing by 32768 maps the samples to -1..1. An empty mix
        // gives 0, which counts as silence, instead of dividing by zero.
        const std::vector<int16_t>& m = device().lastMix();
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(channel); i < m.size(); i += 2, ++n)
            sum += (m[i] / 32768.0) * (m[i] / 32768.0);
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
    /// OpenAL Soft dithers its 16-bit output, so silence is a level below a few steps of the format.
    static bool Silent(double level) { return level < 1e-4; }
};
} // namespace

TEST_F(AudioSourceTest, PositionWrapsWhenLoopingAndEndsOtherwise)
{
    // The expected time is seconds times pitch, less whole clip lengths when looping: 1.25 s at
    // pitch 2 plays 2.5 s of a 1 s clip and lands on 0.5. A clip that runs out without looping
    // reports 0 rather than its end.
    struct Case
    {
        const char* name;
        bool loop;
        float pitch;
        double seconds;
        float time;
        bool playing;
    } const cases[] = {
        {"looping, past one length", true, 1.0f, 1.5, 0.5f, true},
        {"looping at double pitch", true, 2.0f, 1.25, 0.5f, true},
        {"looping, several lengths", true, 1.0f, 3.25, 0.25f, true},
        {"once, inside the clip", false, 1.0f, 0.75, 0.75f, true},
        {"once, past the end", false, 1.0f, 1.5, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioSource& s = Source(Tone(1.0f), c.loop);
        s.pitch = c.pitch;
        s.Play();
        h.StepSeconds(c.seconds);
        EXPECT_FLOAT_EQ(s.time(), c.time);
        EXPECT_EQ(s.timeSamples(), static_cast<int>(c.time * rate));
        EXPECT_EQ(s.isPlaying(), c.playing);
        // All the cases share one scene, so a looping source is stopped here instead of playing on
        // beneath the next case.
        s.Stop();
    }
}

TEST_F(AudioSourceTest, PlayOneShotOverlapsCopiesThatEndOnTheirOwn)
{
    // With no main clip, the voices counted below can come only from the one-shots.
    AudioSource& s = Source(nullptr);
    auto shot = Tone(1.0f);
    s.PlayOneShot(shot);
    h.StepSeconds(0.25);
    const double one = MixLevel(0);
    s.PlayOneShot(shot); // 110 whole cycles later: the copies are in phase and add up
    h.StepSeconds(0.25);
    // The first copy is now 0.5 s in and the second 0.25 s. Two equal sines in phase double the
    // amplitude and so the level, from about 0.177 to 0.354; the tolerance of a fifth of one copy
    // still tells two copies from one or three.
    EXPECT_EQ(s.voiceCount(), 2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(one, 0.1);
    EXPECT_NEAR(MixLevel(0), 2.0 * one, 0.2 * one);
    EXPECT_FLOAT_EQ(s.time(), 0.0f) << "one-shots leave the main clip's position alone";

    // This brings the clock to 1.125 s. The second copy, started at 0.25 s, is 0.875 s into its
    // clip and sounds alone, so the level falls back to that of one copy.
    h.StepSeconds(0.625); // the first copy ended at 1 s
    EXPECT_EQ(s.voiceCount(), 1);
    EXPECT_NEAR(MixLevel(0), one, 0.1 * one);
    h.StepSeconds(0.25); // the second at 1.25 s
    EXPECT_EQ(s.voiceCount(), 0);
    EXPECT_FALSE(s.isPlaying());
    // One further frame is mixed after the last voice has gone, so the level is taken from a frame
    // with no sound left in it.
    h.StepFrames(1);
    EXPECT_TRUE(Silent(MixLevel(0))) << MixLevel(0);
}

TEST_F(AudioSourceTest, PausedGameHoldsPositionsAndSilencesTheMix)
{
    AudioSource& game = Source(Tone(1.0f), true);
    game.Play();
    h.StepSeconds(0.25);
    ASSERT_GT(MixLevel(0), 0.1);

    h.engine.time.timeScale = 0.0f;
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(game.time(), 0.25f);
    EXPECT_TRUE(game.isPlaying()) << "a paused game pauses its sounds, it does not stop them";
    EXPECT_TRUE(Silent(MixLevel(0))) << MixLevel(0);

    // A menu sound plays on through the pause.
    AudioSource& menu = Source(Tone(1.0f), true, "Menu");
    // This source runs on unscaled time, so with a time scale of 0 it advances the full 0.5 s
    // while the game's source stays at 0.25.
    menu.ignoreTimeScale = true;
    menu.Play();
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(menu.time(), 0.5f);
    EXPECT_FLOAT_EQ(game.time(), 0.25f);
    EXPECT_GT(MixLevel(0), 0.1);
    // Stopped so that the level measured after the game resumes can come only from the game's own
    // source.
    menu.Stop();

    h.engine.time.timeScale = 1.0f;
    h.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(game.time(), 0.5f);
    EXPECT_GT(MixLevel(0), 0.1);

    // Slow motion moves the position at the game's pace.
    h.engine.time.timeScale = 0.5f;
    // Half a second at half speed adds 0.25 s, from 0.5 to 0.75.
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(game.time(), 0.75f);
}

TEST_F(AudioSourceTest, PauseHoldsAndStopRewinds)
{
    AudioSource& s = Source(Tone(1.0f));
    s.SetTime(0.5f); // set while stopped: where the next Play starts
    s.Play();
    h.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(s.time(), 0.75f);

    s.Pause();
    h.StepSeconds(0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    EXPECT_TRUE(Silent(MixLevel(0))) << MixLevel(0);
    s.UnPause();
    // Four frames, 0.0625 s. The steps are short because the clip does not loop: the position runs
    // 0.75, 0.8125, 0.875 and has to stay below the 1 s end, where it would fall back to 0.
    h.StepSeconds(0.0625);
    EXPECT_FLOAT_EQ(s.time(), 0.8125f);
    s.Pause();
    s.Play(); // on a paused source: carries on
    h.StepSeconds(0.0625);
    EXPECT_FLOAT_EQ(s.time(), 0.875f);

    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    s.Play();
    h.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(s.time(), 0.25f) << "Play after Stop starts from the top";

    // Five seconds lies beyond the 1 s clip, so the seek is clamped to the last sample frame, 7999
    // of 0 to 7999.
    s.SetTime(5.0f);
    EXPECT_EQ(s.timeSamples(), rate - 1) << "seeks stay inside the clip";

    // Another clip put in while playing ends the old one.
    s.clip.asset = Tone(0.5f);
    // The swap is a plain assignment to a field, so a frame is run to let the source act on it
    // before its state is checked.
    h.StepFrames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SampleDataAtThePlaybackPositionMatchesTheClip)
{
    // Stereo ramp: frame k holds (k, -k) / rate.
    auto ramp = AudioClip::Create("ramp", rate, 2, rate);
    // Two floats for each sample frame, left then right. As each frame holds its own number, a
    // read from the wrong place shows at once as a wrong value.
    std::vector<float> v(static_cast<size_t>(2 * rate));
    for (int k = 0; k < rate; ++k)
    {
        v[static_cast<size_t>(2 * k)] = static_cast<float>(k) / rate;
        v[static_cast<size_t>(2 * k + 1)] = -static_cast<float>(k) / rate;
    }
    ramp->SetData(v, 0);
    AudioSource& s = Source(ramp);
    s.Play();
    // Twenty frames of 125 samples make 2500.
    h.StepSeconds(0.3125);
    ASSERT_EQ(s.timeSamples(), 2500);

    float two[2];
    // The length counts single floats but the offset counts sample frames: two floats from offset
    // 2500 are the left and right values of frame 2500, not elements 2500 and 2501 of the
    // interleaved data.
    ASSERT_TRUE(s.clip->GetData(two, 2, s.timeSamples()));
    EXPECT_FLOAT_EQ(two[0], 2500.0f / rate);
    EXPECT_FLOAT_EQ(two[1], -2500.0f / rate);

    s.SetTimeSamples(6000);
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    // One frame moves the position on by 125 from the new place, which shows that playback carries
    // on from the seek: 6000 + 125 = 6125.
    h.StepFrames(1);
    ASSERT_EQ(s.timeSamples(), 6125);
    ASSERT_TRUE(s.clip->GetData(two, 2, s.timeSamples()));
    EXPECT_FLOAT_EQ(two[0], 6125.0f / rate);
}

TEST_F(AudioSourceTest, RolloffFollowsTheDistances)
{
    AudioSource& s = Source(nullptr);
    struct Case
    {
        AudioSource::RolloffMode mode;
        // Logarithmic is minDistance / distance, with the distance held between the two limits: 2
        // / 8 = 0.25, and at 1000 with a maximum of 50 it is 1 / 50 = 0.02. Linear falls from 1 at
        // the minimum to 0 at the maximum: (11 - 6) / (11 - 1) = 0.5.
        float minDistance, maxDistance, distance, factor;
    } const cases[] = {
        {AudioSource::RolloffMode::Logarithmic, 1, 500, 0.5f, 1.0f},
        {AudioSource::RolloffMode::Logarithmic, 1, 500, 10, 0.1f},
        {AudioSource::RolloffMode::Logarithmic, 2, 500, 8, 0.25f},
        {AudioSource::RolloffMode::Logarithmic, 1, 50, 1000, 0.02f}, // no quieter beyond the maximum
        {AudioSource::RolloffMode::Linear, 1, 11, 1, 1.0f},
        {AudioSource::RolloffMode::Linear, 1, 11, 6, 0.5f},
        {AudioSource::RolloffMode::Linear, 1, 11, 11, 0.0f},
        {AudioSource::RolloffMode::Linear, 1, 11, 40, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        s.rolloffMode = c.mode;
        s.minDistance = c.minDistance;
        s.maxDistance = c.maxDistance;
        EXPECT_NEAR(s.Attenuation(c.distance), c.factor, 1e-6f);
    }
}

TEST_F(AudioSourceTest, ListenerHearsSoundsPannedAttenuatedAndMuted)
{
    GameObject& ears = h.Create("Camera");
    ears.AddComponent<AudioListener>();
    AudioSource& s = Source(Tone(1.0f), true);
    // Sounds 5 units away lie inside this minimum distance and are not attenuated, so in those
    // cases left and right differ through panning alone.
    s.minDistance = 10.0f;
    s.Play();
    struct Case
    {
        const char* name;
        Vec3 at;
        float spatialBlend;
        float listenerYaw;
        bool mute;
        float maxDistance;
        int louder; // -1 left, 0 even, 1 right, 2 silent
    } const cases[] = {
        {"2D: even", {5, 0, 0}, 0.0f, 0.0f, false, 500.0f, 0},
        {"3D to the right", {5, 0, 0}, 1.0f, 0.0f, false, 500.0f, 1},
        {"3D to the left", {-5, 0, 0}, 1.0f, 0.0f, false, 500.0f, -1},
        {"3D right, listener turned round", {5, 0, 0}, 1.0f, 180.0f, false, 500.0f, -1},
        {"3D ahead, listener turned right", {0, 0, 5}, 1.0f, 90.0f, false, 500.0f, -1},
        {"muted", {5, 0, 0}, 0.0f, 0.0f, true, 500.0f, 2},
        {"linear roll-off, beyond its maximum", {40, 0, 0}, 1.0f, 0.0f, false, 20.0f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s.transform().SetPosition(c.at);
        s.spatialBlend = c.spatialBlend;
        s.mute = c.mute;
        s.maxDistance = c.maxDistance;
        // Only the last case has a maximum below 100. It needs the linear curve, which reaches
        // zero at its maximum; the logarithmic one would level off there and stay audible.
        s.rolloffMode = c.maxDistance < 100.0f ? AudioSource::RolloffMode::Linear : AudioSource::RolloffMode::Logarithmic;
        // Turning the listener moves the sound the other way round it: after a yaw of 90 degrees
        // it faces +x, so a source at +z is on its left.
        ears.transform().SetEulerAngles({0, c.listenerYaw, 0});
        h.StepFrames(4); // OpenAL glides gain and panning changes over its first mixing block
        const double left = MixLevel(0), right = MixLevel(1);
        switch (c.louder)
        {
        case 0:
            EXPECT_GT(left, 0.05);
            EXPECT_NEAR(left, right, 0.01);
            break;
        case 1:
            EXPECT_GT(right, 2.0 * left);
            break;
        case -1:
            EXPECT_GT(left, 2.0 * right);
            break;
        default:
            EXPECT_TRUE(Silent(left + right)) << left + right;
        }
    }

    // The operating system sends the app to the background: the device goes quiet until it returns.
    s.transform().SetPosition({0, 0, 5});
    // The last case's linear curve, full spatial blend and unturned listener still apply. The
    // source is now 5 units straight ahead, inside the minimum distance, so it is loud enough to
    // tell playing from silence.
    s.mute = false;
    h.engine.SetApplicationPaused(true);
    h.StepFrames(2);
    EXPECT_TRUE(Silent(MixLevel(0)));
    h.engine.SetApplicationPaused(false);
    h.StepFrames(4);
    EXPECT_GT(MixLevel(0), 0.05);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops)
{
    GameObject& o = h.Create("Radio");
    // The object is inactive while the source is set up, because enabling is what starts playback:
    // on an active object the component would be enabled before it had its clip.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip.asset = Tone(1.0f);
    s.loop = true;
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    h.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(s.time(), 0.25f);

    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    // Disabling stops rather than pauses, so enabling again starts from the top and not from 0.25.
    EXPECT_EQ(s.time(), 0.0f);

    s.playOnAwake = false;
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_FALSE(s.isPlaying());

    // Play on a disabled source is refused with a warning that names the object, and it is not
    // remembered for later.
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "AudioSource on 'Radio': Play while the source is disabled"));

    // A source destroyed while it plays gives its voice back; nothing dangles.
    s.SetEnabled(true);
    s.Play();
    h.StepFrames(1);
    h.scene().Destroy(&o);
    // Destroy takes effect at the end of a frame, so the second frame is the first one mixed
    // wholly without the source.
    h.StepFrames(2);
    EXPECT_TRUE(Silent(MixLevel(0))) << MixLevel(0);
}

TEST_F(AudioSourceTest, OneWarningSaysSoundIsOff)
{
    for (int i = 0; i < 3; ++i)
        Source(Tone(0.5f), true).Play();
    h.StepSeconds(0.5);
    EXPECT_EQ(device().output(), AudioDevice::Output::Loopback);
    // The first count matches any warning with this phrase and the second the full text. Both
    // being 1 means that three playing sources brought one warning between them, and that it is
    // this one.
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "sound is off"), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "Audio: no sound device; sound is off"), 1);
}
} // namespace ft

namespace ft
{
// A windowed game on a machine whose only driver is OpenAL Soft's null output (a build server, a
// phone with its sound off) still runs its sounds' clocks, and says once that sound is off.
TEST(AudioDeviceTest, WindowedGameWithoutASoundCardCarriesOnSilently)
{
    setenv("ALSOFT_DRIVERS", "null", 1); // as the test runner sets it; read when OpenAL starts
    RegisterHarnessTypes();
    // Declared before the engine and so destroyed after it, which keeps the capture in place
    // during the engine's teardown.
    LogCapture log;
    Engine engine;
    // Set before the device is first requested, so the device is created for a windowed game and
    // not for the loopback output of the tests above.
    engine.headless = false;
    AudioDevice& device = AudioDevice::Get(engine);
    EXPECT_NE(device.output(), AudioDevice::Output::Speakers);
    engine.NewScene("First");
    auto& s = engine.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip.asset = Tone(1.0f);
    s.loop = true;
    s.Play();
    // 48 frames of 1/64 s are 0.75 s, still inside the clip's first pass.
    for (int i = 0; i < 48; ++i)
        engine.Frame(1.0 / 64);
    EXPECT_FLOAT_EQ(s.time(), 0.75f);

    // A level reload takes the scene's sources with it; the device lives on.
    engine.NewScene("Second");
    // The reference s belonged to the first scene and must not be used from here on.
    engine.Frame(1.0 / 64);
    EXPECT_EQ(engine.FindService<AudioDevice>(), &device);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: no sound device; sound is off"), 1);
}
} // namespace ft
