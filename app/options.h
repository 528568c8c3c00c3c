#pragma once
// The command line of `slicefield`.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace slicefield {

struct AppOptions {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;  // of unscaled time, so a paused game still ends
  std::uint64_t seed = 0;
  std::string saveDir;
  std::string contentDir;
  std::string scene;  // boot into this scene instead of the boot scene
  bool logJson = false;
  bool editor = false;
  bool mobile = false;
  std::string inputFile;        // replay pointer events from this file
  std::string recordInputFile;  // write the pointer events seen to this file
  std::string screenshotFile;   // a PNG of the last frame drawn
  std::optional<int> level;     // boot straight into this level index
  bool autoplay = false;        // the bot plays, through the pointer
  std::string autoplaySkill = "careful";
  // Play every level with the bot, headless, and print the scores against
  // the star thresholds instead of running the game.
  bool balanceReport = false;
  int balanceSeeds = 5;  // runs per level and skill
  // False when the caller has set the log up itself (the balance report's runs).
  bool installLog = true;
  // The window's size in screen points; unset opens the default size.
  std::optional<int> windowWidth;
  std::optional<int> windowHeight;
  // What a phone's notch, corners and bars cover, in screen points from the
  // top, right, bottom and left edges, for trying a phone's layout in a window.
  std::array<float, 4> safeArea{};
  std::string gestureLogFile;  // one JSON line per ended slice
  // Set by the program itself, never by a flag: once a run has stopped and its
  // saves are on disk the process ends there, leaving the window, the driver,
  // the audio device and the memory to the operating system. Callers that run
  // the game in their own process leave it off.
  bool endProcessWhenStopped = false;
};

enum class ParseOutcome { Run, ExitSuccess, ExitFailure };

// Exit status for refused flags or values.
inline constexpr int kUsageError = 2;

// The smallest window the game opens (and lets the player shrink it to), in
// screen points: narrower than any phone held upright.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 320;

// Parses argv into `options`. Help and version go to `out`; refusals to `err`,
// in one plain sentence.
ParseOutcome ParseArguments(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                            std::ostream& err);

}  // namespace slicefield
