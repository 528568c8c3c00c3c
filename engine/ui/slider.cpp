/*
 * Holds a number within a range and shows it through the anchors of the fill and the handle. A
 * press or drag is turned into a fraction of the track and goes through normalizedValue to Set,
 * which clamps it, updates the visuals and runs onValueChanged. Changes to the range take their
 * own path through ChangeRange.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
  if (std::isnan(v)) v = minValue_;
  // minValue_ may be greater than maxValue_, so the bounds are sorted first; std::clamp requires
  // them in order.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const { return ClampValue(value_); }

void Slider::Set(float v, bool notify) {
  const float next = ClampValue(v);
  if (next == value()) {
    // value_ may hold an unclamped number, as Fields exposes it directly. With range 0..5 and 7
    // stored, setting 5 tidies the field without reporting a change.
    value_ = next;
    return;
  }
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(next);
}

void Slider::ChangeRange(float min, float max, bool whole) {
  // Has to be read under the old range: narrowing 0..10 to 0..5 with the value at 8 then shows as
  // a change from 8 to 5.
  const float before = value();
  minValue_ = min;
  maxValue_ = max;
  wholeNumbers_ = whole;
  value_ = value();
  UpdateVisuals();
  if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  // Works for a range that runs downwards too: from 10 to 0, the value 7.5 gives -2.5 / -10 =
  // 0.25.
  return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::normalizedValue(float fraction) {
  value(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnCreate() {
  Control::OnCreate();
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::OnActivated() {
  Control::OnActivated();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectNode* fill = fillRect.get()) {
    Vec2 lo{0.0f};
    Vec2 hi{1.0f};
    auto* image = fill->object().Find<Image>();
    if (image && image->type == ImageType::Filled)
      image->fillAmount(n);
    else if (reversed())
      lo[a] = 1.0f - n;
    else
      hi[a] = n;
    // A Filled image gets the full 0..1 anchors, as fillAmount already shortens it.
    fill->anchors({lo, hi});
  }
  if (RectNode* handle = handleRect.get()) {
    Vec2 lo{0.0f};
    Vec2 hi{1.0f};
    // Equal anchors pin the handle to a point along the axis, while across it they span the
    // parent. At 0.25 a reversed slider puts them at 0.75.
    lo[a] = hi[a] = reversed() ? 1.0f - n : n;
    handle->anchors({lo, hi});
  }
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Control::OnPointerDown(event);
  UpdateDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) { UpdateDrag(event); }

void Slider::UpdateDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const RectNode* area = nullptr;
  if (const RectNode* handle = handleRect.get()) area = handle->parentRect();
  if (!area)
    if (const RectNode* fill = fillRect.get()) area = fill->parentRect();
  if (!area) area = object().Find<RectNode>();
  if (!area) return;
  const auto local = area->ScreenPointToLocalPoint(event.position);
  const Rect r = area->rect();
  const int a = axis();
  const float span = r.size()[a];
  // Written as a negation so that a NaN span is turned away along with an empty one, before the
  // division.
  if (!local || !(span > 0.0f)) return;
  float t = std::clamp(((*local)[a] - r.position()[a]) / span, 0.0f, 1.0f);
  if (reversed()) t = 1.0f - t;
  normalizedValue(t);
}

}  // namespace engine
