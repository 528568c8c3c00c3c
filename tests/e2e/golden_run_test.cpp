// The golden run: a headless, seeded run of the second level, played by a
// recorded input file, must print the checked-in log line for line. Any
// change to what a deterministic run does shows here. When a change is meant
// (new content, a new log line), write the new log with
//   SLICEFIELD_UPDATE_GOLDEN=1 build/release/tests/test_e2e --gtest_filter='GoldenRun.*'
// and check the difference in before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(SLICEFIELD_SOURCE_DIR) / "tests/e2e/golden";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GoldenRun, TheRecordedLevelRunPrintsTheCheckedInLog) {
  const engine::testing::TempDir saves{"golden"};
  // The recording was made by --autoplay with the same seed and level; it
  // ran 2842 frames, through the results panel and back to the menu.
  const auto run = e2e::RunSlicefield({"--headless", "--level", "1", "--seed", "5", "--frames", "2842", "--input",
                                       (kGolden / "level1_input.jsonl").string(), "--save-dir", saves.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const fs::path logFile = kGolden / "level1.log";
  if (const char* update = std::getenv("SLICEFIELD_UPDATE_GOLDEN"); update && *update) {
    std::ofstream(logFile, std::ios::binary | std::ios::trunc) << run.output;
    GTEST_SKIP() << "wrote " << logFile;
  }
  const std::vector<std::string> expected = Lines(ReadFile(logFile));
  const std::vector<std::string> actual = Lines(run.output);
  ASSERT_FALSE(expected.empty()) << logFile << " is missing or empty";
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1 << " of " << logFile
                                      << " differs (see the comment at the top of this test)";
  EXPECT_EQ(actual.size(), expected.size())
      << "the run printed " << actual.size() << " lines, " << logFile << " holds " << expected.size();
}

}  // namespace
