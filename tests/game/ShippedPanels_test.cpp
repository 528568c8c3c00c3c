// What the shipped level scene shows around play: the score with the next
// star's threshold, and the results panel's details and its way onwards.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/level/ScoreBoard.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/level/LevelComposition.h"
#include "tests/game/shipped_scenes.h"

namespace {

std::string TextAt(gametest::ShippedGame& game, const char* path) {
  engine::SceneObject* object = game.w.world().Find(path);
  const engine::Text* text = object ? object->Find<engine::Text>() : nullptr;
  return text ? text->text : "<no text at " + std::string(path) + ">";
}

TEST(ScoreBoard, SaysWhatTheNextStarAsksFor) {
  LevelComposition level;
  level.scoreForStar1 = 50;
  level.scoreForStar2 = 120;
  level.scoreForStar3 = 200;
  const struct {
    int score;
    const char* said;
  } cases[] = {{0, "Next star: 50 (1 of 3)"}, {49, "Next star: 50 (1 of 3)"}, {50, "Next star: 120 (2 of 3)"},
               {199, "Next star: 200 (3 of 3)"}, {200, "All three stars!"}, {900, "All three stars!"}};
  for (const auto& c : cases) EXPECT_EQ(Game::ScoreBoard::GoalText(c.score, &level), c.said) << c.score;
  EXPECT_EQ(Game::ScoreBoard::GoalText(10, nullptr), "");
  EXPECT_EQ(Game::ScoreBoard::TimeText(90.0f), "1:30");
  EXPECT_EQ(Game::ScoreBoard::TimeText(8.2f), "0:09");
  EXPECT_EQ(Game::ScoreBoard::TimeText(-0.01f), "0:00");
}

TEST(ShippedLevel, TheScoreAndTheNextStarShowDuringPlay) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  const LevelComposition& level = *Global::PlayerStatsManager::instance->currentLevelToPlay;
  game.manager()->score = level.scoreForStar1;
  game.w.StepFrames(2);
  EXPECT_EQ(TextAt(game, "Canvas Play/Score Panel/Score"), "Score: " + std::to_string(level.scoreForStar1));
  EXPECT_EQ(TextAt(game, "Canvas Play/Score Panel/Goal"),
            "Next star: " + std::to_string(level.scoreForStar2) + " (2 of 3)");
  EXPECT_EQ(TextAt(game, "Canvas Play/Time Label"), "Time");
}

TEST(ShippedResults, ShowTheLevelItsThresholdsTheBestScoreAndTheWayToTheNextLevel) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  const LevelComposition& level = *Global::PlayerStatsManager::instance->currentLevelToPlay;
  game.manager()->score = level.scoreForStar2;
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  ASSERT_EQ(game.manager()->state(), Game::State::GameOver);

  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Level"), "Level 2");
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Star 1 Threshold"), std::to_string(level.scoreForStar1));
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Star 3 Threshold"), std::to_string(level.scoreForStar3));
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Best"), "Best: " + std::to_string(level.scoreForStar2));
  engine::SceneObject* next = game.w.world().Find("Canvas GameOver/Next");
  ASSERT_NE(next, nullptr);
  game.Tap(*next->Find<engine::Button>());
  ASSERT_TRUE(game.SettleIn("Game"));
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetCurrentLevelIndex(), 2);
}

TEST(ShippedResults, NoNextLevelWithoutAStar) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  ASSERT_EQ(game.manager()->state(), Game::State::GameOver);
  EXPECT_EQ(game.w.world().Find("Canvas GameOver/Next"), nullptr);  // hidden: not found among active objects
}

}  // namespace
