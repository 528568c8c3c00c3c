/*
 * Loads well-formed content from a temporary folder and checks what the database then hands out:
 * values, links between records, templates and assets, and lookups by name. A test writes its
 * files into the fixture's folder before calling `Load`, since a database loads only once. It then
 * queries by type and name and compares pointers as well as values, because records and assets are
 * shared objects. Assets can also be fetched after loading, which shows when their files are read
 * and what a failure does.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/epsilon.hpp>

#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/core/log_sinks.h"
#include "engine/testing/temp_dir.h"
#include "test_types.h"

namespace {

using contenttest::Clip;
using contenttest::Level;
using contenttest::LevelList;
using contenttest::Pattern;
using contenttest::Sample;
using contenttest::SoundKind;
using contenttest::Stats;

class Records : public ::testing::Test {
protected:
  // The members are built before this body runs, so `db` is given a registry that is still empty.
  // What counts is that the types arrive before `Load`.
  Records() { contenttest::RegisterTestTypes(registry); }

  // A failed assertion leaves just this helper, not the calling test, which goes on with its next
  // line.
  void Load() { ASSERT_TRUE(db.Load(content.path())) << db.error().Text(); }

  engine::testing::TempDir content{"content"};
  engine::Registry registry;
  engine::ContentDatabase db{registry};
};

// Sharing is proved by pointer equality: whoever names the same target holds the same address, and
// `Find` returns that address too.
TEST_F(Records, ReferencesBetweenRecordsAndTemplatesAreSharedNotCopied) {
  content.Write("records/enemies/blob.json",
                R"({"type": "Stats", "fields": {"scoreValue": 10, "size": 0.5, "speed": 1.5, "health": 2}})");
  content.Write("records/levels/one.json", R"({"type": "Level", "fields": {"TimeBeforeEnd": 90,
      "EnemiesPrefabs": ["enemies/blob", "enemies/fast", "enemies/blob"], "displayTuto": 2}})");
  content.Write("records/levels/two.json", R"({"type": "Level", "fields": {}})");
  // The set is read before the levels it names (alphabetical order): references may point any way.
  content.Write("records/a_set.json", R"({"type": "LevelList", "fields": {"levels": ["levels/one", "levels/two"]}})");
  // A record and a template may both be called `enemies/blob`: the type of the field that holds
  // the name decides which is looked up.
  content.Write("templates/enemies/blob.json",
                R"({"name": "Blob", "components": [{"type": "Walker", "fields": {"enemyStats": "enemies/blob"}}]})");
  content.Write("templates/enemies/fast.json",
                R"({"name": "Fast", "components": [{"type": "Walker", "fields": {"enemyStats": "enemies/blob"}}]})");
  Load();

  const Stats* blob = db.Find<Stats>("enemies/blob");
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->scoreValue, 10);
  EXPECT_FLOAT_EQ(blob->size, 0.5f);
  EXPECT_FLOAT_EQ(blob->speed, 1.5f);
  EXPECT_EQ(blob->health, 2);
  EXPECT_EQ(blob->name, "");  // left at its default

  const LevelList* set = db.Find<LevelList>("a_set");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->levels.size(), 2u);
  EXPECT_EQ(set->levels[0], db.Find<Level>("levels/one"));
  EXPECT_EQ(set->levels[1], db.Find<Level>("levels/two"));

  const Level* one = set->levels[0];
  EXPECT_FLOAT_EQ(one->TimeBeforeEnd, 90.0f);
  EXPECT_EQ(one->displayTuto, 2);
  ASSERT_EQ(one->EnemiesPrefabs.size(), 3u);
  EXPECT_EQ(one->EnemiesPrefabs[0], db.FindTemplate("enemies/blob"));
  EXPECT_EQ(one->EnemiesPrefabs[1], db.Find<engine::Template>("enemies/fast"));
  EXPECT_EQ(one->EnemiesPrefabs[2], one->EnemiesPrefabs[0]);
  EXPECT_EQ(one->EnemiesPrefabs[0]->name(), "enemies/blob");
  EXPECT_EQ(one->EnemiesPrefabs[0]->file(), "templates/enemies/blob.json");

  const Level* two = set->levels[1];
  // The file gives no fields, so 30 is the default of the test type.
  EXPECT_FLOAT_EQ(two->TimeBeforeEnd, 30.0f);
  EXPECT_TRUE(two->EnemiesPrefabs.empty());

  EXPECT_EQ(db.NameOf(one), "levels/one");
  EXPECT_EQ(db.FindAll<Level>(), (std::vector<const Level*>{one, two}));
}

// A name counts only together with the type asked for: `enemies/blob` exists as a `Stats`, so
// asking for a `Level` or a template of that name finds nothing. A miss gives null, not an error.
TEST_F(Records, MissingNamesAndOtherTypesGiveNone) {
  content.Write("records/enemies/blob.json", R"({"type": "Stats"})");
  content.Write("templates/t.json", R"({"name": "T"})");
  Load();
  EXPECT_NE(db.Find<Stats>("enemies/blob"), nullptr);
  EXPECT_EQ(db.Find<Stats>("enemies/ghost"), nullptr);
  EXPECT_EQ(db.Find<Level>("enemies/blob"), nullptr);
  EXPECT_EQ(db.Find<Stats>("t"), nullptr);
  EXPECT_EQ(db.FindTemplate("enemies/blob"), nullptr);
  EXPECT_EQ(db.Find<Clip>("nothing"), nullptr);
  EXPECT_EQ(db.NameOf(nullptr), "");
  EXPECT_FALSE(db.HasScene("Game"));
}

TEST_F(Records, EveryValueTypeIsRead) {
  content.Write("audio/click.wav", "click!");
  content.Write("records/enemies/blob.json", R"({"type": "Stats"})");
  // `monsters` holds plain strings, so `fast` needs no file; `clip` and `stats` are references and
  // need the two files written above.
  content.Write("records/sample.json", R"({"type": "Sample", "fields": {
      "flag": true, "count": -7, "precise": 0.125, "at2": [1, 2], "at3": [1.5, -2, 3],
      "tint": [0.5, 0.25, 1], "turn": [0, 90, 0], "pattern": "Cut", "sound": "INVALID",
      "switches": [true, false, true], "patterns": ["Circle", "Tap"],
      "data": {"level": 3, "monsters": ["blob", "fast"], "duration": 45, "stars": [10, 20, 30], "note": "n"},
      "history": [{"level": 1}, {"level": 2, "note": "second"}],
      "clip": "click", "stats": "enemies/blob"}})");
  Load();
  const Sample* s = db.Find<Sample>("sample");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->count, -7);
  EXPECT_DOUBLE_EQ(s->precise, 0.125);
  EXPECT_EQ(s->at2, engine::Vec2(1, 2));
  EXPECT_EQ(s->at3, engine::Vec3(1.5f, -2, 3));
  EXPECT_EQ(s->tint, engine::Color(0.5f, 0.25f, 1, 1));
  // `turn` is written in degrees about the axes, and 90 about y takes forward to right. The
  // tolerance absorbs rounding in the trigonometry.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(s->turn * engine::kForward, engine::kRight, 1e-5f)));
  EXPECT_EQ(s->pattern, Pattern::Cut);
  EXPECT_EQ(s->sound, SoundKind::INVALID);
  // `std::vector<bool>` has no real `bool` elements to refer to, so code that fills list elements
  // by reference can't treat it like other vectors.
  EXPECT_EQ(s->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(s->patterns, (std::vector<Pattern>{Pattern::Circle, Pattern::Tap}));
  EXPECT_EQ(s->data.level, 3);
  EXPECT_EQ(s->data.monsters, (std::vector<std::string>{"blob", "fast"}));
  EXPECT_FLOAT_EQ(s->data.duration, 45.0f);
  EXPECT_EQ(s->data.stars, (std::vector<int>{10, 20, 30}));
  ASSERT_EQ(s->history.size(), 2u);
  EXPECT_EQ(s->history[1].level, 2);
  EXPECT_EQ(s->history[1].note, "second");
  ASSERT_NE(s->clip, nullptr);
  EXPECT_EQ(s->clip->text, "click!");
  EXPECT_EQ(s->stats, db.Find<Stats>("enemies/blob"));
}

struct ColourCase {
  const char* json;
  engine::Color expected;
};

// Hex digits may be in either case and are divided by 255: `80` is 128, giving about 0.502. Six
// digits leave alpha at 1, eight set it.
TEST_F(Records, ColoursAreReadInEveryForm) {
  const std::vector<ColourCase> cases = {
      {R"([0.5, 0.25, 1])", {0.5f, 0.25f, 1.0f, 1.0f}},
      {R"([0.5, 0.25, 1, 0])", {0.5f, 0.25f, 1.0f, 0.0f}},
      {R"([255, 255, 255, 255])", {255.0f, 255.0f, 255.0f, 255.0f}},  // larger than 1 is allowed
      {R"("#FF8000")", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {R"("#ff800080")", {1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}},
      {R"("#000000")", {0.0f, 0.0f, 0.0f, 1.0f}},
  };
  // One file per form, `c0` to `c5`, all written before the single `Load`.
  for (std::size_t i = 0; i < cases.size(); ++i)
    content.Write("records/c" + std::to_string(i) + ".json",
                  std::string(R"({"type": "Sample", "fields": {"tint": )") + cases[i].json + "}}");
  Load();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Sample* s = db.Find<Sample>("c" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(s->tint, cases[i].expected, 1e-6f))) << cases[i].json;
  }
}

TEST_F(Records, AnAssetIsLoadedOnceAndSharedAndFoundByName) {
  content.Write("audio/sfx/hit.wav", "hit");
  content.Write("audio/music.wav", "la la");
  content.Write("records/a.json", R"({"type": "Sample", "fields": {"clip": "sfx/hit"}})");
  content.Write("records/b.json", R"({"type": "Sample", "fields": {"clip": "sfx/hit.wav"}})");
  Load();
  // Record `a` names the clip without its extension and `b` with it; both must lead to the same
  // object.
  const Clip* a = db.Find<Sample>("a")->clip;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, db.Find<Sample>("b")->clip);
  EXPECT_EQ(db.Find<Clip>("sfx/hit"), a);
  // Assets no content names load when first asked for.
  const Clip* music = db.Find<Clip>("music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->text, "la la");
  EXPECT_EQ(db.Find<Clip>("music.wav"), music);
  // That file exists, so null shows that a name can't lead out of the asset folder.
  EXPECT_EQ(db.Find<Clip>("../records/a.json"), nullptr);
}

// Every instance of a template asks for its assets by name again: once loaded,
// a name is answered without the folder, so it holds after the file has gone;
// a name that failed is tried afresh.
TEST_F(Records, ALoadedAssetIsAnsweredByNameWithoutItsFileAndAFailedOneIsTriedAgain) {
  content.Write("audio/sfx/hit.wav", "hit");
  content.Write("audio/bad.wav", "broken");
  content.Write("audio/later.wav", "later");
  Load();
  // This first request is what loads the clip, so it has to come before the file is removed.
  const Clip* byStem = db.Find<Clip>("sfx/hit");
  ASSERT_NE(byStem, nullptr);
  // The failure isn't remembered: the file is mended below, and the same name then succeeds.
  EXPECT_EQ(db.Find<Clip>("bad"), nullptr);
  std::filesystem::remove(content.path() / "audio/sfx/hit.wav");
  std::filesystem::remove(content.path() / "audio/later.wav");
  content.Write("audio/bad.wav", "mended");

  EXPECT_EQ(db.Find<Clip>("sfx/hit"), byStem);
  // Never asked for while it was there.
  EXPECT_EQ(db.Find<Clip>("later"), nullptr);
  const Clip* mended = db.Find<Clip>("bad");
  ASSERT_NE(mended, nullptr);
  EXPECT_EQ(mended->text, "mended");
  EXPECT_EQ(db.Find<Clip>("../audio/sfx/hit"), nullptr);
}

TEST_F(Records, AnAssetThatFailsWhenAskedForLogsWhy) {
  content.Write("audio/bad.wav", "broken");
  Load();
  // Starts after `Load`, so it sees only what the lookups log. No content file asked for the clip,
  // so the message has no file or position, unlike the same failure during `Load`.
  engine::LogCapture log;
  EXPECT_EQ(db.Find<Clip>("bad"), nullptr);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"Clip \"bad\" couldn't be loaded: not a clip"});
  log.Clear();
  // An absent file is an ordinary miss and logs nothing, unlike a file that is there but can't be
  // read as a clip.
  EXPECT_EQ(db.Find<Clip>("absent"), nullptr);
  EXPECT_TRUE(log.messages().empty());
}

// `notes.txt` isn't JSON and would stop the load if it were read as a record. The second `Load` is
// refused but leaves the first content in place.
TEST_F(Records, OtherFilesAndASecondLoadAreIgnoredOrRefused) {
  content.Write("records/notes.txt", "not content");
  content.Write("records/enemies/blob.json", R"({"type": "Stats"})");
  Load();
  engine::LogCapture log;
  EXPECT_FALSE(db.Load(content.path()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "content is already loaded"));
  EXPECT_NE(db.Find<Stats>("enemies/blob"), nullptr);
}

}  // namespace
