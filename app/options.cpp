/*
 * Turns the command line into AppOptions, or into a message and an exit outcome. ParseArguments
 * works in two passes: CLI11 first splits argv, storing flags and plain strings straight into the
 * options and numeric values as text. The helpers then read that text, and the rules between flags
 * are checked. Any helper or rule can throw a Refusal, which ends the second pass at the first
 * problem, so one run reports one sentence. After a failure the options may be partly filled and
 * should not be used.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/game_content.h"
#include "engine/platform/save_dir.h"

namespace slicefield {

namespace {

// A refused value, said as one sentence about the flag.
struct Refusal {
  // The complete message without the program's name, which the catch in ParseArguments puts in
  // front.
  std::string sentence;
};

// Reads the whole text as a T no smaller than min. Nothing may surround the digits: "12a" stops at
// the a, and an empty text or a leading space or plus sign fails outright; all of these get the
// whole-number message.
template <class T>
T WholeNumber(const std::string& flag, const std::string& text, T min) {
  T value{};
  const char* end = text.data() + text.size();
  // Unsigned reading refuses a sign outright; a negative number still gets the plain answer.
  const bool negative =
      text.size() > 1 && text.front() == '-' && text.find_first_not_of("0123456789", 1) == std::string::npos;
  // For "-5" read as unsigned, from_chars would report invalid text, and the user would be told to
  // give a whole number. Catching the shape beforehand gives the more useful answer.
  if (negative && min >= T{0}) throw Refusal{flag + " must be 0 or more"};
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Tested before the general error check, which would otherwise claim that a number such as
  // 99999999999 for an int is not a whole number.
  if (ec == std::errc::result_out_of_range)
    throw Refusal{fmt::format("{} must be at most {}", flag, std::numeric_limits<T>::max())};
  if (ec != std::errc{} || ptr != end) throw Refusal{flag + " must be a whole number, such as 3"};
  if (value < min) throw Refusal{fmt::format("{} must be {} or more", flag, min)};
  return value;
}

// The whole text as a number, whatever the user's locale.
bool ReadDouble(const std::string& text, double& value) {
#if defined(__cpp_lib_to_chars)
  // from_chars skips no leading space and ignores the locale, and the end test refuses trailing
  // text, so "2.5s" fails. It does accept "inf" and "nan", which is why the callers test for
  // finite values themselves.
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
#else
  // The browser build's library reads no floating point with from_chars.
  std::istringstream in(text);
  // The classic locale keeps the point as the decimal sign even where the user's locale has a
  // comma. Turning off space skipping and then peeking for the end make this branch refuse
  // surrounding text as the other one does.
  in.imbue(std::locale::classic());
  in >> std::noskipws >> value;
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
#endif
}

double Seconds(const std::string& flag, const std::string& text) {
  double value = 0.0;
  // The finite test has to come before the sign test, because comparing a NaN with 0 is false and
  // would let it through.
  if (!ReadDouble(text, value) || !std::isfinite(value))
    throw Refusal{flag + " must be a number of seconds, such as 2.5"};
  if (value < 0.0) throw Refusal{flag + " must be 0 or more"};
  return value;
}

// "WIDTHxHEIGHT" in screen points.
void WindowSize(const std::string& flag, const std::string& text, AppOptions& options) {
  // Splits at the first x of either case and reads each side in full. For "1280x720" the x is at
  // 4, so the width is read from positions 0 to 3 and the height from 5 on. "1280x" fails on an
  // empty height, and "1280x720x2" because the height stops at the second x.
  const std::string shape = flag + " must be WIDTHxHEIGHT, such as 1280x720";
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) throw Refusal{shape};
  int w = 0, h = 0;
  const char* begin = text.data();
  const auto [wEnd, wErr] = std::from_chars(begin, begin + x, w);
  const auto [hEnd, hErr] = std::from_chars(begin + x + 1, begin + text.size(), h);
  if (wErr != std::errc{} || hErr != std::errc{} || wEnd != begin + x || hEnd != begin + text.size())
    throw Refusal{shape};
  constexpr int kMax = 16384;
  // A negative side such as "-5x400" parses as a number and is refused here, with the minimum size
  // as the message rather than the shape.
  if (w < kMinWindowWidth || h < kMinWindowHeight)
    throw Refusal{fmt::format("{} must be at least {}x{}", flag, kMinWindowWidth, kMinWindowHeight)};
  if (w > kMax || h > kMax) throw Refusal{fmt::format("{} must be at most {}x{}", flag, kMax, kMax)};
  // Stored only after both sides have passed, so a refused value never leaves one dimension set
  // without the other.
  options.windowWidth = w;
  options.windowHeight = h;
}

// "TOP,RIGHT,BOTTOM,LEFT" in screen points, each 0 or more.
std::array<float, 4> SafeArea(const std::string& flag, const std::string& text) {
  const std::string shape = flag + " must be TOP,RIGHT,BOTTOM,LEFT in screen points, such as 47,0,34,0";
  std::array<float, 4> out{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The first three edges must end at a comma, while the last takes all the remaining text. So
    // "1,2,3" fails when the third edge finds no comma, and "1,2,3,4,5" fails because the last
    // piece, "4,5", is not a number.
    const std::size_t comma = i + 1 < out.size() ? text.find(',', at) : text.size();
    if (comma == std::string::npos) throw Refusal{shape};
    double edge = 0.0;
    if (!ReadDouble(text.substr(at, comma - at), edge) || !std::isfinite(edge)) throw Refusal{shape};
    if (edge < 0.0 || edge > 1000.0) throw Refusal{flag + " must be between 0 and 1000 points on each edge"};
    out[i] = static_cast<float>(edge);
    // Steps past the comma: in "47,0,34,0" the pieces start at 0, 3, 5 and 8. After the last edge
    // this lies beyond the text but is not used again.
    at = comma + 1;
  }
  return out;
}

// One line per flag: its name and value, what it does, and its default.
std::string HelpText(const CLI::App& app) {
  // Built from the options registered with the parser, so a new flag shows up here without further
  // work. Names are padded to 22 characters; a longer one pushes its description to the right.
  std::string text = app.get_description() + "\n\nUsage: slicefield [flags]\n\n";
  for (const CLI::Option* option : app.get_options()) {
    std::string name = option->get_name(false, true);
    if (const std::string value = option->get_type_name(); !value.empty()) name += " " + value;
    std::string line = fmt::format("  {:<22} {}", name, option->get_description());
    if (const std::string fallback = option->get_default_str(); !fallback.empty())
      line += " (default: " + fallback + ")";
    text += line + "\n";
  }
  return text;
}

}  // namespace

// Strings and flags are bound directly to the options, so one that is not given keeps the value
// the caller passed in. The numeric flags are handled through their option pointers in the second
// pass.
ParseOutcome ParseArguments(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                            std::ostream& err) {
  CLI::App app{"Slicefield: slice, cut and circle the enemies crossing the field.", "slicefield"};
  app.set_help_flag("-h,--help", "Print this list of flags and exit");
  app.set_version_flag("--version", std::string("slicefield ") + SLICEFIELD_VERSION, "Print the version and exit");

  // Numbers are taken as text and read here, so a refusal is one sentence
  // about the flag rather than the parser's own wording.
  std::string frames, seconds, seed, level, windowSize, safeArea, balanceSeeds;
  app.add_flag("--headless", options.headless, "Run without a window or sound, with a fixed time step");
  auto* framesFlag = app.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  auto* secondsFlag = app.add_option("--seconds", seconds, "Stop after S seconds of unscaled time")->type_name("S");
  auto* seedFlag =
      app.add_option("--seed", seed, "Seed of the world's random generator")->type_name("N")->default_str("0");
  // The default text here is only for the help list; it does not set the variable, so without the
  // flag saveDir is left as it was. The same holds for the other defaults given this way.
  app.add_option("--save-dir", options.saveDir, "Folder of the saved progress")
      ->type_name("DIR")
      ->default_str(engine::DefaultSaveDir().string());
  // Calls the same lookup that handles an empty folder name, so the help shows the folder that
  // would be found from the current directory.
  app.add_option("--content", options.contentDir, "Content folder to load")
      ->type_name("DIR")
      ->default_str(ResolveContentDir("").string());
  app.add_option("--scene", options.scene, "Boot into this scene instead of the boot scene")->type_name("NAME");
  auto* levelFlag =
      app.add_option("--level", level, "Boot straight into the level at this index (0 is the first)")->type_name("N");
  auto* windowSizeFlag = app.add_option("--window-size", windowSize, "Open the window at this size in screen points")
                             ->type_name("WxH")
                             ->default_str("1280x720");
  auto* safeAreaFlag = app.add_option("--safe-area", safeArea,
                                      "Keep the HUD and menus clear of these edges, as a phone's notch and bars")
                           ->type_name("T,R,B,L")
                           ->default_str("0,0,0,0");
  app.add_flag("--log-json", options.logJson, "Write the log as JSON lines");
  app.add_flag("--editor", options.editor, "Development mode");
  app.add_flag("--mobile", options.mobile, "Behave as on a phone");
  app.add_option("--input", options.inputFile, "Replay pointer events from a JSON-lines file")->type_name("FILE");
  app.add_option("--record-input", options.recordInputFile, "Write the pointer events seen to a JSON-lines file")
      ->type_name("FILE");
  app.add_option("--screenshot", options.screenshotFile,
                 "Write a PNG of the last frame (with --frames, not --headless)")
      ->type_name("FILE");
  app.add_flag("--autoplay", options.autoplay,
               "The bot plays a level (the --level given, else the menu's next one) and returns to the menu");
  app.add_flag("--balance-report", options.balanceReport,
               "Play every level headless with the bot, careful and sloppy, and print the scores against the stars");
  auto* seedsFlag = app.add_option("--balance-seeds", balanceSeeds, "Runs per level and skill of --balance-report")
                        ->type_name("N")
                        ->default_str("5");
  auto* skillFlag =
      app.add_option("--autoplay-skill", options.autoplaySkill, "How well the bot plays: careful or sloppy")
          ->type_name("SKILL")
          ->default_str("careful");
  app.add_option("--gesture-log", options.gestureLogFile, "Write one JSON line per ended slice to this file")
      ->type_name("FILE");

  try {
    // CLI11 reports help and version requests as exceptions derived from ParseError, so their
    // handlers must stand before the general one, or both would end as failures.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << HelpText(app);
    return ParseOutcome::ExitSuccess;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return ParseOutcome::ExitSuccess;
  } catch (const CLI::ParseError& e) {
    err << "slicefield: " << e.what() << "\n"
        << "Run with --help for the list of flags.\n";
    return ParseOutcome::ExitFailure;
  }

  try {
    // The count tells a flag that was given from one that was not, so --frames 0 is stored as 0
    // while a missing flag leaves the optional unset. The order of these lines also decides which
    // problem is reported when several values are wrong.
    if (framesFlag->count()) options.frames = WholeNumber<int>("--frames", frames, 0);
    if (secondsFlag->count()) options.seconds = Seconds("--seconds", seconds);
    if (seedFlag->count()) options.seed = WholeNumber<std::uint64_t>("--seed", seed, 0);
    if (levelFlag->count()) options.level = WholeNumber<int>("--level", level, 0);
    if (windowSizeFlag->count()) WindowSize("--window-size", windowSize, options);
    if (safeAreaFlag->count()) options.safeArea = SafeArea("--safe-area", safeArea);
    // Anything that can be read counts (a pipe, a device); a folder cannot.
    if (!options.inputFile.empty() &&
        (!std::filesystem::exists(options.inputFile) || std::filesystem::is_directory(options.inputFile)))
      throw Refusal{"--input must name an existing file; there is none at " + options.inputFile};
    if (seedsFlag->count()) {
      options.balanceSeeds = WholeNumber<int>("--balance-seeds", balanceSeeds, 1);
      if (!options.balanceReport) throw Refusal{"--balance-seeds needs --balance-report"};
    }
    // The level is tested for being set, not for its value, so --level 0 is refused too. This has
    // to follow the reading of --level above, which fills it in.
    if (options.balanceReport && (options.autoplay || !options.inputFile.empty() || options.level))
      throw Refusal{"--balance-report plays every level itself, so it takes no --autoplay, --input or --level"};
    if (skillFlag->count() && options.autoplaySkill != "careful" && options.autoplaySkill != "sloppy")
      throw Refusal{"--autoplay-skill must be careful or sloppy"};
    // This also covers --balance-report with a skill: that report has already refused --autoplay,
    // so the flag is turned down here, in keeping with a report that sets the skill for each run
    // itself.
    if (skillFlag->count() && !options.autoplay) throw Refusal{"--autoplay-skill needs --autoplay"};
    if (options.autoplay && !options.inputFile.empty())
      throw Refusal{"--autoplay plays by itself, so it cannot be used with --input"};
    if (!options.screenshotFile.empty() && !options.frames)
      throw Refusal{"--screenshot needs --frames, to know which frame to keep"};
    if (!options.screenshotFile.empty() && options.headless)
      throw Refusal{"--screenshot needs a window, so it cannot be used with --headless"};
  } catch (const Refusal& refusal) {
    err << "slicefield: " << refusal.sentence << "\n";
    return ParseOutcome::ExitFailure;
  }
  // Reached only when both passes succeeded, so every number given has been range-checked and the
  // flags fit together.
  return ParseOutcome::Run;
}

}  // namespace slicefield
