/*
 * Turns pointer messages into slices and passes them to the circle, tap and cut detectors. A press
 * resets the detectors and tallies, OnUpdate feeds them while the slice is open, and a release
 * runs the tap, then the circle, then the cut if no circle formed. Enemies come back through
 * HandleEnemiesCaptured and HandleEnemiesHit, which compare patterns and count kills. A slice is
 * dropped without a result when the UI holds the press or the level is not in play.
 */
#include "game/gestures/CursorController.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/pointer_router.h"
#include "game/gestures/CaptureRing.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/gestures/GestureLog.h"
#include "game/gestures/MissFlash.h"
#include "game/gestures/TapPatternDetector.h"
#include "game/level/CameraRectPoint.h"
#include "game/level/Enemy.h"
#include "game/level/GameManager.h"

namespace Game {

void CursorController::OnCreate() {
  // The detectors are looked up on this object, while the trail, the miss flash and the capture
  // ring are searched for among its children. Any of them may be absent, so each use is guarded.
  _trail = object().FindInChildren<engine::TrailRenderer>(true);
  if (_trail) _trail->alignment = engine::LineAlignment::View;

  _circleDetector = Find<CirclePatternDetector>();
  _tapDetector = Find<TapPatternDetector>();
  _cutDetector = Find<CutPatternDetector>();
  _missFlash = object().FindInChildren<MissFlash>(true);
  _captureRing = object().FindInChildren<CaptureRing>(true);

  OnMessage("OnPointerPosition", [this](const engine::MessageValue& value) {
    if (const auto* position = std::get_if<engine::Vec2>(&value)) OnPointerPosition(*position);
  });
  OnMessage("OnPointerPress", [this](const engine::MessageValue&) { OnPointerPress(); });
  OnMessage("OnPointerRelease", [this](const engine::MessageValue&) { OnPointerRelease(); });

  ChooseCamera();
}

void CursorController::ChooseCamera() {
  const engine::Display* display = world().Service<engine::Display>();
  const bool editor = display && display->isEditor();
  const bool mobile = display && display->isMobilePlatform();

  if (editor) {
    // In development the designer picks the camera by which one is switched on.
    const engine::SceneObject* mobileObject = world().Find("Cam-Mobile");
    _cam = mobileObject && mobileObject->activeInTree() ? camMobile : camPC;
  } else {
    // On a device exactly one of the two cameras is left switched on. Without a display service
    // both flags are false, which selects the PC camera.
    if (camMobile) camMobile->object().active(mobile);
    if (camPC) camPC->object().active(!mobile);
    _cam = mobile ? camMobile : camPC;
  }

  // There is no fallback to the other camera. With none chosen, pointer moves and updates return
  // early and the cursor stays where it is.
  if (!_cam) {
    engine::Log::Error("CursorController: aucune caméra assignée !");
    return;
  }
  engine::Log::Info(fmt::format("CursorController utilise la caméra: {} (pixelRect={})", _cam->object().name(),
                                engine::ToString(_cam->pixelRect())));
}

void CursorController::OnPointerPosition(engine::Vec2 screenPosition) {
  if (!_cam) return;
  const engine::Rect rect = _cam->pixelRect();
  // Positions are kept relative to the camera's own rectangle: with its corner at (100, 0), a
  // pointer at (250, 80) becomes (150, 80).
  _screenPos = screenPosition - rect.position();
  node().position(RectPointToWorld(*_cam, _screenPos, planeDistance));
}

void CursorController::OnPointerPress() {
  if (!FieldInPlay()) {
    // A slice left from before (a second press) goes too.
    if (_isSlicing) DropSlice();
    // Remembered so that the matching release is swallowed as well, even if play has resumed by
    // then.
    _pressDropped = true;
    return;
  }
  _pressDropped = false;
  if (!_circleDetector) {
    engine::Log::Warning("CircleDetector is NULL in CursorController");
  } else {
    _circleDetector->OnBeginSlice();
  }
  if (!_cutDetector) {
    engine::Log::Warning("CutDetector is NULL in CursorController");
  } else {
    _cutDetector->OnBeginSlice();
  }
  if (!_tapDetector) {
    engine::Log::Warning("TapDetector is NULL in CursorController");
  } else {
    _tapDetector->OnBeginPress(node().position());
  }
  _isSlicing = true;
  ++_sliceNumber;
  // Unscaled time, the same clock ReportSlice reads for the release, so slowing or pausing the
  // game does not distort the slice's length.
  _pressTime = world().time().unscaledTime();
  // These tallies belong to one slice and must be zero before a detector can hand over enemies.
  _enemiesHandedThisSlice = 0;
  _cutKillsThisSlice = 0;
  _cutKillSum = engine::Vec3(0.0f);
  BeginSlice();
}

void CursorController::OnPointerRelease() {
  // The UI may have claimed the press since the last update, so this is checked once more before
  // anything is recognised. DropSlice sets _pressDropped, which makes the next test return.
  if (_isSlicing && (PressTakenByUi() || !FieldInPlay())) DropSlice();
  if (_pressDropped || !FieldInPlay()) {
    _pressDropped = false;
    return;
  }
  // Kept in a local because the flag is cleared before the detectors run. A release with no open
  // slice sends no report and shows no miss.
  const bool endsSlice = _isSlicing;
  _isSlicing = false;
  engine::Log::Info("OnPointerRelease called.");
  // Counted now, since EndSlice can clear the trail and the report would then show too few points.
  const int points = _trail ? _trail->positionCount() : 0;
  if (_tapDetector) _tapDetector->PerformTap(_screenPos, node().position());
  EndSlice();
  if (!endsSlice) return;
  // Cut kills are announced once for the whole slice, at their mean position, and only after
  // EndSlice, so that kills from the closing cut are included. Two kills at x = 1 and x = 3 are
  // announced at x = 2.
  if (_cutKillsThisSlice >= 2)
    SeveralKilled.Raise(_cutKillsThisSlice, _cutKillSum / static_cast<float>(_cutKillsThisSlice));
  ReportSlice(points);
  // An enemy met with the wrong pattern also counts as handed over, so the miss flash is left for
  // strokes that reached nobody.
  if (_missFlash && _enemiesHandedThisSlice == 0) _missFlash->Show(node().position(), _cam.get());
}

bool CursorController::PressTakenByUi() const {
  // The cursor hears each pointer action before the UI does: the frame after
  // a press, and at the release, the router holds the object the press went
  // to, if it went to one.
  const engine::PointerRouter* router = world().Service<engine::PointerRouter>();
  return router && router->pressedObject();
}

bool CursorController::FieldInPlay() const {
  const GameManager* level = GameManager::instance.get();
  // A scene without a level manager counts as in play, so gestures work there too.
  return !level || (level->state() == State::Playing && !level->gameOver());
}

void CursorController::DropSlice() {
  _isSlicing = false;
  _pressDropped = true;
  if (_trail) {
    _trail->emitting = false;
    _trail->Clear();
  }
  // The cut detector is retired and not asked to process, so a dropped slice ends without the
  // closing cut.
  if (_cutDetector) _cutDetector->Retire();
}

void CursorController::BeginSlice() {
  if (!_trail) return;
  _trail->Clear();
  _trail->emitting = true;
}

void CursorController::EndSlice() {
  if (!_trail) return;
  _trail->emitting = false;
  // The circle test has to come before the cut, because its result decides whether the stroke may
  // cut at all.
  if (_circleDetector) _circleDetector->OnEndSlice();
  if (CircleFormedThisSlice()) {
    // The cut state is retired without cutting, so a resting sphere cannot
    // cut an enemy that walks into it after the slice.
    if (_cutDetector) _cutDetector->Retire();
    return;
  }
  if (_cutDetector) _cutDetector->ProcessCut();
}

void CursorController::ReportSlice(int points) {
  GestureLog* log = world().Service<GestureLog>();
  if (!log) return;
  SliceSummary summary;
  summary.slice = _sliceNumber;
  summary.press = _pressTime;
  summary.release = world().time().unscaledTime();
  summary.points = points;
  // Stays empty when neither circle rule matched during this slice.
  if (_circleDetector) summary.circle = _circleDetector->circleKindThisSlice();
  summary.tap = _tapDetector && _tapDetector->tappedThisSlice();
  summary.cuts = _cutDetector ? _cutDetector->cutsThisSlice() : 0;
  log->Write(summary);
}

void CursorController::OnUpdate() {
  if (!_cam) return;
  // Updated even between slices, so the stored world position follows the cursor.
  _currPosWs = node().position();
  if (!_isSlicing) return;
  if (!FieldInPlay() || PressTakenByUi()) {
    DropSlice();
    return;
  }
  // Runs before the cut detector gets the new point, and goes on doing so after a circle has
  // formed, when Detect returns at once.
  if (_circleDetector) _circleDetector->Detect();
  if (_cutDetector) _cutDetector->AddPoint(_currPosWs);
}

bool CursorController::CircleFormedThisSlice() const {
  return _circleDetector && _circleDetector->CircleFormedThisSlice();
}

void CursorController::HandleEnemiesHit(const EnemyList& enemies, PatternType patternType) {
  int kills = 0;
  engine::Vec3 killSum{0.0f};
  for (const engine::Ref<Enemy>& enemy : enemies) {
    // The references can outlive their enemies: a circle's hit comes only after its shrink
    // animation, so some may be gone by now.
    if (!enemy) continue;
    ++_enemiesHandedThisSlice;
    engine::Log::Info("Ennemy " + enemy->object().name() + " hit with pattern " +
                      std::string(PatternTypeName(patternType)) + ", requires " +
                      std::string(PatternTypeName(enemy->capturePattern)));
    if (patternType == enemy->capturePattern) {
      // Only the change from alive to dead counts as a kill. An enemy that survives the damage, or
      // was dead already, adds nothing to the tally.
      const bool wasDead = enemy->isDead;
      enemy->TakeDamage();
      if (!wasDead && enemy->isDead) {
        ++kills;
        killSum += enemy->node().position();
      }
    } else {
      StartRoutine(enemy->ShowOutline());
    }
  }
  // Cuts can arrive in several batches during one slice, so their kills are added up for the
  // release. Other patterns announce theirs at once, and a single kill is not announced.
  if (patternType == PatternType::Cut) {
    _cutKillsThisSlice += kills;
    _cutKillSum += killSum;
  } else if (kills >= 2) {
    SeveralKilled.Raise(kills, killSum / static_cast<float>(kills));
  }
}

void CursorController::HandleEnemiesCaptured(const EnemyList& enemies, PatternType patternType) {
  // Collects just the enemies whose pattern matched, since the ring should close on those and not
  // on the ones that merely show an outline. The plain pointers are needed only during the call to
  // Show, which keeps positions and no enemies.
  std::vector<const Enemy*> captured;
  for (const engine::Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    ++_enemiesHandedThisSlice;
    if (patternType == enemy->capturePattern) {
      enemy->Capture();
      captured.push_back(enemy.get());
    } else {
      StartRoutine(enemy->ShowOutline());
    }
  }
  if (_captureRing && !captured.empty()) _captureRing->Show(captured);
}

}  // namespace Game
