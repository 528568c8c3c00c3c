// The content check at start, met the way a content maker meets it: a copy of
// the shipped content with one fault, and the program refusing it with the
// file (and place) of the fault before the game starts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run_program.h"
#include "engine/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The source tree's own content. The tests only read and copy it; faults are made in the copy.
const fs::path kContent = fs::path(SLICEFIELD_SOURCE_DIR) / "content";

// A missing or malformed file makes the parse throw, which fails the test instead of passing on an
// empty value.
json ReadJson(const fs::path& file) { return json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so the file is complete before the
// program starts.
void WriteJson(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(2) << "\n"; }
// Binary mode keeps the bytes as given; text mode could change the line ends inside the junk
// picture's header on some platforms.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A copy of the shipped content in `scratch`, changed by `fault`.
fs::path ContentWith(const engine::testing::TempDir& scratch, const std::function<void(const fs::path&)>& fault) {
  // The copy gets its own subfolder so that the saves can lie beside it in the same scratch
  // directory.
  const fs::path dir = scratch / "content";
  fs::copy(kContent, dir, fs::copy_options::recursive);
  // The fault runs last and receives the copy's root, so its paths are relative to the content
  // folder.
  fault(dir);
  return dir;
}

// The saves go next to the content folder, not into it, where the content check could come across
// them. Three frames are enough, since a refused start never reaches the first.
e2e::ProgramRun Start(const fs::path& content) {
  return e2e::RunSlicefield({"--headless", "--frames", "3", "--content", content.string(), "--save-dir",
                             (content.parent_path() / "saves").string()});
}

TEST(ContentCheck, EachFaultIsRefusedAtStartWithItsFile) {
  // One row of the table: a name for the failure trace, the change to make to the copy, and a
  // piece of text the output must contain.
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> fault;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"no loading scene", [](const fs::path& c) { fs::remove(c / "scenes/Loading.json"); },
       "[error] scenes/Loading.json: the game needs this scene and the content has none"},
      {"no boot scene", [](const fs::path& c) { fs::remove(c / "scenes/Boot.json"); },
       "[error] scenes/Boot.json: the game needs this scene and the content has none"},
      {"empty level set",
       [](const fs::path& c) {
         json set = ReadJson(c / "records/levels/all.json");
         // The key stays and only its list is emptied, so the error is about the count and not a
         // missing field.
         set["fields"]["levels"] = json::array();
         WriteJson(c / "records/levels/all.json", set);
       },
       "[error] records/levels/all.json at /fields/levels: a level set needs at least one level"},
      {"null level",
       [](const fs::path& c) {
         json set = ReadJson(c / "records/levels/all.json");
         // Overwrites the second entry, which is why the expected path ends in /1.
         set["fields"]["levels"][1] = nullptr;
         WriteJson(c / "records/levels/all.json", set);
       },
       "[error] records/levels/all.json at /fields/levels/1: a level is needed here, found null"},
      {"null enemy template",
       [](const fs::path& c) {
         json level = ReadJson(c / "records/levels/level2.json");
         // Appended at the end, so its index depends on how many templates the level already has;
         // the expected text therefore stops before the number.
         level["fields"]["EnemiesPrefabs"].push_back(nullptr);
         WriteJson(c / "records/levels/level2.json", level);
       },
       "[error] records/levels/level2.json at /fields/EnemiesPrefabs/"},
      {"enemy template without an Enemy",
       [](const fs::path& c) {
         json level = ReadJson(c / "records/levels/level1.json");
         // Replaces the whole list, which fixes the faulty entry at index 0. The template itself
         // exists, so the missing component is the only fault.
         level["fields"]["EnemiesPrefabs"] = json::array({"ui/menu/checkmark"});
         WriteJson(c / "records/levels/level1.json", level);
       },
       "[error] records/levels/level1.json at /fields/EnemiesPrefabs/0: the template \"ui/menu/checkmark\" "
       "(templates/ui/menu/checkmark.json) has no Enemy component on its root"},
      {"junk font", [](const fs::path& c) { WriteText(c / "fonts/DejaVuSans.ttf", "not a font at all"); },
       "[error] fonts/DejaVuSans.ttf: Font \"DejaVuSans\" couldn't be loaded: not a font that can be opened"},
      {"junk unreferenced picture", [](const fs::path& c) { WriteText(c / "textures/spare.png", "\x89PNG junk"); },
       "[error] textures/spare.png: Texture \"spare\" couldn't be loaded"},
      {"junk picture", [](const fs::path& c) { WriteText(c / "textures/icon.png", "\x89PNG\r\n\x1a\n junk"); },
       "[error] textures/icon.png: Texture \"icon\" couldn't be loaded"},
      {"junk sound", [](const fs::path& c) { WriteText(c / "audio/enemy_hit.wav", "RIFF junk"); },
       "[error] "},
      {"material key given twice",
       [](const fs::path& c) { WriteText(c / "materials/ground.json", R"({"shader": "Lit", "shader": "Unlit"})"); },
       "Material \"ground\" couldn't be loaded: ground.json at /shader: duplicate key \"shader\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scratch directory for each case keeps the faults from adding up.
    const engine::testing::TempDir scratch{"content-fault"};
    const fs::path content = ContentWith(scratch, c.fault);
    const auto run = Start(content);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    // With --frames 3 a run that got through would print this line, so its absence shows the
    // refusal came before the game ran.
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "the game does not start\n" << run.output;
  }
}

// The counterpart of the faults above: four harmless leftovers in one copy give warnings, and the
// exit code stays 0.
TEST(ContentCheck, AFileNothingRefersToIsReportedAndTheGameStarts) {
  const engine::testing::TempDir scratch{"content-spare"};
  const fs::path content = ContentWith(scratch, [](const fs::path& c) {
    fs::copy_file(c / "textures/icon.png", c / "textures/spare.png");
    fs::copy_file(c / "audio/enemy_hit.wav", c / "audio/spare.wav");
    // Shares its stem with the .wav, so both answer to the name "enemy_hit" and the .ogg is the
    // one reported as hidden.
    fs::copy_file(c / "audio/enemy_hit.wav", c / "audio/enemy_hit.ogg");
    WriteText(c / "materials/notes.yaml", "kind: notes\n");
  });
  const auto run = Start(content);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* warning : {
           "[warning] textures/spare.png: nothing in the content refers to it\n",
           "[warning] audio/spare.wav: nothing in the content refers to it\n",
           "[warning] audio/enemy_hit.ogg: hidden by audio/enemy_hit.wav, which the name \"enemy_hit\" picks first\n",
           "[warning] materials/notes.yaml: not a Material file (.json), so nothing can use it\n",
       })
    EXPECT_NE(run.output.find(warning), std::string::npos) << warning << run.output;
  // These two files are used by the program and not by any content file, so they must not be
  // reported as unused.
  EXPECT_EQ(run.output.find("textures/icon.png"), std::string::npos) << "the window's icon is looked up by the program";
  EXPECT_EQ(run.output.find("fonts/DejaVuSans"), std::string::npos) << "so is the default font";
}

}  // namespace
