#pragma once
// A timeline of pointer events, each delivered in the first frame whose
// unscaled time reaches it. Built in code (tests, tools) or from an input file
// (see pointer_script_file.h).

#include <cstddef>
#include <vector>

#include "engine/input/pointer_source.h"

namespace engine {

class ScriptedPointerSource : public PointerSource {
public:
  ScriptedPointerSource() = default;
  // Events of equal time keep their order.
  explicit ScriptedPointerSource(std::vector<TimedPointerEvent> events);

  // Inserted after every event at or before `time`; window pixels, top-left.
  ScriptedPointerSource& Add(double time, PointerActionType type, Vec2 windowPosition);
  ScriptedPointerSource& Add(const TimedPointerEvent& event);

  void Collect(double unscaledTime, std::vector<RawPointerEvent>& out) override;

  std::size_t remaining() const { return events_.size() - next_; }
  bool finished() const { return remaining() == 0; }

private:
  std::vector<TimedPointerEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
