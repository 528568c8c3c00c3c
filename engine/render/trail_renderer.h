#pragma once
// A trail: the path its node has taken, as world points that each live
// `time` seconds of scaled game time.
//
// Recording happens once per frame at the render system's advance stage
// (render_system.h), while the trail is visible:
//   1. every point whose age has reached `time` is removed (at time scale 0
//      game time stands still, so nothing ages or expires);
//   2. if `emitting`, the node's world position becomes a new point when the
//      trail has none or when it lies at least `minVertexDistance` from the
//      newest point. Recording goes on at time scale 0.
// Points are kept oldest first. Clear() erases them all; the next recording
// starts again from wherever the node is.
//
// Along the trail, the head is the newest point (t = 0: startWidth,
// startColor) and the tail the oldest (t = 1: endWidth, endColor), with t
// measured by distance along the trail.

#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/line_style.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace engine {

class TrailRenderer : public Renderer, public LineStyle {
public:
  // Seconds of scaled game time a point lives.
  float time = 5.0f;
  // World units the node must move from the newest point to record another.
  float minVertexDistance = 0.1f;
  bool emitting = true;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("minVertexDistance", minVertexDistance);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("startColor", startColor);
    v("endColor", endColor);
    v("emitting", emitting);
    v("alignment", alignment);
    v("textureMode", textureMode);
    v("textureScale", textureScale);
    MaterialField(v);
  }

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first. Out of range: an error is logged and (0, 0, 0) returned.
  Vec3 GetPosition(int index) const;
  std::vector<Vec3> GetPositions() const;
  // Copies as many points as fit, oldest first; returns how many it copied.
  int GetPositions(std::span<Vec3> out) const;
  // Seconds of scaled time since the point was recorded; 0 out of range.
  float GetPointAge(int index) const;

  // Moves a recorded point, keeping its age. Out of range: an error is logged.
  void SetPosition(int index, Vec3 position);
  // New points, recorded now, after the existing ones.
  void AddPositions(std::span<const Vec3> positions);
  void Clear() { points_.clear(); }

  // Width and colour (LineStyle::WidthAt, ColorAt) run with t from 0 at the
  // head to 1 at the tail.
  // The ribbon to draw, seen from `viewPosition` (ribbon.h). While emitting
  // it reaches on from the newest point to where the node is now.
  ColoredGeometry BuildGeometry(Vec3 viewPosition) const;

protected:
  std::string_view defaultShaderName() const override { return "Trail"; }
  void AdvanceFrame(const Time& clock) override;
  bool advances() const override { return true; }

private:
  struct Point {
    Vec3 position;
    double birth;
  };
  double Now() const;

  std::deque<Point> points_;
};

}  // namespace engine
