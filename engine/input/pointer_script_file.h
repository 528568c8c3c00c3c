#pragma once
// Input files (--input, --record-input): JSON lines, one event a line,
//   {"t": 0.5, "type": "press", "x": 640, "y": 360}
// t in seconds of unscaled time since start, never earlier than the line
// before; x, y in window pixels with the origin top-left. Two optional keys
// keep a recording faithful to the bindings it met: "device" ("mouse",
// "touch" or "script", the default) and "button" (the mouse button, 0 by
// default). Blank lines are skipped; anything else that is not such an object
// refuses the whole file: trailing text after the object, a key given twice, a
// NUL byte, a line longer than kMaxPointerScriptLine bytes (read no further,
// so an endless line cannot fill the memory).

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/pointer_action.h"

namespace engine {

// The longest line of an input file, line break excluded: 64 KiB.
inline constexpr std::size_t kMaxPointerScriptLine = 64 * 1024;

struct PointerScript {
  std::vector<TimedPointerEvent> events;
  // Empty when the file was read; else "<file>:<line>: <what is wrong>" (or
  // "<file>: <what is wrong>"), and events is empty.
  std::string error;

  bool ok() const { return error.empty(); }
};

PointerScript ParsePointerScript(std::istream& in, std::string_view sourceName);
PointerScript ReadPointerScriptFile(const std::filesystem::path& path);

// One line of the format, without the line break. Numbers (which must be
// finite) are written in the shortest form that reads back to the same value.
std::string FormatPointerScriptLine(const TimedPointerEvent& event);

}  // namespace engine
