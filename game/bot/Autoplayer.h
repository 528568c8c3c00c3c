#pragma once
// A player made of code, plugged into the input layer as one more pointer
// source: everything it does reaches the game as pointer events, through the
// same path as the mouse or an input file, so a recording of its run replays
// exactly. It only reads the world to decide: the screens and their controls,
// the enemies, the cursor's camera.
//
// From the menu it opens a level (the one asked for, else the first unlocked
// level without a star) with its button and the level panel's play control;
// in the level it presses the tutorial's play control, then deals with each
// enemy by the gesture it requires with human-like timing and noise; at the
// results it goes back to the menu, and there it stops.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_source.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSkill.h"
#include "game/bot/EnemyWatch.h"
#include "game/bot/GesturePlanner.h"
#include "game/bot/Stroke.h"
#include "game/bot/UiTargets.h"
#include "game/level/GameTypes.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace Bot {

struct AutoplaySettings {
  Skill skill = Skill::Careful;
  // Seeds the bot's own noise, never the world's.
  std::uint64_t seed = 0;
  // The level index to open from the menu; unset: the first unlocked level
  // that has no star yet (or the last unlocked one when all have).
  std::optional<int> level;
};

// What the bot did in the levels it played, by gesture.
struct AutoplayTally {
  using PerPattern = std::array<int, engine::EnumCount<Game::PatternType>()>;
  PerPattern strokes{};
  PerPattern kills{};
  static std::size_t Of(Game::PatternType pattern) { return static_cast<std::size_t>(pattern); }
  int levelsPlayed = 0;
  int lastScore = 0;
};

class Autoplayer : public engine::PointerSource {
public:
  Autoplayer(engine::World& world, AutoplaySettings settings);

  void Collect(double unscaledTime, std::vector<engine::RawPointerEvent>& out) override;

  // Back at the menu after a level, or given up (see failed()).
  bool finished() const { return finished_; }
  // Given up, with the reason logged as an error.
  bool failed() const { return failed_; }
  const AutoplayTally& tally() const { return tally_; }

private:
  void Think(double now);
  void ThinkMenu(double now);
  void ThinkLevel(double now);
  // The first frame of the results: the level's figures, and a moment to read them.
  void NoticeResults(double now);
  void Play(double now);
  // A press and release on the control, as a finger does it.
  void Press(engine::Button& button, double now);
  // A slow drag, as on a scrolling list.
  void Drag(const Bot::Drag& drag, double now);
  void Queue(const Stroke& stroke, double start);
  void WatchKills();
  void Finish(std::string_view report);
  void Fail(std::string_view why);

  engine::World& world_;
  AutoplaySettings settings_;
  SkillSettings skill_;
  BotRandom random_;
  EnemyWatch watch_;
  GesturePlanner planner_;

  std::deque<engine::TimedPointerEvent> pending_;
  engine::Vec2 pointer_{0.0f};
  double nextThink_ = 0.0;
  std::string scene_;
  // Controls pressed on this screen with nothing changing yet.
  int pressesHere_ = 0;
  bool sawResults_ = false;
  bool leftResults_ = false;

  struct Aimed {
    engine::Ref<Game::Enemy> enemy;
    std::string name;
    Game::PatternType pattern = Game::PatternType::Tap;
  };
  std::vector<Aimed> aimed_;
  AutoplayTally tally_;
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace Bot
