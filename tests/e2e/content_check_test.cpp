// The content check at start, met the way a content maker meets it: a copy of
// the shipped content with one fault, and the program refusing it with the
// file (and place) of the fault before the game starts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/png_files.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped content in the source tree. The tests only copy from it; each change is made in a
// scratch copy.
const fs::path kContent = fs::path(SLICEFIELD_SOURCE_DIR) / "content";

// A missing or malformed file makes parse throw, which fails the test instead of going on with an
// empty value.
json ReadJson(const fs::path& file) { return json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so the file is complete before the
// program is started on it.
void WriteJson(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(2) << "\n"; }
// Binary mode keeps the bytes as given, which matters for the "\r\n" in the fake PNG header, and
// the string's own length is used, so a NUL inside it is written too.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// A file that can't be opened gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Sets one field of a record file.
template <class V>
void SetField(const fs::path& record, const std::string& field, const V& value) {
  // The whole file is parsed, changed and written back. A field name that does not exist yet is
  // added without complaint, so a misspelled one shows up only as a missing error message later.
  json r = ReadJson(record);
  r["fields"][field] = value;
  WriteJson(record, r);
}

// A copy of the shipped content in `scratch`, changed by `fault`.
fs::path ContentWith(const engine::testing::TempDir& scratch, const std::function<void(const fs::path&)>& fault) {
  // The folder's name is fixed, so each call needs a scratch directory of its own.
  const fs::path dir = scratch / "content";
  fs::copy(kContent, dir, fs::copy_options::recursive);
  // The change comes after the copy and gets the copy's root, so it can remove, rewrite or add
  // files by their usual relative paths.
  fault(dir);
  return dir;
}

// The saves go beside the content copy, not into it, so the program's own files never become part
// of the content being checked. The limit of three frames makes a start that wrongly succeeds end
// soon, with the "Stopped after" line the tests look for.
e2e::ProgramRun Start(const fs::path& content) {
  return e2e::RunSlicefield({"--headless", "--frames", "3", "--content", content.string(), "--save-dir",
                             (content.parent_path() / "saves").string()});
}

TEST(ContentCheck, EachFaultIsRefusedAtStartWithItsFile) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> fault;
    // Looked for as a substring of the output. Some cases give only the part of the message that
    // does not depend on the shipped content or on a decoder's wording.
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
         // The field stays, with an empty list, so the check can name its place in the file.
         set["fields"]["levels"] = json::array();
         WriteJson(c / "records/levels/all.json", set);
       },
       "[error] records/levels/all.json at /fields/levels: a level set needs at least one level"},
      {"null level",
       [](const fs::path& c) {
         json set = ReadJson(c / "records/levels/all.json");
         // Places in the messages count from 0: this is the second level, reported as
         // /fields/levels/1.
         set["fields"]["levels"][1] = nullptr;
         WriteJson(c / "records/levels/all.json", set);
       },
       "[error] records/levels/all.json at /fields/levels/1: a level is needed here, found null"},
      {"null enemy template",
       [](const fs::path& c) {
         json level = ReadJson(c / "records/levels/level2.json");
         // Appended after the shipped entries, so its index depends on how many there are; the
         // expected text therefore stops at the slash before it.
         level["fields"]["EnemiesPrefabs"].push_back(nullptr);
         WriteJson(c / "records/levels/level2.json", level);
       },
       "[error] records/levels/level2.json at /fields/EnemiesPrefabs/"},
      {"enemy template without an Enemy",
       [](const fs::path& c) {
         json level = ReadJson(c / "records/levels/level1.json");
         // The list is replaced, not extended, so the bad entry is known to be at index 0. The
         // template named here exists, which leaves the missing component as the only thing wrong.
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
      {"junk sound", [](const fs::path& c) { WriteText(c / "audio/enemy_hit.wav", "RIFF junk"); }, "[error] "},
      // Values a mod could lie with, each refused with its file and place.
      {"negative price", [](const fs::path& c) { SetField(c / "records/skins/ember.json", "price", -500); },
       "[error] records/skins/ember.json at /fields/price: a skin's price is 0 or more, found -500"},
      {"level of no time", [](const fs::path& c) { SetField(c / "records/levels/level3.json", "TimeBeforeEnd", 0); },
       "[error] records/levels/level3.json at /fields/TimeBeforeEnd: a level lasts more than 0 seconds, found 0"},
      {"enemy of no health", [](const fs::path& c) { SetField(c / "records/enemies/blob.json", "health", 0); },
       "[error] records/enemies/blob.json at /fields/health: an enemy's health is more than 0, found 0"},
      {"enemy walking backwards", [](const fs::path& c) { SetField(c / "records/enemies/blob.json", "speed", -1.5); },
       "[error] records/enemies/blob.json at /fields/speed: an enemy's speed is a number of 0 or more, found -1.5"},
      {"star thresholds falling",
       [](const fs::path& c) { SetField(c / "records/levels/level2.json", "scoreForStar3", 1); },
       "[error] records/levels/level2.json at /fields/scoreForStar3: a star's score is at least the one before it"},
      {"negative star threshold",
       [](const fs::path& c) { SetField(c / "records/levels/level2.json", "scoreForStar1", -10); },
       "[error] records/levels/level2.json at /fields/scoreForStar1: a star's score is 0 or more, found -10"},
      {"trail across the screen", [](const fs::path& c) { SetField(c / "records/skins/mint.json", "trailWidth", 3); },
       "[error] records/skins/mint.json at /fields/trailWidth: a trail width is 0.02 to 0.11, found 3"},
      {"skin without a name", [](const fs::path& c) { SetField(c / "records/skins/mint.json", "skinName", ""); },
       "[error] records/skins/mint.json at /fields/skinName: a skin needs a name"},
      {"comma in a skin name",
       [](const fs::path& c) { SetField(c / "records/skins/mint.json", "skinName", "Mint,Ember"); },
       "[error] records/skins/mint.json at /fields/skinName: a skin's name holds no comma (the save lists owned skins "
       "with commas), found \"Mint,Ember\""},
      {"two skins of one name", [](const fs::path& c) { SetField(c / "records/skins/rose.json", "skinName", "Mint"); },
       "[error] records/skins/rose.json at /fields/skinName: the skin name \"Mint\" is taken by "
       "records/skins/mint.json already"},
      // The parser stops at a NUL: what follows it would go unread.
      {"NUL in a record",
       [](const fs::path& c) {
         // The NUL is built as a string of length 1, because a literal holding it would be cut off
         // there when converted to std::string. The expected text ends before the line number,
         // which depends on the record's length.
         WriteText(c / "records/enemies/blob.json",
                   ReadText(c / "records/enemies/blob.json") + std::string(1, '\0') + "{\"never\": \"read\"}");
       },
       "[error] records/enemies/blob.json: a NUL byte at line "},
      // A scene's own checks run at start, not when the scene is opened.
      {"credits address that fails its check",
       [](const fs::path& c) {
         // Edited as text, so the test need not know where in the template the value sits.
         const fs::path credits = c / "templates/ui/menu/credits_panel.json";
         std::string text = ReadText(credits);
         const std::string address = "\"vendri@slicefield.dev\"";
         // If the template no longer holds this value, find returns npos and replace throws
         // std::out_of_range, so the case fails loudly instead of starting unchanged content.
         text.replace(text.find(address), address.size(), "\"vendri@slicefield.dev?cc=all@example.org\"");
         WriteText(credits, text);
       },
       "EmailVendri \"vendri@slicefield.dev?cc=all@example.org\" is not a plain mail address such as name@example.org"},
      // A picture of gigabytes in a file of a few dozen KiB.
      {"decompression bomb",
       [](const fs::path& c) { WriteBytes(c / "textures/bomb.png", engine::testing::BlankOneBitPng(16384, 16384)); },
       "/textures/bomb.png: invalid PNG data: the image is 16384 x 16384 pixels, 1024 MiB decoded, more than the 64 "
       "MiB a picture may take"},
      {"pictures past what a content folder may decode",
       [](const fs::path& c) {
         // At 4 bytes a pixel this is 4096 x 4096 x 4 = 64 MiB, exactly what one picture may take,
         // so no single file is refused for its own size.
         const auto picture = engine::testing::BlankOneBitPng(4096, 4096);
         // Four of them make 256 MiB, the folder's whole allowance, so with five (320 MiB) the
         // total is passed whatever the shipped pictures add and in whatever order they are read.
         for (int i = 0; i < 5; ++i) WriteBytes(c / ("textures/big" + std::to_string(i) + ".png"), picture);
       },
       "couldn't be loaded: decoding it (64 MiB) would take what this content decodes past the 256 MiB a content "
       "folder may decode"},
      {"material key given twice",
       [](const fs::path& c) { WriteText(c / "materials/ground.json", R"({"shader": "Lit", "shader": "Unlit"})"); },
       "Material \"ground\" couldn't be loaded: ground.json at /shader: duplicate key \"shader\""},
  };
  for (const Case& c : cases) {
    // Adds the case's name to each failure below, since the checks are the same lines for every
    // case.
    SCOPED_TRACE(c.name);
    // Made anew in each round and removed at its end, so one case's change can't reach the next.
    const engine::testing::TempDir scratch{"content-fault"};
    const fs::path content = ContentWith(scratch, c.fault);
    const auto run = Start(content);
    // EXPECT, not ASSERT, so one failing case does not hide the results of the others.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "the game does not start\n" << run.output;
    // Under the sanitizers: a refusal leaves nothing behind (a font that
    // fails leaves SDL's error text on the thread that read the content).
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  }
}

TEST(ContentCheck, AFileLinkedFromOutsideTheFolderIsRefusedUnread) {
  // A file outside whose first bytes a parse error would show.
  const engine::testing::TempDir outsideDir{"outside"};
  const fs::path outside = outsideDir.Write("secret.txt", "Secret: nothing of this may be shown");
  // These are real pictures, so a refusal must come from where the link leads, not from data that
  // can't be decoded.
  fs::copy_file(kContent / "textures/icon.png", outsideDir / "icon.png");
  fs::copy(kContent / "textures/ui", outsideDir / "ui", fs::copy_options::recursive);
  struct Case {
    std::string name;
    // The functions capture `outside` and `outsideDir` by reference; both are declared before the
    // list and so outlive it.
    std::function<void(const fs::path&)> link;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a record",
       [&](const fs::path& c) {
         // create_symlink fails if the name is taken, so the copied file has to go first. The
         // scene case below uses a new name and needs no removal.
         fs::remove(c / "records/enemies/blob.json");
         fs::create_symlink(outside, c / "records/enemies/blob.json");
       },
       "[error] records/enemies/blob.json: the file leads out of the content folder (a link to somewhere else), so "
       "it is not read"},
      {"a scene", [&](const fs::path& c) { fs::create_symlink(outside, c / "scenes/Elsewhere.json"); },
       "[error] scenes/Elsewhere.json: the file leads out of the content folder (a link to somewhere else), so it is "
       "not read"},
      {"a picture",
       [&](const fs::path& c) {
         fs::remove(c / "textures/icon.png");
         fs::create_symlink(outsideDir / "icon.png", c / "textures/icon.png");
       },
       "Texture \"icon\" is refused: textures/icon.png leads out of the content folder"},
      {"a folder of pictures",
       [&](const fs::path& c) {
         // Here the folder is the link and the files under it are ordinary ones, so looking at
         // each file alone for being a link would miss this case. The expected text leaves open
         // which picture is reported first.
         fs::remove_all(c / "textures/ui");
         fs::create_symlink(outsideDir / "ui", c / "textures/ui");
       },
       "is refused: textures/ui/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::testing::TempDir scratch{"content-link"};
    const auto run = Start(ContentWith(scratch, c.link));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    // The first word of the outside file: a parser's message quoting what it read would show it.
    EXPECT_EQ(run.output.find("Secret"), std::string::npos) << "nothing of the file is shown\n" << run.output;
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "the game does not start\n" << run.output;
  }
  // A link that stays inside the folder is followed.
  const engine::testing::TempDir scratch{"content-link-inside"};
  const auto run = Start(ContentWith(scratch, [](const fs::path& c) {
    // The rename frees the name for the link and keeps the data inside the content folder.
    fs::rename(c / "records/enemies/blob.json", c / "records/blob-real.json.txt");
    // A relative link target is resolved from the link's own folder, not the working directory, so
    // this relies on `c` being an absolute path.
    fs::create_symlink(c / "records/blob-real.json.txt", c / "records/enemies/blob.json");
  }));
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ContentCheck, AFileNothingRefersToIsReportedAndTheGameStarts) {
  const engine::testing::TempDir scratch{"content-spare"};
  const fs::path content = ContentWith(scratch, [](const fs::path& c) {
    // Copies of working files, so being unreferenced is the only thing to report about them.
    fs::copy_file(c / "textures/icon.png", c / "textures/spare.png");
    fs::copy_file(c / "audio/enemy_hit.wav", c / "audio/spare.wav");
    // The same base name with another extension: the clash is over the name "enemy_hit", so this
    // one is reported as hidden, not as unreferenced.
    fs::copy_file(c / "audio/enemy_hit.wav", c / "audio/enemy_hit.ogg");
    WriteText(c / "materials/notes.yaml", "kind: notes\n");
  });
  const auto run = Start(content);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Each text ends with its newline, so nothing may follow it on the line.
  for (const char* warning : {
           "[warning] textures/spare.png: nothing in the content refers to it\n",
           "[warning] audio/spare.wav: nothing in the content refers to it\n",
           "[warning] audio/enemy_hit.ogg: hidden by audio/enemy_hit.wav, which the name \"enemy_hit\" picks first\n",
           "[warning] materials/notes.yaml: not a Material file (.json), so nothing can use it\n",
       })
    EXPECT_NE(run.output.find(warning), std::string::npos) << warning << run.output;
  EXPECT_EQ(run.output.find("textures/icon.png"), std::string::npos) << "the window's icon is looked up by the program";
  EXPECT_EQ(run.output.find("fonts/DejaVuSans"), std::string::npos) << "so is the default font";
}

}  // namespace
