/*
 * Drives a SoundManager, a SoundCollection and UIButtonAudio in a headless world and checks them
 * through what the null audio backend records. Played() reads the history of started clips, so a
 * sound that was cut still shows there, while Sounding() reads the voices that can be heard now;
 * most of the checks come from comparing the two. MakePlayer() and MakeClicker() build the objects
 * inside a creation batch, and frames or seconds are stepped by hand, so clip lengths and the
 * order of creation decide each result. The master volume is the state shared between tests, and a
 * guard resets it around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "game/shell/SoundCollection.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIButtonAudio.h"

namespace {

using engine::LogLevel;
using Global::Sound;
using Global::SoundManager;

// Sets one field by its content name, through the type's Fields list, as the
// content loader does.
template <class T>
struct FieldSetter {
  std::string_view name;
  T value;
  // The type test is made at compile time because Fields hands over members of many types and the
  // assignment would not compile for the others. The match is exact: a field with the right name
  // but another type is left alone without any error. The names are compared as text, not as
  // pointers.
  template <class F>
  void operator()(const char* field, F& target) {
    if constexpr (std::is_same_v<F, T>)
      if (name == field) target = value;
  }
};

// The listener's volume is static and outlives a test, so it is set to 1 on both ends: one test
// here lowers it to 0.5, and the next must not start from that.
class MasterVolumeGuard {
public:
  MasterVolumeGuard() { engine::AudioListener::volume(1.0f); }
  ~MasterVolumeGuard() { engine::AudioListener::volume(1.0f); }
};

// A world with the null audio backend and clips that exist as names and lengths.
class SoundTest : public ::testing::Test {
protected:
  // Declared first, so the volume is full before the world is built and is restored only after the
  // world is gone.
  MasterVolumeGuard master;
  // The clips stand before the world so that they are destroyed after it; the sources and players
  // in it hold pointers to them.
  engine::AudioClip victory{"victory", 2.0f};
  engine::AudioClip fanfare{"fanfare", 2.0f};
  engine::AudioClip defeat{"defeat", 2.0f};
  engine::AudioClip hit{"hit", 0.3f};
  engine::AudioClip death{"death", 0.5f};
  engine::AudioClip click{"click", 0.2f};
  engine::testing::HeadlessWorld w;
  engine::NullAudioBackend& audio = w.audioHistory();

  // The sound player's object as the editor sets it up: a channel and the player.
  SoundManager& MakePlayer(const SoundCollection* collection, const char* name = "SoundPlayer",
                           bool withChannel = true) {
    // The batch stays open until the return, so the table is already in place when it closes.
    // Tests rely on the player being set up by then: they read SoundManager::Instance straight
    // after this call, without stepping a frame.
    engine::World::CreationBatch batch(w.world());
    engine::SceneObject& o = w.Create(name);
    if (withChannel) o.Attach<engine::AudioSource>();
    auto& player = o.Attach<SoundManager>();
    // Both the text and the pointer type must match the player's field. If either differed, the
    // setter would change nothing and the player would be left without a table.
    FieldSetter<const SoundCollection*> set{"_soundCollection", collection};
    player.Fields(set);
    return player;
  }

  UIButtonAudio& MakeClicker(const char* name = "ButtonAudio") {
    engine::World::CreationBatch batch(w.world());
    auto& clicker = w.Create(name).Attach<UIButtonAudio>();
    clicker.clickSound = &click;
    return clicker;
  }

  // Lists the clips heard at this moment, with one-shots marked, so that a click can be told from
  // a sound on the player's own channel.
  std::vector<std::string> Sounding() const {
    std::vector<std::string> out;
    for (const auto& v : audio.voices()) out.push_back(v.clip + (v.oneShot ? " (one-shot)" : ""));
    return out;
  }
  // Lists every clip started since the last ClearHistory(), in order, whether it ended, was cut or
  // is still playing.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& p : audio.history()) out.push_back(p.clip);
    return out;
  }
};

// The order of the list decides, not the order in which the entries were defined: in the third
// case secondWinEntry stands before winEntry, so fanfare is expected. Each case checks the table's
// lookup first and then the same choice through the player.
TEST_F(SoundTest, PlaySoundPlaysTheClipOfTheFirstEntryOfTheKind) {
  const SoundAsset winEntry{Sound::END_LEVEL_VICTORY, &victory};
  const SoundAsset secondWinEntry{Sound::END_LEVEL_VICTORY, &fanfare};
  const SoundAsset loseEntry{Sound::END_LEVEL_DEFEAT, &defeat};
  const SoundAsset clickEntry{Sound::BUTTON_CLICK, &click};
  const struct {
    const char* name;
    std::vector<const SoundAsset*> entries;
    const engine::AudioClip* expected;
  } cases[] = {
      {"one entry of the kind", {&winEntry}, &victory},
      {"two entries of the kind: the first wins", {&winEntry, &secondWinEntry}, &victory},
      {"after entries of other kinds", {&clickEntry, &loseEntry, &secondWinEntry, &winEntry}, &fanfare},
      {"no entry of the kind", {&loseEntry, &clickEntry}, nullptr},
      {"an empty slot is passed over", {nullptr, &winEntry}, &victory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundCollection collection;
    collection.soundClips = c.entries;
    EXPECT_EQ(collection.GetSoundClip(Sound::END_LEVEL_VICTORY), c.expected);

    // Without this the single record expected below would be counted together with those of
    // earlier cases.
    audio.ClearHistory();
    SoundManager& player = MakePlayer(&collection);
    player.PlaySound(Sound::END_LEVEL_VICTORY);
    if (c.expected) {
      ASSERT_EQ(audio.history().size(), 1u);
      EXPECT_EQ(audio.history()[0].clip, c.expected->name());
      EXPECT_FALSE(audio.history()[0].oneShot) << "the player's channel, not a one-shot";
    } else {
      EXPECT_TRUE(audio.history().empty());
    }
    // The player has to go within its own round. It points to this round's collection, and while
    // it lives it remains the one instance, so the next MakePlayer() would only add a surplus
    // copy.
    w.world().DestroyNow(player.object());
  }
}

TEST_F(SoundTest, OneChannelANewSoundCutsTheOnePlaying) {
  const SoundAsset winEntry{Sound::END_LEVEL_VICTORY, &victory};
  SoundCollection collection;
  collection.soundClips = {&winEntry};
  SoundManager& player = MakePlayer(&collection);

  player.PlaySound(Sound::END_LEVEL_VICTORY);
  // The victory clip lasts 2 seconds, so after half a second it is still sounding and the hit
  // really has something to cut.
  w.StepSeconds(0.5);
  EXPECT_EQ(Sounding(), std::vector<std::string>{"victory"});
  player.PlaySoundAsset(&hit);
  EXPECT_EQ(Sounding(), std::vector<std::string>{"hit"}) << "the hit stopped the victory sound";

  // Several enemies hit in one frame: only the last one is heard.
  player.PlaySoundAsset(&hit);
  player.PlaySoundAsset(&death);
  EXPECT_EQ(Sounding(), std::vector<std::string>{"death"});

  const engine::AudioSource* channel = player.object().Find<engine::AudioSource>();
  // One second is longer than the 0.5 seconds of the death clip, so the channel falls silent by
  // itself here and not because another sound cut it.
  w.StepSeconds(1.0);
  EXPECT_TRUE(Sounding().empty());
  EXPECT_EQ(channel->clip(), &death) << "the channel keeps its clip after playing";
  // Four starts are recorded although just one voice was ever heard at a time, and the loop below
  // shows that they all used the same channel.
  EXPECT_EQ(Played(), (std::vector<std::string>{"victory", "hit", "hit", "death"}));
  for (const auto& p : audio.history()) EXPECT_EQ(p.channel, audio.history()[0].channel) << p.clip;
}

TEST_F(SoundTest, AKindWithoutAnEntryOrAnEmptyClipSilencesTheChannel) {
  const SoundAsset winEntry{Sound::END_LEVEL_VICTORY, &victory};
  SoundCollection collection;
  collection.soundClips = {&winEntry};
  SoundManager& player = MakePlayer(&collection);
  const engine::AudioSource* channel = player.object().Find<engine::AudioSource>();

  player.PlaySound(Sound::END_LEVEL_VICTORY);
  // The table has no entry for this kind, so the lookup gives null. That null still reaches the
  // channel: it stops the victory sound and replaces its clip, instead of leaving things as they
  // were.
  player.PlaySound(Sound::END_LEVEL_DEFEAT);
  EXPECT_TRUE(Sounding().empty());
  EXPECT_EQ(channel->clip(), nullptr) << "the channel was given no clip";

  player.PlaySound(Sound::END_LEVEL_VICTORY);
  player.PlaySoundAsset(nullptr);
  EXPECT_TRUE(Sounding().empty());
  // Only the two victory calls left a record; a null clip stops the channel but does not count as
  // a sound played.
  EXPECT_EQ(Played(), (std::vector<std::string>{"victory", "victory"}));
  // A kind without an entry is an ordinary case, unlike a missing table, so nothing above Info may
  // be logged.
  for (const auto& record : w.log().records()) EXPECT_EQ(record.level, LogLevel::Info) << record.message;
}

TEST_F(SoundTest, ThePlayerIsOneInstanceKeptAcrossScenes) {
  SoundCollection collection;
  SoundManager& first = MakePlayer(&collection);
  EXPECT_EQ(SoundManager::Instance.get(), &first);
  EXPECT_EQ(first.object().scene(), &w.world().persistentScene());

  // A later scene brings its own copy.
  MakePlayer(&collection, "LaterScenePlayer");
  // The first player stays the instance even before the copy has been removed, so a caller in that
  // same frame still reaches the right one. The copy's object is gone after the next frame.
  EXPECT_EQ(SoundManager::Instance.get(), &first);
  w.StepFrames(1);
  EXPECT_EQ(w.world().Find("LaterScenePlayer"), nullptr);
  EXPECT_EQ(w.world().FindAll<SoundManager>(true).size(), 1u);

  // Once the player's object is gone, the next one takes its place.
  w.world().DestroyNow(first.object());
  // The instance must read as empty once its object is destroyed; otherwise the next player would
  // take itself for a copy.
  EXPECT_FALSE(SoundManager::Instance);
  SoundManager& next = MakePlayer(&collection, "NextPlayer");
  EXPECT_EQ(SoundManager::Instance.get(), &next);
}

TEST_F(SoundTest, MissingReferencesAreReportedAndNothingPlays) {
  SoundManager& noTable = MakePlayer(nullptr);
  noTable.PlaySound(Sound::END_LEVEL_DEFEAT);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "SoundManager: no SoundCollection, END_LEVEL_DEFEAT is not played"));
  noTable.PlaySoundAsset(&hit);
  EXPECT_EQ(Played(), std::vector<std::string>{"hit"}) << "clips handed over need no table";
  // Removed before the next player is made, so that the one without a channel is not just a copy
  // of a living instance.
  w.world().DestroyNow(noTable.object());

  SoundCollection collection;
  SoundManager& noChannel = MakePlayer(&collection, "Mute", false);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "SoundManager: no AudioSource on its object, no sound will play"));
  noChannel.PlaySoundAsset(&hit);
  // The history was not cleared, so this one hit is the earlier player's, and the call above added
  // nothing.
  EXPECT_EQ(Played(), std::vector<std::string>{"hit"});
}

TEST_F(SoundTest, ButtonClicksAreOneShotsThatOverlapAndNeverCutThePlayer) {
  SoundCollection collection;
  SoundManager& player = MakePlayer(&collection);
  engine::Button* shown = nullptr;
  engine::Button* hidden = nullptr;
  {
    engine::World::CreationBatch batch(w.world());
    shown = &w.Create("Play").Attach<engine::Button>();
    engine::SceneObject& panel = w.Create("ShopPanel");
    hidden = &w.Create("Buy", &panel).Attach<engine::Button>();
    panel.active(false);
  }
  UIButtonAudio& clicker = MakeClicker();
  // The clicker adds its listeners during this frame, to the buttons that exist by then, including
  // the one under the inactive panel. The button created next comes too late for that.
  w.StepFrames(1);
  engine::Button& late = w.Create("MadeLater").Attach<engine::Button>();

  player.PlaySoundAsset(&victory);
  shown->Press();
  // Two frames are much shorter than the 0.2 seconds of a click, so the first one is still
  // sounding at the second press.
  w.StepFrames(2);
  shown->Press();
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"victory", "click (one-shot)", "click (one-shot)"}))
      << "two quick clicks overlap, and the victory sound goes on";

  // The hidden button got its listener at the start and clicks once shown.
  audio.ClearHistory();
  hidden->object().node().parent()->object().active(true);
  ASSERT_TRUE(hidden->Press());
  EXPECT_EQ(Played(), std::vector<std::string>{"click"});

  audio.ClearHistory();
  EXPECT_TRUE(late.Press());
  EXPECT_TRUE(audio.history().empty()) << "a button made after the start has no click";

  // MakeClicker() attaches no AudioSource itself, yet the component must have one once it has
  // started.
  ASSERT_TRUE(clicker.audioSource);
  EXPECT_EQ(clicker.audioSource->object().name(), "ButtonAudio") << "its channel is on its own object";
}

// Unlike the sound player, button audio is not limited to one instance: both components listen to
// the same button, so one press starts two clicks.
TEST_F(SoundTest, EachButtonAudioAddsItsOwnClick) {
  engine::Button* button = nullptr;
  {
    engine::World::CreationBatch batch(w.world());
    button = &w.Create("Play").Attach<engine::Button>();
  }
  MakeClicker("ButtonAudio");
  MakeClicker("ButtonAudioOfAnotherPanel");
  w.StepFrames(1);
  button->Press();
  EXPECT_EQ(Played(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(SoundTest, APointerClickOnAButtonClicksAtTheMasterVolume) {
  engine::PointerRouter& events = w.ui();
  {
    engine::World::CreationBatch batch(w.world());
    engine::SceneObject& canvas = w.Create("Canvas");
    canvas.Attach<engine::RectNode>();
    auto& c = canvas.Attach<engine::Canvas>();
    // A fixed scale of 1 makes canvas units equal to pixels. With anchors and pivot at zero, the
    // button then covers x from 100 to 300 and y from 100 to 200, so (150, 150) hits it and (700,
    // 400) does not.
    c.scaling = engine::CanvasScaling::FixedPixels;
    c.constantScaleFactor = 1.0f;
    engine::SceneObject& box = w.Create("Play", &canvas);
    auto& rect = box.Attach<engine::RectNode>();
    rect.anchors({engine::Vec2(0.0f), engine::Vec2(0.0f)});
    rect.pivot(engine::Vec2(0.0f));
    rect.sizeOffset(engine::Vec2(200.0f, 100.0f));
    rect.anchoredPosition(engine::Vec2(100.0f, 100.0f));
    box.Attach<engine::Image>();
    box.Attach<engine::Button>();
  }
  MakeClicker();
  w.StepFrames(1);
  engine::AudioListener::volume(0.5f);

  events.HandlePointer(engine::PointerKind::Press, {150.0f, 150.0f});
  events.HandlePointer(engine::PointerKind::Release, {150.0f, 150.0f});
  ASSERT_EQ(Played(), std::vector<std::string>{"click"});
  EXPECT_TRUE(audio.history()[0].oneShot);
  EXPECT_FLOAT_EQ(audio.history()[0].volume, 0.5f);

  events.HandlePointer(engine::PointerKind::Press, {150.0f, 150.0f});
  events.HandlePointer(engine::PointerKind::Release, {700.0f, 400.0f});
  // The history still holds the first click, so a size of 1 means that the second press added
  // none.
  EXPECT_EQ(audio.history().size(), 1u) << "a press released elsewhere is no click";
}

}  // namespace
