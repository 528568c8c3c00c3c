// Checks of the shipped content as a whole: each enemy kind a level brings has
// been introduced by a tutorial page no later than the first level it walks in,
// and the shop's skins are complete and draw a trail a finger could have made.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "game/gestures/CursorController.h"
#include "game/level/Enemy.h"
#include "game/level/TutorialPage.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/level/LevelSet.h"
#include "game/gestures/SkinScheme.h"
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
      EXPECT_TRUE(introduced.count(kind))
          << (kind ? kind->name : std::string("?")) << " walks in level " << i + 1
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
    for (const SkinScheme* skin : Global::PlayerStatsManager::instance->availableSkins)
      skins.push_back(skin->skinName);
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
