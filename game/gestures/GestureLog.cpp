/*
 * Turns slice summaries into JSON text, one object per line, and appends them to a stream that the
 * log owns. Open is the way to get a log, since the constructor is private.
 */
#include "game/gestures/GestureLog.h"

#include <cmath>

#include <fmt/format.h>

namespace Game {

namespace {

// Microseconds are plenty for a stroke, and spare the reader 0.6000000000000002.
double Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace

// Truncates, so an earlier log at the same path is lost; `error` is left untouched on success.
std::unique_ptr<GestureLog> GestureLog::Open(const std::filesystem::path& file, std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    error = "cannot write the gesture log " + file.string();
    return nullptr;
  }
  return std::unique_ptr<GestureLog>(new GestureLog(std::move(out)));
}

std::string GestureLog::FormatLine(const SliceSummary& summary) {
  const char* circle = !summary.circle ? "null" : *summary.circle == CircleKind::Closed ? "\"closed\"" : "\"unclosed\"";
  // Doubled braces print as single ones. `circle` brings its own quotes, so null stays bare.
  return fmt::format(
      R"({{"slice": {}, "press": {}, "release": {}, "points": {}, "circle": {}, "tap": {}, "cuts": {}}})",
      summary.slice, Rounded(summary.press), Rounded(summary.release), summary.points, circle,
      summary.tap ? "true" : "false", summary.cuts);
}

void GestureLog::Write(const SliceSummary& summary) { out_ << FormatLine(summary) << '\n' << std::flush; }

}  // namespace Game
