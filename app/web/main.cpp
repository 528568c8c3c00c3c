// The `slicefield` program of the browser build: the page passes its URL's
// parameters as the command line (see web/shell.js).

#include <iostream>

#include "app/options.h"
#include "app/web/browser_runner.h"

int main(int argc, char** argv) {
  slicefield::AppOptions options;
  switch (slicefield::ParseArguments(argc, argv, options, std::cout, std::cerr)) {
    case slicefield::ParseOutcome::ExitSuccess: return 0;
    case slicefield::ParseOutcome::ExitFailure: return slicefield::kUsageError;
    case slicefield::ParseOutcome::Run: break;
  }
  return slicefield::StartGameInBrowser(options, std::cerr);
}
