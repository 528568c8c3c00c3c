/*
 * Grades a finished level when its panel is activated and shows the outcome. Widgets are found by
 * their position in the results frame, the score is turned into stars, and these are compared with
 * the stars already stored. The stored count must be read before new stars are credited, because
 * the title depends on the difference. Saving comes before the details, since the best score and
 * the next-level button are read back from the progress store.
 */
#include "game/level/ResultsCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/LevelLaunch.h"
#include "game/shell/Sound.h"
#include "game/shell/SoundManager.h"

namespace Game {

namespace {

// Positions among the frame's children: title at 0, stars at 1 to 3, score at 4. Reordering the
// children in the scene requires changing these too.
constexpr int kTitleChild = 0;
constexpr int kFirstStarChild = 1;
constexpr int kStarCount = 3;
constexpr int kScoreChild = 4;

struct ResultsFrame {
  engine::Text* title = nullptr;
  engine::Image* stars[kStarCount] = {};
  engine::Text* score = nullptr;
};

const engine::SceneObject* FrameOf(const engine::SceneObject& panel) {
  const engine::SceneObject* parent = panel.parent();
  return parent ? parent->child(0) : nullptr;
}

// Why the frame cannot show the results; empty when it can.
std::string FindFrame(const engine::SceneObject& panel, ResultsFrame& out) {
  // Fills `out` while it checks, so after a failure some pointers may be set and others null; use
  // the frame only when the returned reason is empty.
  const engine::SceneObject* frame = FrameOf(panel);
  if (!frame) return "needs a parent whose first child is the results frame";
  const std::string where = " of the results frame \"" + frame->name() + "\"";
  auto child = [&](int index) { return frame->child(index); };
  const engine::SceneObject* title = child(kTitleChild);
  if (!title || !(out.title = title->Find<engine::Text>()))
    return "child " + std::to_string(kTitleChild) + where + " must be the title Text";
  for (int i = 0; i < kStarCount; ++i) {
    const engine::SceneObject* star = child(kFirstStarChild + i);
    if (!star || !(out.stars[i] = star->Find<engine::Image>()))
      return "child " + std::to_string(kFirstStarChild + i) + where + " must be the Image of star " +
             std::to_string(i + 1);
  }
  const engine::SceneObject* score = child(kScoreChild);
  if (!score || !(out.score = score->Find<engine::Text>()))
    return "child " + std::to_string(kScoreChild) + where + " must be the score Text";
  return {};
}

int CountCollected(const Global::PlayerStatsManager::StarFlags& flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

// Text without a leading number, or with one too large for int, leaves the value at 0, so an empty
// record counts as a best score of 0.
int ParseScore(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void Play(Global::Sound sound) {
  if (Global::SoundManager* player = Global::SoundManager::Instance.get()) player->PlaySound(sound);
}

}  // namespace

bool ResultsCanvas::Validate(const engine::SceneObject& object, std::string& error) {
  ResultsFrame frame;
  error = FindFrame(object, frame);
  return error.empty();
}

// Tests from the top down, so the highest threshold reached decides: with 100, 200 and 300 a score
// of 250 gives 2. Thresholds out of order are not sorted; a third one of 50 would give 3 stars at
// a score of 60.
int ResultsCanvas::StarsEarned(int score, const LevelComposition& level) {
  if (score >= level.scoreForStar3) return 3;
  if (score >= level.scoreForStar2) return 2;
  if (score >= level.scoreForStar1) return 1;
  return 0;
}

void ResultsCanvas::OnActivated() {
  const GameManager* manager = GameManager::instance.get();
  if (!manager) return;

  ResultsFrame frame;
  if (const std::string missing = FindFrame(object(), frame); !missing.empty()) {
    engine::Log::Error("ResultsCanvas on \"" + object().name() + "\": " + missing);
    return;
  }

  const int s = manager->score;
  engine::Log::Info("Final Score: " + std::to_string(s));
  // Written before any grading, so the score shows even when the panel appears while time remains
  // or no level is chosen.
  frame.score->text = "Score: " + std::to_string(s);

  int starsEarned = 0;
  Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) {
    engine::Log::Warning("PlayerStatsManager instance is null!");
  } else if (!stats->currentLevelToPlay) {
    engine::Log::Warning("PlayerStatsManager.instance.currentLevelToPlay is null!");
  } else {
    // Grading before the level is over would award stars for a score not yet
    // played for (a level whose first threshold is 0 at the showing on load).
    if (manager->timeBeforeEnd > 0.0f) return;

    starsEarned = StarsEarned(s, *stats->currentLevelToPlay);
    const int idx = stats->GetCurrentLevelIndex();
    // A negative index means the level is not in the set: nothing is stored for it, so any star
    // counts as an improvement.
    const bool inLevelSet = idx >= 0;
    const int before = inLevelSet ? CountCollected(stats->GetLevelStarsCollected(idx)) : 0;

    // Victory means more stars than ever collected on this level. Earning 2 with 2 already stored
    // reads as a defeat, even with a new best score.
    if (starsEarned > before) {
      frame.title->text = "Victory !";
      Play(Global::Sound::END_LEVEL_VICTORY);
    } else {
      frame.title->text = "Defeat...";
      Play(Global::Sound::END_LEVEL_DEFEAT);
    }

    if (!inLevelSet) {
      engine::Log::Warning(
          "ResultsCanvas: the level played is not in the level set; its best score and stars are not recorded");
    } else {
      // Equalling the record does not count: with "250" stored, 250 changes nothing and 251 is
      // saved.
      const bool newBest = s > ParseScore(stats->GetLevelBestScore(idx));
      if (newBest) stats->UpdateLevelBestScore(idx, s);
      // Credited before the summary is composed, which reads the collected stars back from the
      // store.
      if (starsEarned > before) stats->CreditLevelStars(idx, starsEarned);
      // The title judges the stars alone; this says what else the run did.
      if (engine::Text* summary = runSummary.get())
        summary->text = std::string(newBest ? "New best score!  " : "") +
                        "Stars collected: " + std::to_string(CountCollected(stats->GetLevelStarsCollected(idx))) + "/" +
                        std::to_string(kStarCount);
    }
  }

  // Shows the stars of this run, not the stored total: 2 earned colour the first two. Without a
  // store or a chosen level, all stay grey.
  for (int i = 0; i < kStarCount; ++i) frame.stars[i]->sprite = i < starsEarned ? starYellow : starGrey;
  if (stats && stats->currentLevelToPlay) ShowDetails(*stats->currentLevelToPlay, stats->GetCurrentLevelIndex());
}

void ResultsCanvas::ShowDetails(const LevelComposition& level, int idx) {
  // The detail labels are optional; an unset one is skipped.
  auto say = [](const engine::Ref<engine::Text>& label, std::string words) {
    if (engine::Text* text = label.get()) text->text = std::move(words);
  };
  // The index is 0-based, so index 0 reads "Level 1"; a level outside the set gets a blank name,
  // and its best-score label is left as it was.
  say(levelName, idx >= 0 ? "Level " + std::to_string(idx + 1) : std::string());
  say(star1Threshold, std::to_string(level.scoreForStar1));
  say(star2Threshold, std::to_string(level.scoreForStar2));
  say(star3Threshold, std::to_string(level.scoreForStar3));
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (idx >= 0 && stats) say(bestScore, "Best: " + stats->GetLevelBestScore(idx));
  // The next level opens once this one holds a star.
  // The last level has none after it (asked for, it would log an error).
  const bool nextOpen = idx >= 0 && stats && stats->levels &&
                        idx + 1 < static_cast<int>(stats->levels->levels.size()) && stats->GetLevelByIndex(idx + 1) &&
                        CountCollected(stats->GetLevelStarsCollected(idx)) > 0;
  // Must come before the centring, which lays out only the active buttons.
  if (engine::SceneObject* next = nextLevelButton.get()) next->active(nextOpen);
  CentreButtonRow();
}

// Takes the next-level button's height as the row: siblings with a Button within half a unit of it
// belong, and those showing are spread evenly around x 0.
void ResultsCanvas::CentreButtonRow() {
  engine::SceneObject* next = nextLevelButton.get();
  engine::SceneObject* parent = next ? next->parent() : nullptr;
  const engine::RectNode* nextRect = next ? next->Find<engine::RectNode>() : nullptr;
  if (!parent || !nextRect) return;
  const float rowY = nextRect->anchoredPosition().y;
  std::vector<engine::RectNode*> row;
  for (engine::SceneNode* node : parent->node().children()) {
    engine::SceneObject& child = node->object();
    auto* rect = child.Find<engine::RectNode>();
    if (rect && child.Find<engine::Button>() && std::abs(rect->anchoredPosition().y - rowY) < 0.5f) row.push_back(rect);
  }
  std::sort(row.begin(), row.end(), [](const engine::RectNode* a, const engine::RectNode* b) {
    return a->anchoredPosition().x < b->anchoredPosition().x;
  });
  // Measured once, while the buttons still stand where the scene put them. Buttons at -200, 0 and
  // 200 give 200; with the last one hidden, the others move to -100 and 100. Measuring again would
  // then find -100, 100 and 200 and shrink the spacing to 150.
  if (_buttonSpacing <= 0.0f && row.size() > 1)
    _buttonSpacing =
        (row.back()->anchoredPosition().x - row.front()->anchoredPosition().x) / static_cast<float>(row.size() - 1);
  std::vector<engine::RectNode*> shown;
  for (engine::RectNode* rect : row)
    if (rect->object().active()) shown.push_back(rect);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The half-count offset centres the row: three buttons get -1, 0 and 1 times the spacing, and
    // a single one lands on 0.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(shown.size() - 1)) * _buttonSpacing;
    shown[i]->anchoredPosition({x, rowY});
  }
}

void ResultsCanvas::PlayNextLevel() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) {
    engine::Log::Warning("PlayerStatsManager instance is null!");
    return;
  }
  // ShowDetails activates the next-level button only when this index lies inside the level list
  // and the current level holds a star.
  LaunchLevel(stats->GetCurrentLevelIndex() + 1);
}

}  // namespace Game
