// Checks of the shipped levels as a whole: each enemy kind a level brings has
// been introduced by a tutorial page no later than the first level it walks in.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/Scripts/Game/Enemy.h"
#include "game/Scripts/Game/TutorialPage.h"
#include "game/Scripts/Global/PlayerStatsManager.h"
#include "game/Scripts/Scriptables/LevelSet.h"
#include "game/Scripts/Scriptables/SkinScheme.h"
#include "shipped_game.h"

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
    game.w.world().DestroyImmediate(*enemy);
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

}  // namespace
