#pragma once
// The game in a browser page: the same start as RunGame, without threads
// (the content is read, and the progress opened, on the page's one thread),
// and the browser drives the frames, one per animation frame, instead of a
// loop: nothing blocks the page.

#include <ostream>

#include "app/options.h"

namespace slicefield {

// Starts the run and returns at once (0), leaving its frames to the browser;
// a start that fails returns its status, having said why.
int StartGameInBrowser(const AppOptions& options, std::ostream& err);

}  // namespace slicefield
