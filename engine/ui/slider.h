#pragma once
// A slider: a value between minValue and maxValue (whole numbers only, if
// asked), shown by stretching a fill rectangle and moving a handle, and set
// by pressing or dragging along the slider's area. Every change of the value
// runs onValueChanged with the new value; setting the value it already has
// runs nothing.
//
// The area the pointer is measured against is the parent of the handle (or
// else of the fill), as the slider's track, or the slider's own rectangle.

#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/action_list.h"
#include "engine/ui/control.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_node.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Control, public DragHandler {
public:
  // Stretched from the start to the value: its anchors span 0..normalizedValue
  // along the slider's axis. A Filled Image on it is filled instead.
  Ref<RectNode> fillRect;
  // Anchored at the value along the axis.
  Ref<RectNode> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  ActionList<float> onValueChanged;

  float minValue() const { return minValue_; }
  // A new range clamps the value, and reports it when that changes it.
  void minValue(float v) { ChangeRange(v, maxValue_, wholeNumbers_); }
  float maxValue() const { return maxValue_; }
  void maxValue(float v) { ChangeRange(minValue_, v, wholeNumbers_); }
  bool wholeNumbers() const { return wholeNumbers_; }
  void wholeNumbers(bool on) { ChangeRange(minValue_, maxValue_, on); }

  // Always within the range (and whole, with wholeNumbers).
  float value() const;
  void value(float v) { Set(v, true); }
  // Sets the value without running onValueChanged.
  void SetQuietly(float v) { Set(v, false); }
  // The value as a fraction of the range; 0 when the range is empty.
  float normalizedValue() const;
  void normalizedValue(float fraction);

  template <class V>
  void Fields(V& v) {
    Control::Fields(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("onValueChanged", onValueChanged);
  }

  void OnCreate() override;
  void OnActivated() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool usesDragThreshold() const override { return false; }

private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void ChangeRange(float min, float max, bool whole);
  void UpdateVisuals();
  void UpdateDrag(const PointerEvent& event);
  int axis() const;
  bool reversed() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
