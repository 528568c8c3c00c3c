#include "app/options.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace slicefield {

ParseOutcome ParseArguments(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                            std::ostream& err) {
  CLI::App app{"Slicefield: slice, cut and circle the enemies crossing the field.", "slicefield"};
  app.set_version_flag("--version", std::string("slicefield ") + SLICEFIELD_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window or sound, with a fixed time step");
  app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", options.seconds, "Stop after S seconds of unscaled time")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the world's random generator")->check(CLI::NonNegativeNumber);
  app.add_option("--save-dir", options.saveDir, "Folder of the saved progress (default: the user's data folder)");
  app.add_option("--content", options.contentDir, "Content folder to load instead of the built-in one");
  app.add_option("--scene", options.scene, "Boot into this scene instead of the boot scene");
  app.add_flag("--log-json", options.logJson, "Write the log as JSON lines");
  app.add_flag("--editor", options.editor, "Development mode");
  app.add_flag("--mobile", options.mobile, "Behave as on a phone");
  app.add_option("--input", options.inputFile, "Replay pointer events from a JSON-lines file")
      ->check(CLI::ExistingFile);
  app.add_option("--record-input", options.recordInputFile, "Write the pointer events seen to a JSON-lines file");
  app.add_option("--level", options.level, "Boot straight into the level at this index (0 is the first)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--autoplay", options.autoplay,
               "The bot plays a level (the --level given, else the menu's next one) and returns to the menu")
      ->excludes("--input");
  app.add_option("--autoplay-skill", options.autoplaySkill, "How well the bot plays: careful or sloppy")
      ->check(CLI::IsMember({"careful", "sloppy"}))
      ->needs("--autoplay");
  auto* frames = app.get_option("--frames");
  app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame (needs --frames)")
      ->needs(frames)
      ->excludes("--headless");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return ParseOutcome::ExitSuccess;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return ParseOutcome::ExitSuccess;
  } catch (const CLI::ParseError& e) {
    err << "slicefield: " << e.what() << "\n"
        << "Run with --help for the list of flags.\n";
    return ParseOutcome::ExitFailure;
  }
  return ParseOutcome::Run;
}

}  // namespace slicefield
