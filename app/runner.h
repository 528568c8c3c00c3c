#pragma once
// Runs the game: sets up the log, the content, the world and its services,
// boots the first scene and steps frames until a stop condition is met.

#include <iosfwd>
#include <optional>

#include "app/options.h"

namespace slicefield {

// What a run leaves for a caller that plays levels one after another.
struct RunOutcome {
  // The levels of the content's level set.
  std::optional<int> levelCount;
  // The bot's score at the results of the level it played.
  std::optional<int> botScore;
  // The level played last: its length and star thresholds.
  std::optional<float> levelSeconds;
  int thresholds[3] = {0, 0, 0};
};

// Returns the process exit status. `outcome`, when given, is filled in.
int RunGame(const AppOptions& options, std::ostream& err, RunOutcome* outcome = nullptr);

}  // namespace slicefield
