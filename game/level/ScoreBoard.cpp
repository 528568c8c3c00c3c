/*
 * Activation and each update run the same refresh, which pulls score and time from the level
 * controller and formats them anew. Without a controller the labels keep their last words; without
 * player stats only the goal text becomes empty.
 */
#include "game/level/ScoreBoard.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComposition.h"
#include "game/progress/PlayerStatsManager.h"

namespace Game {

namespace {

void Say(const engine::Ref<engine::Text>& label, const std::string& words) {
  if (engine::Text* text = label.get(); text && text->text != words) text->text = words;
}

}  // namespace

std::string ScoreBoard::GoalText(int score, const LevelComposition* level) {
  if (!level) return {};
  const int thresholds[] = {level->scoreForStar1, level->scoreForStar2, level->scoreForStar3};
  // The first threshold above the score wins, and a score equal to a threshold has reached it.
  // With 100, 150 and 200, a score of 120 gives "Next star: 150 (2 of 3)".
  for (std::size_t star = 0; star < std::size(thresholds); ++star)
    if (score < thresholds[star])
      return fmt::format("Next star: {} ({} of {})", thresholds[star], star + 1, std::size(thresholds));
  return "All three stars!";
}

std::string ScoreBoard::TimeText(float secondsLeft) {
  // The small subtraction keeps rounding noise from adding a second: 9.00005 shows 0:09, while
  // 89.2 becomes 90 and shows 1:30.
  const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f) - 1e-4f));
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void ScoreBoard::OnActivated() { Refresh(); }

void ScoreBoard::OnUpdate() { Refresh(); }

void ScoreBoard::Refresh() {
  const GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  Say(scoreLabel, fmt::format("Score: {}", manager->score));
  Say(goalLabel, GoalText(manager->score, stats ? stats->currentLevelToPlay : nullptr));
  Say(timeLabel, TimeText(manager->timeBeforeEnd));
}

}  // namespace Game
