#pragma once
// The gesture log (--gesture-log FILE): one JSON line per ended slice, for
// designers tuning how strokes are read.
//
//   {"slice": 3, "press": 1.25, "release": 1.9, "points": 42, "circle": "closed", "tap": false, "cuts": 0}
//
// slice    the slice's number, 1 for the first press
// press, release   seconds of unscaled time
// points   the trail's points at release, before anything erases them
// circle   "closed", "unclosed" or null: the circle recognised in the slice
// tap      the tap's movement test passed and no circle had formed
// cuts     enemies handed over as cut during the slice
//
// The app registers one as a world service; the cursor controller writes to
// it when it finds one.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace Game {

enum class CircleKind { Closed, Unclosed };

struct SliceSummary {
  int slice = 0;
  double press = 0.0;
  double release = 0.0;
  int points = 0;
  std::optional<CircleKind> circle;
  bool tap = false;
  int cuts = 0;
};

class GestureLog {
public:
  // Null, with `error` set, when the file cannot be written.
  static std::unique_ptr<GestureLog> Open(const std::filesystem::path& file, std::string& error);

  // One line, flushed, so a run that is cut short keeps what it wrote.
  void Write(const SliceSummary& summary);

  static std::string FormatLine(const SliceSummary& summary);

private:
  explicit GestureLog(std::ofstream out) : out_(std::move(out)) {}
  std::ofstream out_;
};

}  // namespace Game
