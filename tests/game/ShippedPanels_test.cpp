// What the shipped level scene shows around play: the score with the next
// star's threshold, and the results panel's details and its way onwards.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/level/LevelComposition.h"
#include "game/level/ScoreBoard.h"
#include "game/progress/PlayerStatsManager.h"
#include "tests/game/shipped_scenes.h"

namespace {

// A missing object or a missing Text yields a message naming the path, so a failed comparison says
// which path was wrong instead of crashing on a null pointer.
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
  // Scores on both sides of a threshold pin the comparison as inclusive: 49 still asks for 50,
  // while 50 itself already counts as the first star and asks for 120. From 200 on there is no
  // further star to name.
  const struct {
    int score;
    const char* said;
  } cases[] = {{0, "Next star: 50 (1 of 3)"},    {49, "Next star: 50 (1 of 3)"}, {50, "Next star: 120 (2 of 3)"},
               {199, "Next star: 200 (3 of 3)"}, {200, "All three stars!"},      {900, "All three stars!"}};
  for (const auto& c : cases) EXPECT_EQ(Game::ScoreBoard::GoalText(c.score, &level), c.said) << c.score;
  // Without a level there are no thresholds, and the goal line is then empty.
  EXPECT_EQ(Game::ScoreBoard::GoalText(10, nullptr), "");
  EXPECT_EQ(Game::ScoreBoard::TimeText(90.0f), "1:30");
  // A started second counts as a whole one, so 8.2 reads 0:09. A timer slightly below zero reads
  // 0:00, without a minus sign.
  EXPECT_EQ(Game::ScoreBoard::TimeText(8.2f), "0:09");
  EXPECT_EQ(Game::ScoreBoard::TimeText(-0.01f), "0:00");
}

TEST(ShippedLevel, TheScoreAndTheNextStarShowDuringPlay) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  const LevelComposition& level = *Global::PlayerStatsManager::instance->currentLevelToPlay;
  // The score is set directly, exactly on the first threshold, so the goal line has to move on to
  // star 2. The frames stepped next give the panel time to take it over.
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
  // Steps half a second past the time left, so the timer surely runs out whatever length the level
  // has.
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  ASSERT_EQ(game.manager()->state(), Game::State::GameOver);

  // Level indices count from 0 and the title from 1, so BootLevel(1) shows "Level 2".
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Level"), "Level 2");
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Star 1 Threshold"), std::to_string(level.scoreForStar1));
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Star 3 Threshold"), std::to_string(level.scoreForStar3));
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Best"), "Best: " + std::to_string(level.scoreForStar2));
  // The run scored two stars, so the button is active and Find can see it. Without a star it stays
  // hidden, as the next test checks.
  engine::SceneObject* next = game.w.world().Find("Canvas GameOver/Next");
  ASSERT_NE(next, nullptr);
  game.Tap(*next->Find<engine::Button>());
  ASSERT_TRUE(game.SettleIn("Game"));
  // Index 1 was played, so the button must have moved the current level on to index 2 before
  // loading "Game" again.
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetCurrentLevelIndex(), 2);
}

TEST(ShippedResults, NoNextLevelWithoutAStar) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  // The score is left untouched, so the time runs out with no star earned.
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  ASSERT_EQ(game.manager()->state(), Game::State::GameOver);
  EXPECT_EQ(game.w.world().Find("Canvas GameOver/Next"), nullptr);  // hidden: not found among active objects
}

// What a run did, under the title: the title judges only the stars a run
// raises, so a better run that raises none still reads as progress here.
struct RunCase {
  const char* name;
  // Zero-based index, as LaunchLevel and the stats manager take it.
  int level;
  // Stars and best score stored before the run; 0 leaves the stored progress as it booted.
  int starsBefore;
  int bestBefore;
  int starsScored;  // the score reaches this star's threshold (0: scores nothing)
  const char* title;
  const char* summary;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures rather
// than its raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ShippedRunSummary : public ::testing::TestWithParam<RunCase> {};

TEST_P(ShippedRunSummary, TheResultsSayWhatTheRunDid) {
  const RunCase& c = GetParam();
  gametest::ShippedGame game;
  ASSERT_TRUE(game.Boot());
  Global::PlayerStatsManager& stats = *Global::PlayerStatsManager::instance;
  // Earlier progress has to be stored before the level is played, because the results compare the
  // run with it.
  if (c.starsBefore > 0) stats.UpdateLevelStarsCollected(c.level, c.starsBefore);
  if (c.bestBefore > 0) stats.UpdateLevelBestScore(c.level, c.bestBefore);
  ASSERT_TRUE(LaunchLevel(c.level));
  ASSERT_TRUE(game.SettleIn("Game"));
  // A level with a tutorial page waits there, so it is started by hand; otherwise the run would
  // not reach GameOver.
  if (game.manager()->state() == Game::State::Tutorial) game.manager()->StartFromTutorial();
  const LevelComposition& level = *stats.currentLevelToPlay;
  // The leading 0 lets starsScored index the table directly: 0 picks a score of 0 and 3 picks
  // scoreForStar3.
  const int thresholds[] = {0, level.scoreForStar1, level.scoreForStar2, level.scoreForStar3};
  game.manager()->score = thresholds[c.starsScored];
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  ASSERT_EQ(game.manager()->state(), Game::State::GameOver);

  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Title"), c.title);
  EXPECT_EQ(TextAt(game, "Canvas GameOver/Frame/Summary"), c.summary);
  for (const auto& record : game.w.log().records())
    EXPECT_FALSE(record.level == engine::LogLevel::Error) << record.message;

  // The buttons shown stand evenly about the middle of the screen.
  std::vector<float> centres;
  // Find sees active objects only, so a hidden Next button simply adds no centre and two buttons
  // remain.
  for (const char* path : {"Canvas GameOver/Restart", "Canvas GameOver/Menu", "Canvas GameOver/Next"})
    if (const engine::SceneObject* button = game.w.world().Find(path))
      centres.push_back(button->Find<engine::RectNode>()->screenRect().center().x);
  ASSERT_GE(centres.size(), 2u);
  // Centres placed evenly about the middle add up to the screen width: on a width of 1280, 540 and
  // 740 give 1280. Only the outermost two are compared.
  EXPECT_NEAR(centres.front() + centres.back(), static_cast<float>(engine::Screen::width()), 1.0f);
}

// The second case beats a best of 10 but already had three stars, so the title says "Defeat..."
// beside a new best. The weaker run keeps its stored 2 stars although it scored one. Case names
// use only letters and underscores, as GoogleTest requires of generated test names.
INSTANTIATE_TEST_SUITE_P(
    Runs, ShippedRunSummary,
    ::testing::Values(
        RunCase{"a_first_three_star_run", 1, 0, 0, 3, "Victory !", "New best score!  Stars collected: 3/3"},
        RunCase{"three_stars_again_with_a_new_best", 1, 3, 10, 3, "Defeat...", "New best score!  Stars collected: 3/3"},
        RunCase{"a_weaker_run", 1, 2, 100000, 1, "Defeat...", "Stars collected: 2/3"},
        RunCase{"the_last_level_with_no_level_after_it", 9, 0, 0, 1, "Victory !",
                "New best score!  Stars collected: 1/3"},
        RunCase{"the_last_level_without_a_star", 9, 0, 0, 0, "Defeat...", "Stars collected: 0/3"}),
    [](const ::testing::TestParamInfo<RunCase>& tested) { return std::string(tested.param.name); });

}  // namespace
