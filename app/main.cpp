/*
 * Parses the flags, then hands over to the balance report or a single game and returns its status.
 */
#include <iostream>

#include "app/balance_report.h"
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  slicefield::AppOptions options;
  switch (slicefield::ParseArguments(argc, argv, options, std::cout, std::cerr)) {
    case slicefield::ParseOutcome::ExitSuccess: return 0;
    case slicefield::ParseOutcome::ExitFailure: return slicefield::kUsageError;
    case slicefield::ParseOutcome::Run: break;
  }
  if (options.balanceReport) return slicefield::RunBalanceReport(options, std::cout, std::cerr);
  // Set only after the report's branch, because the report must get control back after each run.
  options.endProcessWhenStopped = true;
  return slicefield::RunGame(options, std::cerr);
}
