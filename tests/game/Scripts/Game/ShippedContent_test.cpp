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
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/Scripts/Game/CursorController.h"
#include "game/Scripts/Game/Enemy.h"
#include "game/Scripts/Game/TutorialPage.h"
#include "game/Scripts/Global/PlayerStatsManager.h"
#include "game/Scripts/Scriptables/LevelSet.h"
#include "game/Scripts/Scriptables/SkinScheme.h"
#include "shipped_game.h"

namespace {

// The kinds a level's templates are made of.
std::set<const EnemyStats*> KindsOf(gametest::ShippedGame& game, const LevelComposition& level) {
  // Reads the kinds off real instances: each template is made in the running world, its stats
  // pointer is taken, and the object is destroyed at once so that probe enemies do not pile up in
  // the level. Kinds are compared by pointer, so templates sharing one stats record count as one
  // kind.
  std::set<const EnemyStats*> kinds;
  for (const engine::Template* t : level.EnemiesPrefabs) {
    engine::SceneObject* enemy = game.db.Create(game.w.world(), *t);
    if (!enemy) {
      ADD_FAILURE() << "a template of the level cannot be made";
      continue;
    }
    // An enemy with no stats puts a null into the set, which the caller prints as "?" when no page
    // introduces it.
    if (const auto* e = enemy->Find<Game::Enemy>()) kinds.insert(e->enemyStats);
    game.w.world().DestroyImmediate(*enemy);
  }
  return kinds;
}

TEST(ShippedContent, EveryEnemyKindHasItsTutorialPageAtOrBeforeItsFirstLevel) {
  gametest::ShippedGame game;
  // Level 0 opens on a tutorial page, so the pages are active, and Find looks among active objects
  // only.
  ASSERT_TRUE(game.BootLevel(0));
  const auto sets = game.db.FindAll<LevelSet>();
  ASSERT_EQ(sets.size(), 1u);
  const auto& levels = sets.front()->levels;
  EXPECT_GE(levels.size(), 9u);

  engine::SceneObject* pages = game.w.world().Find("Canvas Tutorial/Pages");
  ASSERT_NE(pages, nullptr);
  // Carried over from level to level and never cleared, so a page shown at level 2 still covers
  // its kinds at level 5.
  std::set<const EnemyStats*> introduced;
  std::set<const EnemyStats*> everyKind;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelComposition& level = *levels[i];
    // Page numbers count from 1 and 0 means no page, so displayTuto 3 is child 2. The page's kinds
    // are added before the level's own are checked, because a page may introduce a kind in the
    // very level it first walks in.
    if (level.displayTuto > 0) {
      engine::SceneObject* page = pages->GetChild(level.displayTuto - 1);
      ASSERT_NE(page, nullptr) << "level " << i + 1;
      const auto* marks = page->Find<TutorialPage>();
      ASSERT_NE(marks, nullptr) << "page " << level.displayTuto << " says no kind it introduces";
      introduced.insert(marks->introduces.begin(), marks->introduces.end());
    }
    for (const EnemyStats* kind : KindsOf(game, level)) {
      everyKind.insert(kind);
      EXPECT_TRUE(introduced.count(kind))
          << (kind ? kind->name : std::string("?")) << " walks in level " << i + 1
          << " with no tutorial page at or before it";
    }
  }
  // Keeps the loop above from passing on levels that bring hardly any enemies.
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
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows.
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
  // Names are copied out as strings because the skins belong to a game that ends with the inner
  // block, before the next one starts.
  std::vector<std::string> skins;
  {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.Boot());
    for (const SkinScheme* skin : Global::PlayerStatsManager::instance->availableSkins)
      skins.push_back(skin->skinName);
  }
  ASSERT_FALSE(skins.empty());
  for (const std::string& name : skins) {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.Boot());
    // The skin is equipped in the menu, before the level loads, because the trail takes its look
    // while the level scene is being made.
    Global::PlayerStatsManager::instance->AddOwnedSkin(name);
    Global::PlayerStatsManager::instance->SetCurrentSkin(name);
    ASSERT_TRUE(LaunchLevel(1));
    ASSERT_TRUE(game.SettleIn("Game"));
    const auto* cursor = game.w.world().FindObjectOfType<Game::CursorController>();
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->GetCamera(), nullptr);
    const auto* trail = cursor->object().FindInChildren<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // The height the camera sees at the cursor's distance. At distance 10 with a 50 degree view it
    // is 2 * 10 * tan(25°), about 9.33 units, so a trail 0.2 wide covers 0.2 / 9.33 * 720, about
    // 15 pixels of a 720 pixel screen.
    const float planeHeight =
        2.0f * cursor->planeDistance * std::tan(glm::radians(cursor->GetCamera()->fieldOfView) / 2.0f);
    const float pixels = trail->startWidth * trail->widthMultiplier / planeHeight * 720.0f;
    EXPECT_GE(pixels, 8.0f) << name;
    EXPECT_LE(pixels, 48.0f) << name;
  }
}

}  // namespace

namespace {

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
        engine::SceneObject* made = game.db.Create(game.w.world(), *t, engine::Vec3(0, 0, 0), engine::IdentityRotation());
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
