/*
 * Checks the verdict on star thresholds and the printed balance table on made-up scores, so no
 * level is played. Level() supplies the shared 30 seconds and 40/80/120 thresholds, and each test
 * varies the runs.
 */
#include "app/balance_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using slicefield::LevelBalance;

LevelBalance Level(std::vector<int> careful, std::vector<int> sloppy) {
  LevelBalance level;
  level.seconds = 30;
  level.thresholds[0] = 40;
  level.thresholds[1] = 80;
  level.thresholds[2] = 120;
  level.careful = std::move(careful);
  level.sloppy = std::move(sloppy);
  return level;
}

TEST(BalanceReport, ALevelIsMetWhenEveryCarefulRunEarnsThreeStarsAndEverySloppyOneAtLeastOne) {
  // The failing cases sit one point under a bound: 119 misses the 120 for three stars, 39 the 40
  // for one, while 120 and 40 themselves pass. An empty list of runs counts as not met.
  const struct {
    const char* what;
    LevelBalance level;
    bool met;
  } cases[] = {
      {"all good", Level({120, 150, 200}, {40, 60, 90}), true},
      {"one careful run short of three", Level({119, 150, 200}, {40, 60, 90}), false},
      {"one sloppy run without a star", Level({120, 150, 200}, {39, 60, 90}), false},
      {"no careful run played", Level({}, {40}), false},
      {"no sloppy run played", Level({130}, {}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(slicefield::ThresholdsMet(c.level), c.met) << c.what;
}

TEST(BalanceReport, TheTableHasARowPerLevelWithMinMedianAndMax) {
  std::vector<LevelBalance> levels = {Level({130, 150, 170, 190}, {50, 70, 90}), Level({100}, {10})};
  // Levels count from 0 but print from 1, so this one is looked for as row 2.
  levels[1].level = 1;
  std::ostringstream out;
  slicefield::PrintBalanceTable(levels, 4, out);
  const std::string table = out.str();
  // Careful 130 160 190 (the median of four is the mean of the middle two), sloppy 50 70 90.
  EXPECT_NE(table.find("    1   30s    40/  80/ 120   130  160  190 (3*)     50   70   90 (1*)   yes"),
            std::string::npos)
      << table;
  // A single run is its own minimum, median and maximum.
  EXPECT_NE(table.find("    2   30s    40/  80/ 120   100  100  100 (2*)     10   10   10 (0*)   no"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Thresholds not met on every level"), std::string::npos) << table;
}

}  // namespace
