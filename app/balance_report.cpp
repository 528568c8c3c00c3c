/*
 * Plays every level with the bot under each skill and seed, gathers the scores into one
 * LevelBalance per level and prints them against the star thresholds. RunBalanceReport drives it:
 * for each run it copies the options, prepares a save folder and an error sink, calls RunGame and
 * files the score that comes back. The runs must go one after another, since they share the
 * engine's log sinks. Table and exit status both rest on ThresholdsMet, which judges a level by
 * its lowest careful and lowest sloppy score.
 */
#include "app/balance_report.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include <unistd.h>

#include <fmt/format.h>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/log_sinks.h"

namespace slicefield {

namespace {

constexpr const char* kSkills[] = {"careful", "sloppy"};

// Only errors reach the terminal, each saying which run it came from.
class RunErrorSink : public engine::LogSink {
public:
  // The stream is held by reference, so it must outlive the sink; the run's label is the sink's
  // own copy.
  RunErrorSink(std::ostream& err, std::string run) : err_(err), run_(std::move(run)) {}
  void Write(const engine::LogRecord& record) override {
    if (record.level == engine::LogLevel::Error) err_ << run_ << ": " << record.message << "\n";
  }

private:
  std::ostream& err_;
  std::string run_;
};

// A fresh save folder per run, so every run starts from no progress.
std::filesystem::path FreshSaveDir(int run) {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec) /
             fmt::format("slicefield-balance-{}-{}", static_cast<long>(getpid()), run);
  // Process ids come round again, so a folder of this name may be left from a run that was cut
  // short; it is emptied before use.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}

struct Spread {
  int min = 0, median = 0, max = 0;
};

// Takes the scores by value because it sorts them, which leaves the caller's list in run order.
// With an even count the median is the mean of the middle two, rounded by integer division: 10,
// 20, 25, 40 gives (20 + 25) / 2 = 22. No scores give all zeros.
Spread SpreadOf(std::vector<int> scores) {
  if (scores.empty()) return {};
  std::sort(scores.begin(), scores.end());
  const std::size_t n = scores.size();
  const int median = n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2;
  return {scores.front(), median, scores.back()};
}

std::string Cell(const std::vector<int>& scores, const int (&thresholds)[3]) {
  const Spread s = SpreadOf(scores);
  return fmt::format("{:>4} {:>4} {:>4} ({}*)", s.min, s.median, s.max, StarsFor(s.min, thresholds));
}

}  // namespace

// Expects thresholds in ascending order and tests from the top, so the first match is the highest
// star earned: with 100, 200, 300 a score of 250 fails the first test and returns 2. Reaching a
// threshold exactly counts.
int StarsFor(int score, const int (&thresholds)[3]) {
  if (score >= thresholds[2]) return 3;
  if (score >= thresholds[1]) return 2;
  if (score >= thresholds[0]) return 1;
  return 0;
}

bool ThresholdsMet(const LevelBalance& level) {
  // Without this test a skill with no scores would be judged by a minimum of 0, and a level whose
  // thresholds are still 0 would then earn three stars without having been played.
  if (level.careful.empty() || level.sloppy.empty()) return false;
  return StarsFor(SpreadOf(level.careful).min, level.thresholds) == 3 &&
         StarsFor(SpreadOf(level.sloppy).min, level.thresholds) >= 1;
}

void PrintBalanceTable(const std::vector<LevelBalance>& levels, int seeds, std::ostream& out) {
  out << fmt::format("Balance: {} levels, {} seeds each; scores min median max (stars of the lowest)\n", levels.size(),
                     seeds);
  out << fmt::format("{:>5} {:>5}  {:>14}  {:<20}  {:<20}  {}\n", "level", "time", "stars 1/2/3", "careful", "sloppy",
                     "met");
  bool all = true;
  for (const LevelBalance& level : levels) {
    const bool met = ThresholdsMet(level);
    all = all && met;
    out << fmt::format("{:>5} {:>4}s  {:>4}/{:>4}/{:>4}  {:<20}  {:<20}  {}\n", level.level + 1,
                       static_cast<int>(level.seconds), level.thresholds[0], level.thresholds[1], level.thresholds[2],
                       Cell(level.careful, level.thresholds), Cell(level.sloppy, level.thresholds), met ? "yes" : "no");
  }
  out << (all ? "Thresholds met: careful earns three stars and sloppy at least one on every level.\n"
              : "Thresholds not met on every level (see \"no\" above).\n");
}

int RunBalanceReport(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // Stays empty until the first run reports the level count, and the loop below runs on until
  // then. That needs at least one seed per skill, which ParseArguments ensures by refusing
  // --balance-seeds below 1.
  std::vector<LevelBalance> levels;
  int runs = 0;
  bool failed = false;
  // The first run says how many levels there are.
  for (int level = 0; levels.empty() || level < static_cast<int>(levels.size()); ++level) {
    for (const char* skill : kSkills) {
      for (int seed = 1; seed <= options.balanceSeeds; ++seed) {
        // Each run starts from a new copy, so its overrides never carry over to the next, while
        // settings such as the content folder pass through unchanged.
        AppOptions run = options;
        run.balanceReport = false;
        run.headless = true;
        run.autoplay = true;
        run.autoplaySkill = skill;
        run.level = level;
        run.seed = static_cast<std::uint64_t>(seed);
        run.installLog = false;
        const std::filesystem::path saves = FreshSaveDir(runs++);
        run.saveDir = saves.string();

        engine::Log::ClearSinks();
        engine::Log::AddSink(
            std::make_shared<RunErrorSink>(err, fmt::format("level {} {} seed {}", level + 1, skill, seed)));
        RunOutcome outcome;
        const int status = RunGame(run, err, &outcome);
        engine::Log::ClearSinks();
        std::error_code ec;
        std::filesystem::remove_all(saves, ec);

        if (levels.empty()) {
          if (!outcome.levelCount || *outcome.levelCount == 0) {
            err << "slicefield: --balance-report found no level set to play\n";
            return 1;
          }
          levels.resize(static_cast<std::size_t>(*outcome.levelCount));
        }
        LevelBalance& row = levels[static_cast<std::size_t>(level)];
        row.level = level;
        if (outcome.levelSeconds) {
          row.seconds = *outcome.levelSeconds;
          std::copy(std::begin(outcome.thresholds), std::end(outcome.thresholds), row.thresholds);
        }
        if (status != 0 || !outcome.botScore) {
          err << fmt::format("slicefield: level {} ({}, seed {}) was not played to its results\n", level + 1, skill,
                             seed);
          // The remaining runs still go ahead, so the table shows what could be played. The flag
          // is needed because the row may meet its thresholds on the other seeds alone, and the
          // exit status must still be 1.
          failed = true;
          continue;
        }
        (std::string(skill) == "careful" ? row.careful : row.sloppy).push_back(*outcome.botScore);
      }
    }
  }
  PrintBalanceTable(levels, options.balanceSeeds, out);
  if (failed) return 1;
  return std::all_of(levels.begin(), levels.end(), ThresholdsMet) ? 0 : 1;
}

}  // namespace slicefield
