#pragma once
// The hub of the gestures: turns the pointer messages of the PointerInput on
// the same object into a world-space cursor with a trail, frames each
// press-to-release stroke as a slice, feeds the three recognisers on the same
// object and applies what they report to the enemies.
//
// The cursor moves on a plane `planeDistance` in front of the chosen camera;
// the trail hangs on this object (or a child) and records the path. Every
// frame of a slice the circle recogniser looks at the trail and the cut
// recogniser gets the cursor; at release the tap is tried first, then the
// trail stops, then the unclosed circle, then the cut state ends. A slice
// that handed no enemy over shows the MissFlash on a child, if there is one;
// a circle that captured enemies shows the CaptureRing on a child, if any.
//
// One gesture that kills several enemies (one circle's hit, or all the cuts
// of one slice) is announced through SeveralKilled; scoring is untouched.
//
// The field takes strokes only while a level is in play (or when there is no
// level, as in the gesture lab): while the level is paused, on its tutorial
// page or over, a press starts no slice, and a slice under way when play
// stops is dropped without a reading. A press that a UI control takes is
// never also a stroke on the field.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level/GameTypes.h"

namespace engine {
class Camera;
class TrailRenderer;
}  // namespace engine

namespace Game {

class CaptureRing;
class CirclePatternDetector;
class CutPatternDetector;
class Enemy;
class GestureLog;
class MissFlash;
class TapPatternDetector;

// Enemies a recogniser reports; an entry reads empty once its enemy is gone.
using EnemyList = std::vector<engine::Ref<Enemy>>;

class CursorController : public engine::Component {
public:
  // How many enemies one gesture killed (two or more) and the middle of
  // where they stood, in the world.
  static inline engine::Event<int, engine::Vec3> SeveralKilled;

  engine::Ref<engine::Camera> camMobile;
  engine::Ref<engine::Camera> camPC;
  // World units along the camera's viewing axis.
  float planeDistance = 2.0f;

  template <class V>
  void Fields(V& v) {
    v("camMobile", camMobile);
    v("camPC", camPC);
    v("planeDistance", planeDistance);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // The three pointer messages.
  void OnPointerPosition(engine::Vec2 screenPosition);
  void OnPointerPress();
  void OnPointerRelease();

  engine::Camera* GetCamera() const { return _cam.get(); }
  bool IsSlicing() const { return _isSlicing; }
  bool CircleFormedThisSlice() const;
  // The pointer's position relative to the camera's pixel rectangle.
  engine::Vec2 screenPosition() const { return _screenPos; }

  // For each enemy still there, in list order: damage when the pattern is the one it requires, an
  // outline flash otherwise.
  void HandleEnemiesHit(const EnemyList& enemies, PatternType patternType);
  // For each enemy still there: captured when the pattern is the one it requires,
  // an outline flash otherwise.
  void HandleEnemiesCaptured(const EnemyList& enemies, PatternType patternType);

private:
  void ChooseCamera();
  void BeginSlice();
  void EndSlice();
  void ReportSlice(int points);
  bool PressTakenByUi() const;
  // Whether strokes on the field count now.
  bool FieldInPlay() const;
  // Ends the slice under way with no reading: no tap, circle, cut or miss,
  // and no gesture log line.
  void DropSlice();

  engine::Vec3 _currPosWs{0.0f};
  engine::Vec2 _screenPos{0.0f};
  engine::Ref<engine::Camera> _cam;
  bool _isSlicing = false;
  engine::Ref<engine::TrailRenderer> _trail;
  engine::Ref<CirclePatternDetector> _circleDetector;
  engine::Ref<CutPatternDetector> _cutDetector;
  engine::Ref<TapPatternDetector> _tapDetector;
  engine::Ref<MissFlash> _missFlash;
  engine::Ref<CaptureRing> _captureRing;

  // What the gesture log needs of the slice under way.
  int _sliceNumber = 0;
  double _pressTime = 0.0;
  // Enemies handed over (hit, captured or flashed) since the press: none at
  // the release makes the slice a miss.
  int _enemiesHandedThisSlice = 0;
  // The last press started no slice, or its slice was dropped: its release
  // is no stroke.
  bool _pressDropped = false;
  // The kills of this slice's cuts, announced together at the release.
  int _cutKillsThisSlice = 0;
  engine::Vec3 _cutKillSum{0.0f};
};

}  // namespace Game
