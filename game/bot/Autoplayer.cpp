/*
 * Turns decisions about the current screen into timed pointer events. Each Collect call thinks at
 * most once, which queues no more than one stroke, then hands out the events that have come due.
 * No new stroke is decided until the queue is empty and nextThink_ has passed. The scene name
 * picks the menu or the level logic, and both act through Queue, which also records where the
 * pointer ends up for the next plan. Finishing or failing stops the thinking, but Collect still
 * drains the queue, so a press under way gets its release.
 */
#include "game/bot/Autoplayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/bot/UiTargets.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/level/GameManager.h"
#include "game/progress/PlayerStatsManager.h"

namespace Bot {

namespace {

using Pattern = Game::PatternType;
using Tally = AutoplayTally;

// Times within this of now are due: a sum of frame steps rarely equals them exactly.
constexpr double kDue = 1e-5;
// A control pressed this many times on one screen with nothing happening:
// the bot is stuck, and says so rather than pressing for ever.
constexpr int kMaxPressesPerScreen = 6;
// How long it waits on a screen it has nothing to do on (the boot and
// loading screens) before it gives up.
constexpr double kMaxWait = 20.0;
// Between looks at the field when nothing can be reached.
constexpr double kIdleLook = 0.1;
// How long the results panel is read before leaving it.
constexpr double kResultsReading = 1.0;

// Flips y and keeps x: with a screen height of 720, y 100 becomes 620.
engine::Vec2 ToWindow(engine::Vec2 screen) {
  return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
}

std::string_view PatternName(Game::PatternType pattern) { return Game::PatternTypeName(pattern); }

// The cursor of the level: its camera is the one the gestures are drawn
// through, and its cut recogniser says where the ground is.
const Game::CursorController* Cursor(const engine::World& world) { return world.FindFirst<Game::CursorController>(); }

// Without a stats manager a level counts as having no star, so the menu choice then stops at the
// first unlocked button.
bool HasStar(int levelIndex) {
  const auto* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) return false;
  const auto& flags = stats->GetLevelStarsCollected(levelIndex);
  return std::find(flags.begin(), flags.end(), true) != flags.end();
}

}  // namespace

// The planner is built from skill_ and random_, so both must stay declared before it in the class.
Autoplayer::Autoplayer(engine::World& world, AutoplaySettings settings)
    : world_(world),
      settings_(settings),
      skill_(SettingsFor(settings.skill)),
      random_(settings.seed),
      planner_(skill_, random_) {
  pointer_ = {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
}

void Autoplayer::Collect(double now, std::vector<engine::RawPointerEvent>& out) {
  if (!finished_) Think(now);
  // Only the front is checked, so the queue must be in time order. It is, as long as a stroke's
  // points are, because a stroke is queued only when the queue is empty.
  while (!pending_.empty() && pending_.front().time <= now + kDue) {
    out.push_back(pending_.front().event);
    pending_.pop_front();
  }
}

void Autoplayer::Think(double now) {
  const engine::Scene* active = world_.activeScene();
  const std::string scene = active ? active->name() : std::string();
  if (scene != scene_) {
    // A new screen: look at it before doing anything.
    scene_ = scene;
    // The reset makes the press limit count per screen. Events still queued are kept and play out
    // on the new screen.
    pressesHere_ = 0;
    nextThink_ = now + random_.Uniform(skill_.readingTime);
    return;
  }
  // These come before the early return below because they must run on each frame, also while a
  // stroke is being drawn: speeds are measured from frame to frame.
  if (scene == "Game") {
    watch_.Update(now);
    WatchKills();
    NoticeResults(now);
  }
  if (!pending_.empty() || now + kDue < nextThink_) return;
  // Checked only after the queue and the wait have run out, so the sixth press still gets its time
  // to work before the bot gives up.
  if (pressesHere_ >= kMaxPressesPerScreen) {
    Fail(fmt::format("pressed {} controls on the \"{}\" screen and nothing happened", pressesHere_, scene));
    return;
  }
  if (scene == "Menu") {
    ThinkMenu(now);
  } else if (scene == "Game") {
    ThinkLevel(now);
  } else if (now - nextThink_ > kMaxWait) {
    // This branch never moves nextThink_, so the wait is counted from the end of the screen's
    // reading time.
    Fail(fmt::format("waited {} s on the \"{}\" screen", kMaxWait, scene));
  }
}

void Autoplayer::ThinkMenu(double now) {
  const std::vector<LevelButton> buttons = FindLevelButtons(world_);
  // Set when the results panel's menu control was pressed, so being at the menu now ends the run.
  if (leftResults_) {
    std::string open;
    for (const LevelButton& b : buttons)
      if (b.interactable) open += (open.empty() ? "" : ", ") + std::to_string(b.number);
    Finish(fmt::format("back at the menu; open levels: {}", open.empty() ? "none" : open));
    return;
  }
  // Looked for before the level buttons: once a press has opened the panel, the bot must go on
  // from there instead of choosing a level again.
  if (engine::Button* play = OpenLevelPanelPlay(world_)) {
    Press(*play, now);
    return;
  }
  if (buttons.empty()) {
    if (now - nextThink_ > kMaxWait) Fail("the menu shows no level button");
    return;
  }
  const LevelButton* choice = nullptr;
  // The setting is a 0-based index and the buttons are numbered from 1: level 4 looks for button
  // 5.
  if (settings_.level) {
    for (const LevelButton& b : buttons)
      if (b.number == *settings_.level + 1) choice = &b;
    if (!choice || !choice->interactable) {
      Fail(fmt::format("level {} has no button that can be pressed in the menu", *settings_.level));
      return;
    }
  } else {
    // The choice moves along the unlocked buttons and stops at the first without a star. With 1
    // and 2 starred and 3 open it is 3; if all have stars, the last unlocked one remains.
    for (const LevelButton& b : buttons) {
      if (!b.interactable) continue;
      choice = &b;
      if (!HasStar(b.number - 1)) break;
    }
    if (!choice) {
      Fail("every level button of the menu is locked");
      return;
    }
  }
  // After a drag the next think checks again. If no scroll is offered, the button is pressed where
  // it is.
  if (!Reachable(world_, choice->button->object())) {
    // Scrolled out of the list: bring it in first.
    if (const auto drag = ScrollTowards(world_, choice->button->object())) {
      Drag(*drag, now);
      return;
    }
  }
  Press(*choice->button, now);
}

void Autoplayer::ThinkLevel(double now) {
  Game::GameManager* manager = Game::GameManager::instance.get();
  // With no manager, or a panel control not found below, nextThink_ stays as it is and the next
  // frame tries again.
  if (!manager) return;
  switch (manager->state()) {
    case Game::State::Tutorial:
      if (engine::Button* play = PanelControl(world_, "CanvasTutorial", "Play", true)) Press(*play, now);
      return;
    case Game::State::Pause:
      if (engine::Button* resume = PanelControl(world_, "CanvasPause", "Resume", false)) Press(*resume, now);
      return;
    case Game::State::GameOver:
      if (engine::Button* menu = PanelControl(world_, "CanvasGameOver", "Menu", false)) {
        Press(*menu, now);
        // Set along with the press, not on arrival. If the press has no effect, later thinks
        // repeat it up to the press limit.
        leftResults_ = true;
      }
      return;
    case Game::State::Playing:
      // Reaching play shows that the earlier presses worked, so a later panel gets the full limit
      // again.
      pressesHere_ = 0;
      Play(now);
      return;
  }
}

void Autoplayer::NoticeResults(double now) {
  Game::GameManager* manager = Game::GameManager::instance.get();
  if (sawResults_ || !manager || manager->state() != Game::State::GameOver) return;
  // The score the results panel graded, before a stroke still under way adds to it.
  sawResults_ = true;
  ++tally_.levelsPlayed;
  tally_.lastScore = manager->score;
  engine::Log::Info(fmt::format(
      "Autoplay: level over with a score of {}; strokes: {} taps, {} cuts, {} loops; kills: {} by tap, {} by cut, "
      "{} by circle",
      manager->score, tally_.strokes[Tally::Of(Pattern::Tap)], tally_.strokes[Tally::Of(Pattern::Cut)],
      tally_.strokes[Tally::Of(Pattern::Circle)], tally_.kills[Tally::Of(Pattern::Tap)],
      tally_.kills[Tally::Of(Pattern::Cut)], tally_.kills[Tally::Of(Pattern::Circle)]));
  // Added on top of a wait already running: at time 10 with nextThink_ at 10.5 and a draw of 0.6,
  // the next press comes no sooner than 12.1.
  nextThink_ = std::max(nextThink_, now) + kResultsReading + random_.Uniform(skill_.readingTime);
}

void Autoplayer::Play(double now) {
  const Game::CursorController* cursor = Cursor(world_);
  const engine::Camera* camera = cursor ? cursor->GetCamera() : nullptr;
  if (!camera) {
    nextThink_ = now + kIdleLook;
    return;
  }
  GestureTuning tuning;
  // The detector's own plane is used where there is one, so cuts are planned at the height it
  // projects to; otherwise the tuning's default stands.
  if (const auto* cut = cursor->object().Find<Game::CutPatternDetector>()) tuning.groundHeight = cut->projectionPlaneY;
  auto gesture = planner_.Plan(world_, *camera, watch_.enemies(), tuning, now, pointer_);
  if (!gesture) {
    nextThink_ = now + kIdleLook;
    return;
  }
  ++tally_.strokes[Tally::Of(gesture->pattern)];
  // A new stroke replaces the earlier aim at the same enemy, so one death is counted once, for the
  // latest gesture.
  std::erase_if(aimed_, [&](const Aimed& a) { return a.enemy.get() == gesture->target.get(); });
  if (Game::Enemy* target = gesture->target.get())
    aimed_.push_back({gesture->target, target->object().name(), gesture->pattern});
  Queue(gesture->stroke, now);
  nextThink_ = now + gesture->stroke.duration() + random_.Uniform(skill_.reaction);
}

void Autoplayer::Press(engine::Button& button, double now) {
  const auto centre = ScreenCentre(button.object());
  if (!centre) {
    Fail(fmt::format("the control \"{}\" has no place on the screen", button.object().name()));
    return;
  }
  engine::Log::Info(fmt::format("Autoplay: pressing \"{}\"", button.object().name()));
  const float scale = PixelScale();
  TapShape shape = RandomTapShape(skill_, random_, scale);
  // The scatter follows the pixel scale: a deviation of 3 pixels at scale 1 is 6 at scale 2.
  shape.at = *centre + engine::Vec2(random_.Gaussian(3.0f), random_.Gaussian(3.0f)) * scale;
  const Stroke stroke = TapStroke(shape);
  Queue(stroke, now);
  ++pressesHere_;
  nextThink_ = now + stroke.duration() + random_.Uniform(skill_.readingTime);
}

// Borrows the cut's shape but takes 0.35 to 0.55 s, where the skills' cuts last 0.18 s at most.
void Autoplayer::Drag(const Bot::Drag& drag, double now) {
  CutShape shape;
  shape.from = drag.from + engine::Vec2(random_.Gaussian(2.0f), random_.Gaussian(2.0f));
  shape.to = drag.to + engine::Vec2(random_.Gaussian(2.0f), random_.Gaussian(2.0f));
  shape.duration = random_.Uniform(0.35f, 0.55f);
  const Stroke stroke = CutStroke(shape);
  Queue(stroke, now);
  ++pressesHere_;
  nextThink_ = now + stroke.duration() + random_.Uniform(skill_.reaction);
}

void Autoplayer::Queue(const Stroke& stroke, double start) {
  if (stroke.points.empty()) return;
  auto add = [&](double t, engine::PointerActionType type, engine::Vec2 screen) {
    engine::TimedPointerEvent e;
    e.time = start + t;
    e.event.type = type;
    e.event.windowPosition = ToWindow(screen);
    pending_.push_back(e);
  };
  const auto& points = stroke.points;
  // The move comes first so that the pointer is already on the spot when it is pressed.
  add(0.0, engine::PointerActionType::Move, points.front().position);
  add(0.0, engine::PointerActionType::Press, points.front().position);
  // The first point was the press and the last is the release, so only those between become moves:
  // four points give five events, and a single point still gives move, press and release.
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    add(points[i].time, engine::PointerActionType::Move, points[i].position);
  add(points.back().time, engine::PointerActionType::Release, points.back().position);
  pointer_ = points.back().position;
}

// Drops an aim once its enemy is gone or dead. A death counts as a kill only if the gesture was
// the one the enemy requires; after a wrong gesture it is dropped uncounted. Living enemies stay
// on the list.
void Autoplayer::WatchKills() {
  std::erase_if(aimed_, [this](const Aimed& a) {
    Game::Enemy* enemy = a.enemy.get();
    if (!enemy) return true;
    if (!enemy->isDead) return false;
    if (a.pattern == enemy->capturePattern) {
      ++tally_.kills[Tally::Of(a.pattern)];
      engine::Log::Info(fmt::format("Autoplay: {} killed with a {}", a.name, PatternName(a.pattern)));
    }
    return true;
  });
}

void Autoplayer::Finish(std::string_view report) {
  engine::Log::Info(fmt::format("Autoplay: {}", report));
  finished_ = true;
}

void Autoplayer::Fail(std::string_view why) {
  engine::Log::Error(fmt::format("Autoplay: gave up: {}", why));
  // This flag is what stops Collect from thinking; failed_ only tells the caller how the run
  // ended.
  finished_ = true;
  failed_ = true;
}

}  // namespace Bot
