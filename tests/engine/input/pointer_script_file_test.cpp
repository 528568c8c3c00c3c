/*
 * Checks how pointer scripts, text with one JSON object per line, are read and written. Parsing
 * gives a result that holds either the events or one error naming the source and, where a line is
 * at fault, its number. Most tests feed the parser from memory; the last writes real files to
 * reach the errors that come from opening a path. Expected messages are compared whole, so
 * rewording one in the parser breaks a test here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/pointer_script_file.h"
#include "engine/testing/temp_dir.h"

namespace {

using engine::PointerActionType;
using engine::PointerDevice;
using engine::TimedPointerEvent;

// No file is opened: the name only supplies the prefix of error messages, which is why expected
// errors below start with in.jsonl.
engine::PointerScript Parse(const std::string& text) {
  std::istringstream in(text);
  return engine::ParsePointerScript(in, "in.jsonl");
}

TEST(PointerScriptFile, ReadsEveryKindOfLine) {
  // The lines differ in form on purpose: one is blank and skipped, one ends in a carriage return
  // and line feed, and the last has no line break and its keys in another order. Two events at
  // 0.25 show that equal times are accepted.
  const auto script = Parse(
      "{\"t\": 0, \"type\": \"move\", \"x\": 10, \"y\": 20.5}\n"
      "\n"
      "{\"t\": 0.25, \"type\": \"press\", \"x\": -3, \"y\": 4, \"device\": \"mouse\", \"button\": 3}\r\n"
      "{\"type\": \"release\", \"y\": 4, \"x\": 5, \"t\": 0.25, \"device\": \"touch\"}");
  ASSERT_TRUE(script.ok()) << script.error;
  // Left-out keys get defaults: no device reads as Script, no button as 0.
  const std::vector<TimedPointerEvent> expected = {
      {0.0, {PointerActionType::Move, {10.0f, 20.5f}, PointerDevice::Script, 0}},
      {0.25, {PointerActionType::Press, {-3.0f, 4.0f}, PointerDevice::Mouse, 3}},
      {0.25, {PointerActionType::Release, {5.0f, 4.0f}, PointerDevice::Touch, 0}},
  };
  EXPECT_EQ(script.events, expected);
}

TEST(PointerScriptFile, FormattedLinesReadBackToTheSameEvents) {
  // Values that short formatting would damage: six significant digits would turn 12345.678 into
  // 12345.7 and the second time into 0.7, and the comparison at the end allows no tolerance.
  const std::vector<TimedPointerEvent> events = {
      {1.0 / 60.0, {PointerActionType::Move, {0.1f, 719.9f}, PointerDevice::Script, 0}},
      {0.7000000000000001, {PointerActionType::Press, {1e-3f, 12345.678f}, PointerDevice::Mouse, 1}},
      {2.5, {PointerActionType::Release, {-0.5f, 3.0f}, PointerDevice::Touch, 0}},
      {3.0, {PointerActionType::Wheel, {640.0f, 360.0f}, PointerDevice::Mouse, 0, {0.0f, -2.5f}}},
  };
  std::string text;
  for (const auto& e : events) text += engine::FormatPointerScriptLine(e) + "\n";
  // Button 0 is left out of the text and comes back as the default; a whole number such as 3.0f is
  // written without a fraction.
  EXPECT_EQ(engine::FormatPointerScriptLine(events[2]),
            R"({"t": 2.5, "type": "release", "x": -0.5, "y": 3, "device": "touch"})");
  // The wheel becomes a single number, the vertical part of {0, -2.5}; the horizontal 0 does not
  // appear in the text.
  EXPECT_EQ(engine::FormatPointerScriptLine(events[3]),
            R"({"t": 3, "type": "wheel", "x": 640, "y": 360, "device": "mouse", "wheel": -2.5})");
  const auto script = Parse(text);
  ASSERT_TRUE(script.ok()) << script.error;
  EXPECT_EQ(script.events, events);
}

TEST(PointerScriptFile, RefusesABadLineNamingFileAndLine) {
  // Its time of 1 is what makes the case with 0.5 run backwards.
  const std::string good = R"({"t": 1, "type": "move", "x": 1, "y": 2})";
  struct Case {
    std::string line;
    std::string error;
  };
  // Near neighbours fail at different stages: 1e999 overflows a double and is refused as JSON,
  // while -1e300 is a valid double too large for a float coordinate. The NUL bytes are joined on
  // as characters because a string built from a plain literal would end at them. Columns count
  // from 1: the good line has 40 bytes, so a NUL after it is at column 41. A repeated key is
  // refused even when both values agree.
  const std::vector<Case> cases = {
      {"{\"t\": 1, \"type\": \"move\"", "in.jsonl:2: not valid JSON"},
      {"garbage \x01\xff", "in.jsonl:2: not valid JSON"},
      {"[1, 2, 3]", "in.jsonl:2: expected a JSON object"},
      {R"({"type": "move", "x": 1, "y": 2})", "in.jsonl:2: missing \"t\""},
      {R"({"t": "1", "type": "move", "x": 1, "y": 2})", "in.jsonl:2: \"t\" must be a number"},
      {R"({"t": 1e999, "type": "move", "x": 1, "y": 2})", "in.jsonl:2: not valid JSON"},
      {R"({"t": 1, "type": "move", "x": -1e300, "y": 2})", "in.jsonl:2: \"x\" is out of range"},
      {R"({"t": -1, "type": "move", "x": 1, "y": 2})", "in.jsonl:2: \"t\" must not be negative"},
      {R"({"t": 0.5, "type": "move", "x": 1, "y": 2})", "in.jsonl:2: \"t\" 0.5 is earlier than the line before (1)"},
      {R"({"t": 1, "x": 1, "y": 2})", "in.jsonl:2: missing \"type\""},
      {R"({"t": 1, "type": "tap", "x": 1, "y": 2})",
       "in.jsonl:2: \"type\" must be \"move\", \"press\", \"release\" or \"wheel\""},
      {R"({"t": 1, "type": 2, "x": 1, "y": 2})",
       "in.jsonl:2: \"type\" must be \"move\", \"press\", \"release\" or \"wheel\""},
      {R"({"t": 1, "type": "move", "y": 2})", "in.jsonl:2: missing \"x\""},
      {R"({"t": 1, "type": "move", "x": 1, "y": null})", "in.jsonl:2: \"y\" must be a number"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2, "z": 3})", "in.jsonl:2: unknown key \"z\""},
      {R"({"t": 1, "type": "wheel", "x": 1, "y": 2})", "in.jsonl:2: missing \"wheel\""},
      {R"({"t": 1, "type": "wheel", "x": 1, "y": 2, "wheel": "up"})", "in.jsonl:2: \"wheel\" must be a number"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2, "wheel": 1})",
       "in.jsonl:2: \"wheel\" belongs to a \"wheel\" line only"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2, "device": "pen"})",
       "in.jsonl:2: \"device\" must be \"mouse\", \"touch\" or \"script\""},
      {R"({"t": 1, "type": "press", "x": 1, "y": 2, "button": 1.5})",
       "in.jsonl:2: \"button\" must be a whole number from 0 to 255"},
      {R"({"t": 1, "type": "press", "x": 1, "y": 2, "button": -1})",
       "in.jsonl:2: \"button\" must be a whole number from 0 to 255"},
      {std::string(R"({"t": 1, "type": "move", "x": 1, "y": 2})") + '\0', "in.jsonl:2: a NUL byte at column 41"},
      {std::string(R"({"t": 1, "type": "mo)") + '\0' + R"(ve", "x": 1, "y": 2})",
       "in.jsonl:2: a NUL byte at column 21"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2} {"t": 2})", "in.jsonl:2: not valid JSON"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2}])", "in.jsonl:2: not valid JSON"},
      {R"({"t": 1, "type": "move", "x": 1, "y": 2, "x": 500})", "in.jsonl:2: \"x\" is given twice"},
      {R"({"t": 1, "t": 1, "type": "move", "x": 1, "y": 2})", "in.jsonl:2: \"t\" is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto script = Parse(good + "\n" + c.line + "\n" + good + "\n");
    EXPECT_FALSE(script.ok());
    EXPECT_EQ(script.error, c.error);
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(PointerScriptFile, ALineLongerThan64KiBIsRefusedWithoutReadingOn) {
  const std::string good = R"({"t": 1, "type": "move", "x": 1, "y": 2})";
  // Spaces are valid JSON: only the length is wrong.
  const std::string longest = good + std::string(engine::kMaxPointerScriptLine - good.size(), ' ');
  EXPECT_TRUE(Parse(good + "\n" + longest + "\n").ok()) << "64 KiB exactly is a line";
  EXPECT_TRUE(Parse(good + "\n" + longest + "\r\n").ok()) << "the line break is not counted";
  // One more space makes 65537 bytes, the smallest length that is refused.
  const auto refused = Parse(good + "\n" + longest + " \n" + good + "\n");
  EXPECT_EQ(refused.error, "in.jsonl:2: the line is longer than 65536 bytes");
  EXPECT_TRUE(refused.events.empty());

  // A stream that never ends a line, such as /dev/zero, is refused after 64 KiB.
  struct Endless : std::streambuf {
    std::size_t served = 0;
    char block[4096] = {};
    // Hands out the same block of zeros at each refill and never reports the end, so only the
    // parser's own limit can stop the reading.
    int_type underflow() override {
      served += sizeof block;
      setg(block, block, block + sizeof block);
      return traits_type::to_int_type(block[0]);
    }
  } endless;
  std::istream in(&endless);
  // The block is all NUL bytes, yet the length error is expected: the limit has to act before the
  // search for NUL bytes.
  const auto zeros = engine::ParsePointerScript(in, "/dev/zero");
  EXPECT_EQ(zeros.error, "/dev/zero:1: the line is longer than 65536 bytes");
  // Passing the limit takes 17 blocks of 4096 bytes; the bound of twice the limit, 32 blocks,
  // leaves room for reading ahead.
  EXPECT_LE(endless.served, 2 * engine::kMaxPointerScriptLine);
}

TEST(PointerScriptFile, ReadsFilesAndRefusesOnesThatCannotBeRead) {
  const engine::testing::TempDir scratch{"pointer-script-test"};
  const std::filesystem::path& dir = scratch.path();
  const auto good = dir / "good.jsonl";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read below.
  std::ofstream(good) << R"({"t": 0.5, "type": "press", "x": 1, "y": 2})"
                      << "\n";
  const auto bad = dir / "bad.jsonl";
  std::ofstream(bad) << R"({"t": 0.5, "type": "press", "x": 1, "y": 2})"
                     << "\n"
                     << "\n"
                     << "oops\n";

  const auto read = engine::ReadPointerScriptFile(good);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.events.size(), 1u);
  EXPECT_EQ(engine::ReadPointerScriptFile(bad).error, bad.string() + ":3: not valid JSON");
  EXPECT_EQ(engine::ReadPointerScriptFile(dir / "missing.jsonl").error,
            (dir / "missing.jsonl").string() + ": cannot be opened");
  // A folder needs its own check: on some platforms it opens like a file and then yields no data,
  // which would look like the valid empty script below.
  EXPECT_EQ(engine::ReadPointerScriptFile(dir).error, dir.string() + ": is a folder, not an input file");
  std::ofstream(dir / "empty.jsonl").close();
  const auto empty = engine::ReadPointerScriptFile(dir / "empty.jsonl");
  // An empty file is a success with no events, so ok() does not promise that there is anything to
  // play.
  EXPECT_TRUE(empty.ok()) << empty.error;
  EXPECT_TRUE(empty.events.empty());
}

}  // namespace
