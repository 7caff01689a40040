// Hearing the targets: the sample at the playback position, faded by each roll-off; the nearest
// source heard aims the seek state; when the source list is rebuilt; a seek state that is missing.
#include "TriggerTestKit.h"

#include "ai/behaviours/AudioTrigger.h"
#include "ai/core/SeekState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft::aitest
{
namespace
{
// The tests name playback positions as fractions of this: a quarter, 11025, lies in the silent
// half, and three quarters, 33075, in the loud half, which begins at 22050.
constexpr int clipFrames = 44100;

/// One second of sound: silent in the first half, `level` in the second.
std::shared_ptr<AudioClip> HalfSilentClip(float level)
{
    std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", clipFrames, 1, 44100);
    std::vector<float> data(clipFrames, 0.0f);
    // The sign flips from one frame to the next while the size stays at `level`, so the whole
    // second half is equally loud. Index 33075, where the tests play, is odd and holds -level; the
    // one after it holds +level.
    for (int i = clipFrames / 2; i < clipFrames; ++i)
        data[static_cast<size_t>(i)] = (i % 2 == 0) ? level : -level;
    clip->SetData(data, 0);
    return clip;
}

struct AudioTriggerTest : TriggerFixture
{
    AudioTrigger& hearing = Probe<AudioTrigger>();

    /// A player with a looping source on a child, playing from the loud half of the clip.
    AudioSource& NoisyPlayer(const Vec3& at, float level = 0.5f, const std::string& name = "Player")
    {
        Transform& player = AddPlayer(at, name);
        // The sound sits on a child with no offset of its own, so moving the player moves the
        // sound, while the two transforms remain different objects. The aiming test relies on that
        // difference, and on the name ending in "Speaker" to find a source again.
        GameObject& speaker = h.Create(name + "Speaker", &player);
        speaker.transform().SetLocalPosition({0, 0, 0});
        AudioSource& source = speaker.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.loop = true;
        source.clip.asset = HalfSilentClip(level);
        source.Play();
        // Set after Play, so this position replaces wherever playback began; from the start of the
        // clip the source would be in the silent half and go unheard.
        source.SetTimeSamples(clipFrames * 3 / 4);
        return source;
    }
};

TEST_F(AudioTriggerTest, TheSampleMustStayLoudEnoughOverTheDistance)
{
    Start();
    AudioSource& source = NoisyPlayer({0, 0, 11});
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder); // the sources are listed at initialisation
    struct Case
    {
        const char* name;
        AudioSource::RolloffMode rolloff;
        float distance;
        // The logarithmic rows divide the level by the distance less one: 50.5 units give 0.5 /
        // 49.5 = 0.0101, which is heard, and 51.5 give 0.5 / 50.5 = 0.0099, which is not. The
        // trigger level left at its default therefore lies between those two values.
        bool heard;
    } const cases[] = {
        {"logarithmic, 11 units: 0.5 / 10", AudioSource::RolloffMode::Logarithmic, 11, true},
        {"logarithmic, 101 units: 0.5 / 100", AudioSource::RolloffMode::Logarithmic, 101, false},
        {"logarithmic, 50.5 units: 0.5 / 49.5, just above", AudioSource::RolloffMode::Logarithmic, 50.5f, true},
        {"logarithmic, 51.5 units: 0.5 / 50.5, just below", AudioSource::RolloffMode::Logarithmic, 51.5f, false},
        {"logarithmic, close: no fading", AudioSource::RolloffMode::Logarithmic, 1.5f, true},
        {"linear, half way to maxDistance", AudioSource::RolloffMode::Linear, 10, true},
        {"linear, at maxDistance", AudioSource::RolloffMode::Linear, 20, false},
        {"linear, beyond maxDistance", AudioSource::RolloffMode::Linear, 30, false},
    };
    source.minDistance = 0.0f;
    // Only the linear rows end at maxDistance: the logarithmic row at 50.5 units is still heard,
    // far beyond these 20.
    source.maxDistance = 20.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        source.rolloffMode = c.rolloff;
        // The parent is moved and the child follows. The source list is not rebuilt between cases,
        // so the distance has to be read afresh at each check.
        source.transform().parent()->SetPosition({0, 0, c.distance});
        EXPECT_EQ(Fires(hearing), c.heard);
    }
}

TEST_F(AudioTriggerTest, OnlyAPlayingSourceAtALoudPlaceOfItsClipIsHeard)
{
    Start();
    AudioSource& source = NoisyPlayer({0, 0, 5});
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder);
    EXPECT_TRUE(Fires(hearing));
    source.SetTimeSamples(clipFrames / 4);
    EXPECT_FALSE(Fires(hearing)) << "the silent half of the clip";
    // Frame 44099 is the last one, with a single sample left to read. The source loops, yet the
    // read does not wrap round to the start: the check simply comes out false.
    source.SetTimeSamples(clipFrames - 1);
    EXPECT_FALSE(Fires(hearing)) << "too near the end to read two samples";
    // Back to the loud half first, so that stopping is the only thing left that can silence the
    // source.
    source.SetTimeSamples(clipFrames * 3 / 4);
    source.Stop();
    EXPECT_FALSE(Fires(hearing)) << "stopped";

    // The first source is stopped by now, so it cannot be what is heard. This one plays its loud
    // half at one unit, but its samples are only 0.005.
    AudioSource& quiet = NoisyPlayer({0, 0, 1}, 0.005f, "Quiet");
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder);
    EXPECT_FALSE(Fires(hearing)) << "below volumeTriggerLevel at the source itself";
    // The source stays in the list and was never stopped; a listed source may lose its clip
    // between initialisations, and the check must cope with that.
    quiet.clip.asset.reset();
    EXPECT_FALSE(Fires(hearing)) << "no clip";
}

TEST_F(AudioTriggerTest, TheNearestSourceHeardAimsTheSeekState)
{
    SeekState& seek = agent.State<SeekState>("Seek");
    hearing.setAudioTransformAsSeekTarget = true;
    hearing.seekState = &seek;
    Start();
    AudioSource& far = NoisyPlayer({0, 0, 11}, 0.5f, "Far");
    AudioSource& near = NoisyPlayer({0, 0, 4}, 0.5f, "Near");
    NoisyPlayer({0, 0, 8}, 0.5f, "Between"); // heard, but farther than one heard before it
    NoisyPlayer({0, 0, 200}, 0.5f, "Unheard");
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder);
    EXPECT_TRUE(Fires(hearing));
    EXPECT_TRUE(seek.specifySeekTarget);
    // The target is the transform of the object that carries the source, here the speaker child,
    // not the player above it.
    EXPECT_EQ(seek.seekTarget.get(), &near.transform()) << (seek.seekTarget ? seek.seekTarget->gameObject().name : "none");
    near.Stop();
    // With both closer sources stopped, the one at 11 units is the nearest still heard. The list
    // is the same as before, so playing is judged at each check and the target is overwritten each
    // time the trigger hears something.
    h.Find("BetweenSpeaker").GetComponent<AudioSource>()->Stop();
    EXPECT_TRUE(Fires(hearing));
    EXPECT_EQ(seek.seekTarget.get(), &far.transform());
}

TEST_F(AudioTriggerTest, SourcesAreListedAtTheCachePoint)
{
    AudioTrigger& everyFrame = Probe<AudioTrigger>();
    everyFrame.audioCachePoint = CachePoint::EveryFrame;
    Start();
    NoisyPlayer({0, 0, 5});
    EXPECT_FALSE(Fires(hearing)) << "StateChanged: not listed before the next initialisation";
    EXPECT_TRUE(Fires(everyFrame));
    // The same trigger that missed the source hears it after this call alone; nothing about the
    // source has changed in between.
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder);
    EXPECT_TRUE(Fires(hearing));
}

TEST_F(AudioTriggerTest, AimingAMissingSeekStateNeverFiresAndIsReportedOnce)
{
    agent.agentObject.name = "Grunt";
    hearing.setAudioTransformAsSeekTarget = true;
    Start();
    NoisyPlayer({0, 0, 5});
    hearing.HandleInit(agent.fsm, agent.fsm.objectFinder);
    EXPECT_FALSE(Fires(hearing));
    // Inversion turns an ordinary false into true, but a missing seek state is not an ordinary
    // result: the trigger must stay false either way, or a setup mistake would switch the agent.
    hearing.invertResult = true;
    EXPECT_FALSE(Fires(hearing)) << "not even inverted";
    // Two checks have failed by this point, one plain and one inverted, and they share a single
    // warning.
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "on agent 'Grunt': 'seekState' is not set"), 1);
    hearing.setAudioTransformAsSeekTarget = false;
    hearing.invertResult = false;
    EXPECT_TRUE(Fires(hearing)) << "without aiming it hears as usual";
}
} // namespace
} // namespace ft::aitest
