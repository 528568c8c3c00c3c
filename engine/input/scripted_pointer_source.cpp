#include "engine/input/scripted_pointer_source.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Times written in decimal rarely equal a sum of frame steps exactly; an event
// at 0.1 s belongs to the frame that ends at 0.1 s, not the one after.
constexpr double kDueEpsilon = 1e-5;
}  // namespace

ScriptedPointerSource::ScriptedPointerSource(std::vector<TimedPointerEvent> events) : events_(std::move(events)) {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const TimedPointerEvent& a, const TimedPointerEvent& b) { return a.time < b.time; });
}

ScriptedPointerSource& ScriptedPointerSource::Add(double time, PointerActionType type, Vec2 windowPosition) {
  TimedPointerEvent event;
  event.time = time;
  event.event.type = type;
  event.event.windowPosition = windowPosition;
  return Add(event);
}

ScriptedPointerSource& ScriptedPointerSource::Add(const TimedPointerEvent& event) {
  // Never before what was already delivered, so delivery stays in order.
  const auto from = events_.begin() + static_cast<std::ptrdiff_t>(next_);
  const auto at = std::upper_bound(from, events_.end(), event.time,
                                   [](double t, const TimedPointerEvent& e) { return t < e.time; });
  events_.insert(at, event);
  return *this;
}

void ScriptedPointerSource::Collect(double unscaledTime, std::vector<RawPointerEvent>& out) {
  while (next_ < events_.size() && events_[next_].time <= unscaledTime + kDueEpsilon)
    out.push_back(events_[next_++].event);
}

}  // namespace engine
