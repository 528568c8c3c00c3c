#pragma once
// Runs the game: sets up the log, the content, the world and its services,
// boots the first scene and steps frames until a stop condition is met.

#include <iosfwd>

#include "app/options.h"

namespace slicefield {

// Returns the process exit status.
int RunGame(const AppOptions& options, std::ostream& err);

}  // namespace slicefield
