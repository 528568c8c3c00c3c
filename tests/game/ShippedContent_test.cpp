// Checks of the shipped content as a whole: each enemy kind a level brings has
// been introduced by a tutorial page no later than the first level it walks in,
// the shop's skins are complete and draw a trail a finger could have made, and
// every kind stands on a shadow and bursts in its own colour when killed.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/SkinScheme.h"
#include "game/level/Enemy.h"
#include "game/level/LevelSet.h"
#include "game/level/TutorialPage.h"
#include "game/progress/PlayerStatsManager.h"
#include "tests/game/shipped_scenes.h"

namespace {

// The kinds a level's templates are made of.
std::set<const EnemyStats*> KindsOf(gametest::ShippedGame& game, const LevelComposition& level) {
  std::set<const EnemyStats*> kinds;
  for (const engine::Template* t : level.EnemiesPrefabs) {
    engine::SceneObject* enemy = game.db.Create(game.w.world(), *t);
    if (!enemy) {
      ADD_FAILURE() << "a template of the level cannot be made";
      continue;
    }
    if (const auto* e = enemy->Find<Game::Enemy>()) kinds.insert(e->enemyStats);
    game.w.world().DestroyNow(*enemy);
  }
  return kinds;
}

TEST(ShippedContent, EveryEnemyKindHasItsTutorialPageAtOrBeforeItsFirstLevel) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(0));
  const auto sets = game.db.FindAll<LevelSet>();
  ASSERT_EQ(sets.size(), 1u);
  const auto& levels = sets.front()->levels;
  EXPECT_GE(levels.size(), 9u);

  engine::SceneObject* pages = game.w.world().Find("Canvas Tutorial/Pages");
  ASSERT_NE(pages, nullptr);
  std::set<const EnemyStats*> introduced;
  std::set<const EnemyStats*> everyKind;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelComposition& level = *levels[i];
    if (level.displayTuto > 0) {
      engine::SceneObject* page = pages->child(level.displayTuto - 1);
      ASSERT_NE(page, nullptr) << "level " << i + 1;
      const auto* marks = page->Find<TutorialPage>();
      ASSERT_NE(marks, nullptr) << "page " << level.displayTuto << " says no kind it introduces";
      introduced.insert(marks->introduces.begin(), marks->introduces.end());
    }
    for (const EnemyStats* kind : KindsOf(game, level)) {
      everyKind.insert(kind);
      EXPECT_TRUE(introduced.count(kind)) << (kind ? kind->name : std::string("?")) << " walks in level " << i + 1
                                          << " with no tutorial page at or before it";
    }
  }
  EXPECT_GE(everyKind.size(), 3u);
}

TEST(ShippedContent, TheShopOffersSkinsWithPreviewsAndPricesAndLightHasItsOwnMaterial) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.Boot());
  const auto& offered = Global::PlayerStatsManager::instance->availableSkins;
  EXPECT_GE(offered.size(), 5u);
  std::set<std::string> names;
  const SkinScheme* light = nullptr;
  for (const SkinScheme* skin : offered) {
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(names.insert(skin->skinName).second) << skin->skinName << " is offered twice";
    EXPECT_NE(skin->previewIcon, nullptr) << skin->skinName;
    EXPECT_GT(skin->price, 0) << skin->skinName;
    EXPECT_GT(skin->trailWidth, 0.0f) << skin->skinName;
    if (skin->skinName == "Light") light = skin;
  }
  ASSERT_NE(light, nullptr);
  EXPECT_NE(light->customTrailMaterial, nullptr);
}

// Skins widen the cursor's trail by their trailWidth; worn in a level, every
// one must draw a stroke a finger's width high, not a band across the screen.
TEST(ShippedContent, EverySkinDrawsATrailAFingersWidthHighOnScreen) {
  std::vector<std::string> skins;
  {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.Boot());
    for (const SkinScheme* skin : Global::PlayerStatsManager::instance->availableSkins) skins.push_back(skin->skinName);
  }
  ASSERT_FALSE(skins.empty());
  for (const std::string& name : skins) {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.Boot());
    Global::PlayerStatsManager::instance->AddOwnedSkin(name);
    Global::PlayerStatsManager::instance->SetCurrentSkin(name);
    ASSERT_TRUE(LaunchLevel(1));
    ASSERT_TRUE(game.SettleIn("Game"));
    const auto* cursor = game.w.world().FindFirst<Game::CursorController>();
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->GetCamera(), nullptr);
    const auto* trail = cursor->object().FindInChildren<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    const float planeHeight =
        2.0f * cursor->planeDistance * std::tan(glm::radians(cursor->GetCamera()->fieldOfView) / 2.0f);
    const float pixels = trail->startWidth * trail->widthMultiplier / planeHeight * 720.0f;
    EXPECT_GE(pixels, 8.0f) << name;
    EXPECT_LE(pixels, 48.0f) << name;
  }
}

}  // namespace

namespace {

// The on-screen height, in pixels of a 720-pixel window, of the head of a
// ribbon of the given look drawn on the cursor's plane.
float HeadPixels(const Game::CursorController& cursor, const engine::LineStyle& look) {
  const float planeHeight =
      2.0f * cursor.planeDistance * std::tan(glm::radians(cursor.GetCamera()->fieldOfView) / 2.0f);
  return look.WidthAt(0.0f) / planeHeight * 720.0f;
}

struct CaptureLook {
  const char* name;
  const char* stored;  // the stored current skin
  bool owned;          // whether it is owned, or a leftover the store no longer offers
};

void PrintTo(const CaptureLook& c, std::ostream* os) { *os << c.name; }

class CaptureLineLook : public ::testing::TestWithParam<CaptureLook> {};

// A circle drawn in a level leaves a capture line drawn as thin as the
// trail it came from, whatever skin (or none) dresses the trail.
TEST_P(CaptureLineLook, TheCaptureLineIsAsWideOnScreenAsTheTrail) {
  const CaptureLook& c = GetParam();
  gametest::ShippedGame game;
  if (!c.owned) game.store.SetString("CurrentSkin", c.stored);
  ASSERT_TRUE(game.Boot());
  if (c.owned) {
    Global::PlayerStatsManager::instance->AddOwnedSkin(c.stored);
    Global::PlayerStatsManager::instance->SetCurrentSkin(c.stored);
  }
  ASSERT_TRUE(LaunchLevel(1));
  ASSERT_TRUE(game.SettleIn("Game"));
  if (game.manager()->state() == Game::State::Tutorial) game.manager()->StartFromTutorial();
  game.w.StepFrames(2);
  const auto* cursor = game.w.world().FindFirst<Game::CursorController>();
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(cursor->GetCamera(), nullptr);
  const auto* trail = cursor->object().FindInChildren<engine::TrailRenderer>();
  ASSERT_NE(trail, nullptr);

  // A loop of 240 pixels across, a little past its start, one move a frame.
  const double start = game.w.world().time().unscaledTime() + 0.02;
  for (int i = 0; i <= 40; ++i) {
    const float a = 6.2831853f * 1.15f * static_cast<float>(i) / 40.0f;
    const engine::Vec2 p(640.0f + 120.0f * std::cos(a), 360.0f + 120.0f * std::sin(a));
    const auto type = i == 0 ? engine::PointerActionType::Press : engine::PointerActionType::Move;
    game.w.pointer().Add(start + i / 60.0, type, p);
  }
  game.w.StepSeconds(41.0 / 60.0 + 0.05);
  const engine::SceneObject* line = game.w.world().Find("AnimatedCircle");
  ASSERT_NE(line, nullptr) << "the loop was not read as a circle";
  const auto* lr = line->Find<engine::LineRenderer>();
  ASSERT_NE(lr, nullptr);
  const float trailPixels = HeadPixels(*cursor, *trail);
  EXPECT_GE(trailPixels, 8.0f);
  EXPECT_LE(trailPixels, 48.0f);
  EXPECT_NEAR(HeadPixels(*cursor, *lr), trailPixels, 0.01f);
  EXPECT_NEAR(lr->WidthAt(1.0f), trail->WidthAt(1.0f), 1e-6f);
  EXPECT_EQ(lr->textureScale, trail->textureScale);
}

INSTANTIATE_TEST_SUITE_P(
    Skins, CaptureLineLook,
    ::testing::Values(CaptureLook{"default_skin", "Default", true}, CaptureLook{"light_skin", "Light", true},
                      CaptureLook{"ember_skin", "Ember", true}, CaptureLook{"stored_skin_not_owned", "Gone", false}),
    [](const ::testing::TestParamInfo<CaptureLook>& tested) { return std::string(tested.param.name); });

// How close two colours' hues are: the cosine between their rgb directions.
float SameHue(engine::Color a, engine::Color b) {
  const engine::Vec3 u(a.r, a.g, a.b), v(b.r, b.g, b.b);
  return glm::dot(u, v) / (glm::length(u) * glm::length(v));
}

// Every kind a level brings stands on a soft shadow on the ground, and its
// kill bursts in its own colour.
TEST(ShippedContent, EveryEnemyKindStandsOnAShadowAndBurstsInItsOwnColour) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  std::set<std::string> seen;
  for (const LevelSet* set : game.db.FindAll<LevelSet>())
    for (const LevelComposition* level : set->levels)
      for (const engine::Template* t : level->EnemiesPrefabs) {
        if (!seen.insert(t->name()).second) continue;
        SCOPED_TRACE(t->name());
        engine::SceneObject* made =
            game.db.Create(game.w.world(), *t, engine::Vec3(0, 0, 0), engine::IdentityRotation());
        ASSERT_NE(made, nullptr);
        auto* enemy = made->Find<Game::Enemy>();
        engine::SceneObject* body = made->FindChild("Body/Shape");
        ASSERT_NE(body, nullptr);
        const engine::Color colour = body->Find<engine::MeshRenderer>()->material()->color();

        engine::SceneObject* shadow = made->FindChild("Shadow");
        ASSERT_NE(shadow, nullptr);
        auto* shade = shadow->Find<engine::MeshRenderer>();
        ASSERT_NE(shade, nullptr);
        EXPECT_LT(shade->material()->color().a, 1.0f) << "blended over the ground";
        EXPECT_LT(shadow->node().position().y, 0.05f);
        EXPECT_GT(shadow->node().worldScale().x, enemy->node().worldScale().x * 0.5f) << "wider than a speck";

        enemy->KillEnemy();
        game.w.StepFrames(2);
        const engine::SceneObject* burst = made->FindChild("Star hit");
        ASSERT_NE(burst, nullptr);
        const auto* particles = burst->Find<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        ASSERT_GT(particles->particleCount(), 0);
        for (const engine::Particle& p : particles->particles()) EXPECT_GT(SameHue(p.color, colour), 0.98f);
        game.w.world().Destroy(*made);
        game.w.StepFrames(1);
      }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
