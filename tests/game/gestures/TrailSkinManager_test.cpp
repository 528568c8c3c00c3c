// The trail wears the skin the progress store has equipped, as the level
// scene is made.

#include "game/gestures/TrailSkinManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/memory_key_value_store.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/trail_renderer.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::Color;
using engine::Vec2;

// One stored skin choice and the look the trail should have once the scene has loaded.
struct SkinCase {
  const char* name;
  const char* equipped;  // stored "CurrentSkin"; empty for a first run
  float width;
  Color start, end;  // the trail's colours afterwards
  bool ownMaterial;
  // Compared only when `ownMaterial` is true, since otherwise there is no owned material to ask.
  bool emission;
  Vec2 textureScale;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.name; }

// The same numbers as LoadWithProgress writes into the TrailRenderer's fields; keep the two in
// step. Finding them after loading shows that the skin left the scene's own colours alone.
const Color kEditorStart{0.2f, 0.3f, 0.4f, 1.0f};
const Color kEditorEnd{0.5f, 0.6f, 0.7f, 0.0f};

// Carries the parameter interface so that the TEST_P and TEST_F tests can share it; GetParam is
// for the TEST_P ones alone.
class TrailSkinTest : public gametest::GestureLevelTest, public ::testing::WithParamInterface<SkinCase> {
protected:
  void SetUp() override {
    GestureLevelTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be looked
    // for here.
    if (HasFatalFailure()) return;
    // The keyword is on in the shared material, so a trail whose own material lacks it must have
    // had it switched off.
    content.Write("materials/skins/glow.json", R"({"shader": "Trail", "keywords": ["_EMISSION"]})");
    content.Write("records/skins/ember.json", R"({"type": "SkinScheme", "fields": {"skinName": "Ember",
        "skinStartColor": [1, 0.5, 0, 1], "skinEndColor": [1, 1, 0, 0], "trailWidth": 0.07}})");
    content.Write("records/skins/light.json", R"({"type": "SkinScheme", "fields": {"skinName": "Light",
        "skinStartColor": [1, 0, 0, 1], "skinEndColor": [0, 1, 0, 1], "trailWidth": 0.06,
        "customTrailMaterial": "skins/glow"}})");
    // Same colours and material as light.json, with a name that differs only in case, so the
    // difference in glow expected below comes from the name. Its own width, 0.04 against 0.06,
    // shows which of the two was picked.
    content.Write("records/skins/lower.json", R"({"type": "SkinScheme", "fields": {"skinName": "light",
        "skinStartColor": [1, 0, 0, 1], "skinEndColor": [0, 1, 0, 1], "trailWidth": 0.04,
        "customTrailMaterial": "skins/glow"}})");
    content.Write("records/skins/ghost.json", R"({"type": "SkinScheme", "fields": {"skinName": "Ghost",
        "skinStartColor": [1, 1, 1, 1], "skinEndColor": [1, 1, 1, 1], "trailWidth": 0}})");
    w.world().SetService<engine::KeyValueStore>(&store);
  }
  // `store` belongs to this class and is destroyed before the base's world, so the world must let
  // go of the pointer first.
  void TearDown() override { w.world().SetService<engine::KeyValueStore>(nullptr); }

  // `withStore` decides whether the scene has a PlayerStatsManager; the key-value store itself is
  // registered either way.
  void LoadWithProgress(bool withStore) {
    SceneOptions options;
    options.skinnedTrail = true;
    options.fields["TrailRenderer"] = {{"startColor", {0.2, 0.3, 0.4, 1}}, {"endColor", {0.5, 0.6, 0.7, 0}}};
    if (withStore)
      options.extraObjects = nlohmann::json::array(
          {{{"name", "PlayerStatsManager"},
            {"components",
             {{{"type", "PlayerStatsManager"},
               {"fields", {{"availableSkins", {"skins/ember", "skins/light", "skins/lower", "skins/ghost"}}}}}}}}});
    LoadLevel(options);
  }
  // Needs a loaded scene, as the result of each lookup is dereferenced at once.
  engine::TrailRenderer& Trail() { return *w.world().Find("GameCursor/Trail")->Find<engine::TrailRenderer>(); }

  engine::MemoryKeyValueStore store;
};

TEST_P(TrailSkinTest, TheEquippedSkinDressesTheTrail) {
  const SkinCase& c = GetParam();
  // An empty name leaves the store without any keys, which is what a first run finds.
  if (*c.equipped) {
    store.SetInt("Stars", 0);
    // The skin is listed as owned as well as current, for example "Default,Light".
    store.SetString("OwnedSkins", std::string("Default,") + c.equipped);
    store.SetString("CurrentSkin", c.equipped);
  }
  LoadWithProgress(true);
  engine::TrailRenderer& trail = Trail();
  EXPECT_FLOAT_EQ(trail.widthMultiplier, c.width);
  EXPECT_EQ(trail.startColor, c.start);
  EXPECT_EQ(trail.endColor, c.end);
  EXPECT_EQ(trail.ownedMaterial() != nullptr, c.ownMaterial);
  EXPECT_EQ(trail.textureScale, c.textureScale);
  if (c.ownMaterial) {
    EXPECT_EQ(trail.ownedMaterial()->IsKeywordEnabled("_EMISSION"), c.emission);
    // The skin's shared material is left as content made it.
    const auto* shared = db.Find<engine::Material>("skins/glow");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    // They must be two objects, or a keyword changed for this trail would change for every user of
    // the shared material.
    EXPECT_NE(trail.ownedMaterial().get(), shared);
  }
}

// The last argument turns the case name into part of the test's name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Skins, TrailSkinTest,
    ::testing::Values(
        // The built-in default skin's 255 components are set as they are.
        SkinCase{"first_run_default", "", 0.05f, Color(255, 255, 255, 255), Color(255, 255, 255, 0), false, false,
                 Vec2(1, 1)},
        SkinCase{"colours_only", "Ember", 0.07f, Color(1, 0.5f, 0, 1), Color(1, 1, 0, 0), false, false, Vec2(1, 1)},
        SkinCase{"light_glows", "Light", 0.06f, kEditorStart, kEditorEnd, true, true, Vec2(1, 0.3f)},
        SkinCase{"lower_case_light_does_not", "light", 0.04f, kEditorStart, kEditorEnd, true, false, Vec2(1, 1)},
        SkinCase{"zero_width_hides_the_trail", "Ghost", 0.0f, Color(1, 1, 1, 1), Color(1, 1, 1, 1), false, false,
                 Vec2(1, 1)}),
    [](const ::testing::TestParamInfo<SkinCase>& tested) { return std::string(tested.param.name); });

TEST_F(TrailSkinTest, WithoutTheProgressStoreTheTrailKeepsItsLookAndAnErrorIsLogged) {
  LoadWithProgress(false);
  EXPECT_TRUE(
      w.log().Contains(engine::LogLevel::Error, "PlayerStatsManager instance is null in TrailSkinManager Awake"));
  EXPECT_EQ(Trail().startColor, kEditorStart);
  // The scene sets no width, so 1.0 is what the renderer has without a skin.
  EXPECT_FLOAT_EQ(Trail().widthMultiplier, 1.0f);
}

TEST_F(TrailSkinTest, TheCaptureLineWearsTheSkinToo) {
  store.SetInt("Stars", 0);
  store.SetString("OwnedSkins", "Default,Light");
  store.SetString("CurrentSkin", "Light");
  LoadWithProgress(true);
  std::vector<Vec2> loop;
  for (int i = 0; i <= 36; ++i) {
    // 36 steps of 11.5 degrees make 1.15 turns, so the stroke runs 54 degrees past its start and
    // overlaps itself.
    const float a = 6.2831853f * 1.15f * static_cast<float>(i) / 36.0f;
    loop.push_back(ScreenOfPlanePoint(0.4f * std::cos(a), 0.4f * std::sin(a)));
  }
  // The pointer stays down, so the capture line has to appear without a release.
  Stroke(loop, false);
  engine::SceneObject* line = w.world().Find("AnimatedCircle");
  ASSERT_NE(line, nullptr);
  const auto* lr = line->Find<engine::LineRenderer>();
  EXPECT_EQ(lr->material(), Trail().material());
  EXPECT_EQ(lr->startColor, Trail().startColor);
}

}  // namespace
