// The designers' bench: recorded strokes read in the GestureLab scene, one
// line per slice in the gesture log.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "tests/e2e/run_program.h"

namespace {

// A missing file gives an empty list, which the test's check of the line count then catches.
std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One JSON object on a line of its own. The stream's default format keeps six significant digits,
// so 1 + 1/60 is written as 1.01667.
std::string Event(double t, const char* type, double x, double y) {
  std::ostringstream out;
  out << R"({"t": )" << t << R"(, "type": ")" << type << R"(", "x": )" << x << R"(, "y": )" << y << "}\n";
  return out.str();
}

TEST(GestureLog, TheLabReadsRecordedStrokesOneLinePerSlice) {
  const engine::testing::TempDir dirDir{"gesture-lab"};
  const std::string dir = dirDir.path().string();
  const std::string strokes = dir + "/strokes.jsonl";
  {
    // The inner block closes the stream, so all strokes are on disk before the program reads them.
    std::ofstream out(strokes);
    // A tap.
    out << Event(0.5, "press", 640, 360) << Event(0.6, "release", 640, 360);
    // A loop that crosses itself.
    out << Event(1.0, "press", 790, 360);
    for (int i = 1; i <= 40; ++i) {
      // 1.15 turns in 40 steps is 414 degrees, so the last 54 run over the start of the loop. The
      // first point, at angle 0, is the press at x = 640 + 150 = 790.
      const double a = 2 * 3.14159265 * 1.15 * i / 40;
      out << Event(1.0 + i / 60.0, "move", 640 + 150 * std::cos(a), 360 + 150 * std::sin(a));
    }
    out << Event(1.8, "release", 640, 360);
    // A long straight stroke: nothing.
    out << Event(2.5, "press", 200, 600);
    // Ends at x = 200 + 40 * 20 = 1000, where the release follows. The expected 21 points are the
    // press and these 20 moves; a release on the same spot adds none.
    for (int i = 1; i <= 20; ++i) out << Event(2.5 + i / 60.0, "move", 200 + 40 * i, 600);
    out << Event(3.0, "release", 1000, 600);
  }
  const std::string log = dir + "/out.jsonl";
  // With no other stop, the run ends a second after the last stroke.
  auto run = e2e::RunSlicefield(
      {"--headless", "--scene", "GestureLab", "--input", strokes, "--gesture-log", log, "--save-dir", dir});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = ReadLines(log);
  // The straight stroke gets its line too, although it is read as no gesture.
  ASSERT_EQ(lines.size(), 3u) << run.output;
  EXPECT_EQ(lines[0],
            R"({"slice": 1, "press": 0.5, "release": 0.6, "points": 1, "circle": null, "tap": true, "cuts": 0})");
  // The loop's line is checked in two parts, leaving its number of points open.
  EXPECT_NE(lines[1].find(R"({"slice": 2, "press": 1, "release": 1.8, )"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"("circle": "closed", "tap": false, "cuts": 0})"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(R"("points": 21, "circle": null, "tap": false, "cuts": 0})"), std::string::npos) << lines[2];
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  // The last event falls in frame 180; a second later the run ends.
  EXPECT_NE(run.output.find("Stopped after 241 frames"), std::string::npos) << run.output;
}

TEST(GestureLog, AnUnwritableLogIsRefused) {
  const engine::testing::TempDir dirDir{"gesture-log-refused"};
  const std::string dir = dirDir.path().string();
  // The folders in the path don't exist, so opening the file fails even for a user whom no
  // permission would stop.
  auto run = e2e::RunSlicefield(
      {"--headless", "--frames", "1", "--gesture-log", dir + "/no/such/folder/out.jsonl", "--save-dir", dir});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("cannot write the gesture log"), std::string::npos) << run.output;
}

}  // namespace
