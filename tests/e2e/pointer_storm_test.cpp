// A pointer storm: a seeded random stream of presses, moves and releases at
// 1,000 events a second, over the menu and over every level of the content,
// played by the real program. Nothing may crash, and under the asan preset
// nothing may touch memory it does not own. STORM_SECONDS sets the length of
// each storm in game seconds (default 10); STORM_SEED its seed (default 1).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

constexpr double kEventsPerSecond = 1000.0;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

double StormSeconds() {
  const char* value = std::getenv("STORM_SECONDS");
  return value != nullptr && *value != '\0' ? std::atof(value) : 10.0;
}

std::uint32_t StormSeed() {
  const char* value = std::getenv("STORM_SEED");
  return value != nullptr && *value != '\0' ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : 1u;
}

// The storm as an input file, one event every millisecond: taps (a press, a
// few moves of a pixel or two, a release within 150 ms) anywhere on the
// screen, drags of up to a second and a half at changing speeds, sometimes
// leaving the window, and hovering moves between them.
int WriteStorm(const std::string& path, double seconds, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> jitter(0.0, 1.5);
  std::ofstream out(path);
  const int events = static_cast<int>(seconds * kEventsPerSecond);
  double x = kScreenWidth / 2.0, y = kScreenHeight / 2.0;
  int written = 0;
  auto emit = [&](const char* type) {
    if (written >= events) return;
    out << "{\"t\": " << written / kEventsPerSecond << ", \"type\": \"" << type << "\", \"x\": " << x
        << ", \"y\": " << y << "}\n";
    ++written;
  };
  while (written < events) {
    const double kind = unit(rng);
    const bool tap = kind < 0.65, hover = kind >= 0.9;
    const int length = tap ? 5 + static_cast<int>(unit(rng) * 145) : 50 + static_cast<int>(unit(rng) * 1450);
    if (!hover) {
      x = unit(rng) * kScreenWidth;
      y = unit(rng) * kScreenHeight;
      emit("press");
    }
    double vx = (unit(rng) - 0.5) * 6.0, vy = (unit(rng) - 0.5) * 6.0;
    for (int i = 0; i < length && written < events; ++i) {
      if (tap) {
        x += jitter(rng) * 0.1;
        y += jitter(rng) * 0.1;
      } else {
        vx += jitter(rng) * 0.2;
        vy += jitter(rng) * 0.2;
        x = std::clamp(x + vx, -40.0, kScreenWidth + 40.0);
        y = std::clamp(y + vy, -40.0, kScreenHeight + 40.0);
      }
      emit("move");
    }
    if (!hover) emit("release");
  }
  return written;
}

int LevelCount() {
  std::ifstream in(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content/records/levels/all.json");
  const auto set = nlohmann::json::parse(in, nullptr, false);
  if (set.is_discarded()) return 0;
  return static_cast<int>(set["fields"]["levels"].size());
}

// Storms the scene reached by `where` (the menu, or --level N) and checks the run ended well.
void Storm(const std::vector<std::string>& where, const std::string& tag, std::uint32_t seed) {
  const engine::testing::TempDir scratch{"storm-" + tag};
  const std::string dir = scratch.path().string();
  const std::string input = dir + "/storm.jsonl";
  const double seconds = StormSeconds();
  const int events = WriteStorm(input, seconds, seed);
  std::vector<std::string> args = {"--headless", "--seconds",          std::to_string(seconds + 0.5),
                                   "--seed",     std::to_string(seed), "--input",
                                   input,        "--save-dir",         dir};
  args.insert(args.end(), where.begin(), where.end());
  const auto run = e2e::RunSlicefield(args);
  EXPECT_EQ(run.exitCode, 0) << tag << " after a storm of " << events << " events\n"
                             << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  // The one error the game logs by design: the pause control pressed during a tutorial.
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("[error]", 0) == 0 && line.rfind("[error] TogglePause: state Tutorial ", 0) != 0)
      ADD_FAILURE() << tag << ": " << line;
  std::printf("storm over %s: %d events\n", tag.c_str(), events);
  if (const char* keep = std::getenv("STORM_LOG"); keep != nullptr && *keep != '\0')
    std::ofstream(std::string(keep) + "-" + tag + ".log") << run.output;
}

TEST(PointerStorm, TheMenuTakesAThousandEventsASecond) { Storm({}, "menu", StormSeed()); }

TEST(PointerStorm, EveryLevelTakesAThousandEventsASecond) {
  const int levels = LevelCount();
  ASSERT_GT(levels, 0);
  for (int level = 0; level < levels; ++level)
    Storm({"--level", std::to_string(level)}, "level " + std::to_string(level),
          StormSeed() + 1 + static_cast<std::uint32_t>(level));
}

}  // namespace
