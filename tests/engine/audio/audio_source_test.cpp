/*
 * Plays sounds through audio sources in a headless world and checks what reaches the null backend.
 * The backend is read in two ways: its history lists the sounds started, with their volume at that
 * moment, and its voices are those sounding now, at their present volume. Nothing ends by itself
 * until frames are stepped, because sounds run on the world's unscaled time. The master volume is
 * set by a static call and reaches the audio systems of separate worlds alike.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/testing/headless_world.h"

namespace {

using audiotest::ExpectHistory;
using audiotest::ExpectVoices;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::LogLevel;
using engine::PlayedSound;

// NaN fails every ordered comparison, so clamping has to deal with it on purpose. The tests expect
// the volume setters to ignore it, but a one-shot scale of NaN to give silence.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A world with the audio service on the null backend, one source on the
// object "Speaker", and clips that exist only as names and lengths.
class AudioSourceTest : public ::testing::Test {
protected:
  audiotest::MasterVolumeGuard master;
  engine::testing::HeadlessWorld hw{1, 0.05};
  // Optional so that a test can destroy the audio system while its sources live on.
  std::optional<engine::AudioSystem> audio{std::in_place, hw.world()};
  // Refers into the audio system, so it must not be used once audio has been reset.
  engine::NullAudioBackend& null = *audio->backendAs<engine::NullAudioBackend>();
  engine::SceneObject& speaker = hw.Create("Speaker");
  AudioSource& source = speaker.Attach<AudioSource>();
  AudioClip fanfare{"fanfare", 1.0f};
  AudioClip click{"click", 0.1f};
  AudioClip hit{"hit", 0.3f};

  double now() { return hw.world().time().unscaledTime(); }
  // Gives the channel of the first sound ever played, so it needs a play before it; with an empty
  // history it fails the test and returns 0.
  engine::AudioChannelId channel() {
    EXPECT_FALSE(null.history().empty());
    return null.history().empty() ? 0 : null.history().front().channel;
  }
};

TEST_F(AudioSourceTest, PlayRestartsTheClipFromTheStartAndStopSilencesIt) {
  source.clip(&fanfare);
  source.Play();
  // Read before any frame is stepped, so it equals the start time the backend recorded for this
  // play.
  const double first = now();
  hw.StepSeconds(0.5);
  ASSERT_TRUE(source.isPlaying());
  source.Play();
  const double second = now();
  const auto ch = channel();
  ExpectHistory(null.history(), {{"fanfare", ch, 1.0f, false, first}, {"fanfare", ch, 1.0f, false, second}});
  ASSERT_EQ(null.voices().size(), 1u) << "the restart cut the first play";
  EXPECT_DOUBLE_EQ(null.voices()[0].started, second);

  // The restart runs a whole clip length from the second start.
  hw.StepSeconds(0.75);
  // This is 0.75 s after the second start but 1.25 s after the first, so a restart that kept the
  // old end would already be silent. The next step reaches 1.05 s, past the clip's 1.0 s.
  EXPECT_TRUE(source.isPlaying());
  hw.StepSeconds(0.3);
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(null.voices().empty());
  EXPECT_EQ(source.clip(), &fanfare) << "the channel keeps its clip after playing and stopping";
}

TEST_F(AudioSourceTest, ANewClipPlaysOnlyAtTheNextPlayAndCutsTheOldOne) {
  source.clip(&fanfare);
  source.Play();
  source.clip(&hit);
  // Assigning a clip leaves the old one sounding; only the Play below swaps them.
  ExpectVoices(null, {{"fanfare", false, 1.0f}});
  source.Play();
  ExpectVoices(null, {{"hit", false, 1.0f}});

  // No clip: the channel's sound is cut and nothing new starts.
  source.PlayOnce(&click);
  source.clip(nullptr);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  ExpectVoices(null, {{"click", true, 1.0f}});
  // The three are fanfare, hit and click: Play without a clip added no entry.
  EXPECT_EQ(null.history().size(), 3u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClipAndLeaveTheClipAlone) {
  source.volume(0.8f);
  source.clip(&fanfare);
  source.Play();
  source.PlayOnce(&click);
  source.PlayOnce(&click);
  // The scale multiplies the source's volume: 0.8 * 0.5 = 0.4, the value expected below.
  source.PlayOnce(&hit, 0.5f);
  const double t = now();
  const auto ch = channel();

  EXPECT_EQ(source.clip(), &fanfare);
  EXPECT_TRUE(source.isPlaying());
  ExpectHistory(null.history(), {{"fanfare", ch, 0.8f, false, t},
                                 {"click", ch, 0.8f, true, t},
                                 {"click", ch, 0.8f, true, t},
                                 {"hit", ch, 0.4f, true, t}});
  ExpectVoices(null, {{"fanfare", false, 0.8f}, {"click", true, 0.8f}, {"click", true, 0.8f}, {"hit", true, 0.4f}});

  // Restarting the clip leaves the one-shots sounding.
  source.Play();
  // The restarted fanfare is a new voice, so it moves from the front of the list to its end.
  ExpectVoices(null, {{"click", true, 0.8f}, {"click", true, 0.8f}, {"hit", true, 0.4f}, {"fanfare", false, 0.8f}});

  // Each one-shot ends after its own length.
  hw.StepSeconds(0.15);
  // After 0.15 s the clicks of 0.1 s are over, while the hit of 0.3 s and the fanfare of 1.0 s go
  // on.
  ExpectVoices(null, {{"hit", true, 0.4f}, {"fanfare", false, 0.8f}});
  source.Stop();
  EXPECT_TRUE(null.voices().empty()) << "Stop silences the one-shots too";
}

TEST_F(AudioSourceTest, OneShotsAloneDoNotMakeTheSourcePlaying) {
  // The fanfare is sounding here, but isPlaying speaks only for the source's own clip, not for
  // one-shots.
  source.PlayOnce(&fanfare);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.clip(), nullptr);
  // A null one-shot is dropped silently: no history entry and no log record.
  source.PlayOnce(nullptr);
  EXPECT_EQ(null.history().size(), 1u);
  EXPECT_TRUE(hw.log().records().empty());
}

TEST_F(AudioSourceTest, SoundsPlayOnWhileTheTimeScaleIsZero) {
  hw.world().time().timeScale(0.0f);
  hw.StepFrames(1);
  source.clip(&fanfare);
  source.Play();
  hw.StepSeconds(0.5);
  EXPECT_TRUE(source.isPlaying());
  // The steps add up to 1.1 s of unscaled time, past the clip's 1.0 s, although scaled time stands
  // still.
  hw.StepSeconds(0.6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndScalesEverySoundIncludingPlayingOnes) {
  struct Case {
    float set;
    float expected;
  };
  // Each case starts from the previous one's volume, so NaN shows it is ignored.
  const std::vector<Case> cases = {
      {0.5f, 0.5f},
      {kNaN, 0.5f},
      {-0.2f, 0.0f},
      {2.0f, 1.0f},
      {0.25f, 0.25f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
  };
  source.volume(0.8f);
  source.clip(&fanfare);
  source.Play();
  source.PlayOnce(&hit, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    AudioListener::volume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
    EXPECT_FLOAT_EQ(null.masterVolume(), c.expected);
    // Voices already sounding are rescaled from their own volumes. At a master volume of 0.25 the
    // fanfare is heard at 0.8 * 0.25 = 0.2 and the hit at 0.4 * 0.25 = 0.1.
    ExpectVoices(null, {{"fanfare", false, 0.8f * c.expected}, {"hit", true, 0.4f * c.expected}});
  }

  AudioListener::volume(0.0f);
  source.PlayOnce(&click);
  EXPECT_FLOAT_EQ(null.history().back().volume, 0.0f) << "a silenced sound is still played";
  EXPECT_EQ(null.history().back().clip, "click");
}

// A new backend must be given the volume set before it existed; after that, one static call has to
// reach both live systems.
TEST_F(AudioSourceTest, AnAudioSystemMadeLaterStartsAtTheCurrentMasterVolume) {
  AudioListener::volume(0.3f);
  engine::testing::HeadlessWorld other;
  engine::AudioSystem late(other.world());
  EXPECT_FLOAT_EQ(late.backendAs<engine::NullAudioBackend>()->masterVolume(), 0.3f);
  AudioListener::volume(0.6f);
  EXPECT_FLOAT_EQ(late.backendAs<engine::NullAudioBackend>()->masterVolume(), 0.6f);
  EXPECT_FLOAT_EQ(null.masterVolume(), 0.6f);
}

TEST_F(AudioSourceTest, SourceVolumeIsClampedAndReachesWhatIsPlaying) {
  struct Case {
    float set;
    float expected;
  };
  // The cases build on each other: 1.5 is clamped to 1.0, and NaN then leaves that 1.0 in place.
  const std::vector<Case> cases = {{0.5f, 0.5f}, {1.5f, 1.0f}, {kNaN, 1.0f}, {-1.0f, 0.0f}, {0.2f, 0.2f}};
  source.clip(&fanfare);
  source.Play();
  source.PlayOnce(&hit, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    source.volume(c.set);
    EXPECT_FLOAT_EQ(source.volume(), c.expected);
    // The one-shot keeps its own scale of 0.5 apart from the source's volume. That is why it can
    // come back from silence: after -1.0 gives 0, setting 0.2 makes it 0.1.
    ExpectVoices(null, {{"fanfare", false, c.expected}, {"hit", true, c.expected * 0.5f}});
  }
}

TEST_F(AudioSourceTest, OneShotScaleMultipliesTheSourceVolumeUpToFull) {
  struct Case {
    float scale;
    float heard;
  };
  // The product is clamped, not the scale: 3.0 * 0.5 = 1.5 is heard at 1.0, where a scale cut to
  // 1.0 first would give 0.5.
  const std::vector<Case> cases = {{1.0f, 0.5f}, {0.5f, 0.25f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {kNaN, 0.0f}};
  source.volume(0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    source.PlayOnce(&click, c.scale);
    EXPECT_FLOAT_EQ(null.history().back().volume, c.heard);
  }
}

// A looping source's clip sounds on past its length until it is stopped or
// cut; its one-shots, and a source that does not loop, end with their clips.
TEST_F(AudioSourceTest, ALoopingClipSoundsUntilStoppedWhileItsOneShotsEndWithTheirClips) {
  struct Case {
    const char* name;
    bool loop;
    bool soundingAfterThreeLengths;
  };
  for (const Case c : {Case{"looping", true, true}, Case{"once", false, false}}) {
    source.Stop();
    source.loop = c.loop;
    source.clip(&fanfare);
    source.Play();
    source.PlayOnce(&click);
    // Three lengths of the fanfare are 3.0 s, long past the 0.1 s click, so any voice left must be
    // the looping clip.
    hw.StepSeconds(3.0 * fanfare.length());
    EXPECT_EQ(source.isPlaying(), c.soundingAfterThreeLengths) << c.name;
    for (const auto& voice : null.voices()) EXPECT_FALSE(voice.oneShot) << c.name << ": the click still sounds";
    source.Stop();
    EXPECT_FALSE(source.isPlaying()) << c.name;
    EXPECT_TRUE(null.voices().empty()) << c.name;
  }
  // Play again cuts the loop and starts it over, once.
  source.loop = true;
  source.Play();
  // Stops halfway through the third pass, so Play cuts a loop that is still sounding; a single
  // voice shows that the old one is gone.
  hw.StepSeconds(2.5);
  source.Play();
  EXPECT_EQ(null.voices().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeWrittenByContentIsClampedWhenTheSourceIsCreated) {
  // Catches the address of the field named "volume", so the test can write to it directly and
  // bypass the clamping setter. The empty overloads take the source's other fields, a clip pointer
  // and flags, which Fields also passes to the visitor.
  struct VolumeOnly {
    float* volume = nullptr;
    void operator()(const char* name, float& field) {
      if (std::string(name) == "volume") volume = &field;
    }
    void operator()(const char*, const AudioClip*&) {}
    void operator()(const char*, bool&) {}
  };
  engine::SceneObject* loaded = nullptr;
  {
    // The value 4.0 is written while the batch is open; the clamped 1.0 is expected only after the
    // block has closed it.
    engine::World::CreationBatch batch(hw.world());
    loaded = &hw.Create("Loaded");
    auto& s = loaded->Attach<AudioSource>();
    VolumeOnly visitor;
    s.Fields(visitor);
    ASSERT_NE(visitor.volume, nullptr);
    *visitor.volume = 4.0f;
  }
  EXPECT_FLOAT_EQ(loaded->Find<AudioSource>()->volume(), 1.0f);
}

TEST_F(AudioSourceTest, HidingTheObjectStopsItsSoundsAndAHiddenSourceRefusesToPlay) {
  source.clip(&fanfare);
  source.Play();
  source.PlayOnce(&click);
  speaker.active(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(null.voices().empty());

  source.Play();
  source.PlayOnce(&click);
  // Still the fanfare and click from before the object was hidden; the refused calls leave only
  // warnings.
  EXPECT_EQ(null.history().size(), 2u);
  EXPECT_TRUE(hw.log().Contains(LogLevel::Warning, "AudioSource on 'Speaker' is disabled: Play ignored"));
  EXPECT_TRUE(hw.log().Contains(LogLevel::Warning, "AudioSource on 'Speaker' is disabled: PlayOnce ignored"));

  speaker.active(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSoundsAndClosesItsChannel) {
  auto& other = hw.Create("Other").Attach<AudioSource>();
  other.clip(&hit);
  other.Play();
  source.clip(&fanfare);
  source.Play();
  source.PlayOnce(&click);
  // One channel per source, even though this one plays a clip and a one-shot at the same time.
  EXPECT_EQ(null.openChannelCount(), 2u);

  hw.world().DestroyNow(speaker);
  EXPECT_EQ(null.openChannelCount(), 1u);
  ExpectVoices(null, {{"hit", false, 1.0f}});
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioSourceTest, SourcesOutlivingTheirAudioSystemGoQuiet) {
  source.clip(&fanfare);
  source.Play();
  // From here on the fixture's null reference dangles, so the checks ask the source, the log or
  // the new system instead.
  audio.reset();
  EXPECT_FALSE(source.isPlaying());
  source.Stop();
  source.Play();
  EXPECT_TRUE(hw.log().Contains(LogLevel::Warning, "AudioSource on 'Speaker' has no audio system to play through"));

  // A new system is picked up on the next play, with a fresh channel.
  engine::AudioSystem again(hw.world());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(again.backendAs<engine::NullAudioBackend>()->openChannelCount(), 1u);
}

// Does not use the fixture, because that would create an audio system for the world.
TEST(AudioSourceWithoutSystem, PlaysNothingAndWarnsOncePerSource) {
  engine::testing::HeadlessWorld hw;
  AudioClip clip{"clip", 1.0f};
  auto& a = hw.Create("A").Attach<AudioSource>();
  auto& b = hw.Create("B").Attach<AudioSource>();
  a.clip(&clip);
  a.Play();
  a.Play();
  a.PlayOnce(&clip);
  b.PlayOnce(&clip);
  EXPECT_FALSE(a.isPlaying());
  // Play twice and PlayOnce once share a single warning, while the other source gets its own,
  // which makes two records in total.
  EXPECT_EQ(hw.log().Count(LogLevel::Warning, "AudioSource on 'A' has no audio system to play through"), 1u);
  EXPECT_EQ(hw.log().Count(LogLevel::Warning, "AudioSource on 'B' has no audio system to play through"), 1u);
  EXPECT_EQ(hw.log().records().size(), 2u);
}

}  // namespace
