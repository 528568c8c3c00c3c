#pragma once
// `slicefield --balance-report`: every level played headless by the bot,
// careful and sloppy, a few seeds each, in this process one run after
// another; then a table per level of the scores' minimum, median and maximum
// against the level's three star thresholds.

#include <iosfwd>
#include <vector>

#include "app/options.h"

namespace slicefield {

// The scores of one level, and what it asks for.
struct LevelBalance {
  int level = 0;  // 0-based
  float seconds = 0.0f;
  int thresholds[3] = {0, 0, 0};
  std::vector<int> careful;
  std::vector<int> sloppy;
};

// Stars a score earns against thresholds (highest first, as the results do).
int StarsFor(int score, const int (&thresholds)[3]);
// Careful runs all earn three stars and sloppy ones at least one.
bool ThresholdsMet(const LevelBalance& level);
// The table, one row per level, and a closing verdict line.
void PrintBalanceTable(const std::vector<LevelBalance>& levels, int seeds, std::ostream& out);

// Plays the runs and prints the table to `out`; errors of the runs go to
// `err`. Exit status: 0 when every level's thresholds are met, 1 otherwise
// or when a run could not be played.
int RunBalanceReport(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace slicefield
