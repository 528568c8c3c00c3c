/*
 * Checks the menu's content from two sides: which edits to its JSON the loader accepts or refuses,
 * and how the resulting menu lays itself out. The edits run on a parsed scene or panel template,
 * found by name through small lookup helpers, and are written into a temporary copy of the content
 * folder. One test loads such copies in a bare headless world and searches its log for the
 * expected error. The others boot the whole game, either on a copy with a single level button or
 * on its default content at several window sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/rect.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "game/menus/MenuManager.h"
#include "game/registry.h"
#include "tests/game/shipped_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns a reference into the document, so an edit through it changes the scene that is written
// out. The first child with the name wins, and unnamed children are passed over. A missing name
// throws, so a test whose target was renamed fails instead of running with nothing changed.
json& Child(json& object, const std::string& name) {
  for (json& child : object["children"])
    if (child.value("name", "") == name) return child;
  throw std::runtime_error("no child " + name);
}

json& Root(json& scene, const std::string& name) {
  for (json& object : scene["objects"])
    if (object.value("name", "") == name) return object;
  throw std::runtime_error("no root " + name);
}

json& Component(json& object, const std::string& type) {
  for (json& component : object["components"])
    if (component["type"] == type) return component;
  throw std::runtime_error("no component " + type);
}

json& LevelContent(json& scene) {
  return Child(Child(Child(Root(scene, "Canvas"), "LevelList"), "Viewport"), "Content");
}

// A copy of the shipped content whose menu scene, or one of the menu's
// panel templates, a test changes.
class ChangedMenu {
public:
  // Copies the whole folder first, then writes the changed file over its copy, because the other
  // order would put the shipped file back. The shipped folder is only read. The output stream is a
  // temporary, so it is closed, and the text flushed, before the constructor returns.
  explicit ChangedMenu(const std::function<void(json&)>& change, const std::string& file = "scenes/Menu.json") {
    const fs::path shipped = fs::path(SLICEFIELD_SOURCE_DIR) / "content";
    fs::copy(shipped, content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    json changed = json::parse(std::ifstream(shipped / file));
    change(changed);
    std::ofstream(content.path() / file, std::ios::trunc) << changed.dump(2) << "\n";
  }
  const fs::path& root() const { return content.path(); }

private:
  engine::testing::TempDir content{"content"};
};

// The shipped menu scene with one fault put in, loaded from a copy of the content.
TEST(MenuContent, AMenuSceneLackingAPieceItReliesOnIsRefusedWithWhatIsMissing) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    std::string error;                      // empty when the scene is accepted
    std::string file = "scenes/Menu.json";  // what `spoil` changes
  };
  // Positions matter in these edits: `erase(1)` removes the second entry of an array. For the
  // score line that is a component, so child 5 itself stays in place and the error concerns its
  // missing Text.
  const Case cases[] = {
      {"as shipped", [](json&) {}, ""},
      {"a level label that is not a number",
       [](json& scene) {
         // The label is reached as the second override of the button, so reordering the overrides
         // in the scene breaks this edit.
         for (json& button : LevelContent(scene)["children"])
           if (button.value("name", "") == "Level 2") button["overrides"][1]["fields"]["text"] = "two";
       },
       "MenuManager on \"MenuManager\": the level button \"Level 2\" is labelled \"two\", not a level number (1 or "
       "more)"},
      {"a level panel without its score line", [](json& panel) { Child(panel, "ScoreLine")["components"].erase(1); },
       "MenuManager on \"MenuManager\": child 5 of the level panel \"LevelPanel\" must be the score line Text",
       "templates/ui/menu/level_panel.json"},
      {"a mail address that carries more than an address",
       [](json& panel) {
         json& label = Child(Child(panel, "Frame"), "CreditsText");
         Component(label, "EmailController")["fields"]["EmailVendri"] = "vendri@slicefield.dev?cc=all@example.org";
       },
       "EmailController on \"CreditsPanel/Frame/CreditsText\": EmailVendri "
       "\"vendri@slicefield.dev?cc=all@example.org\" is not a plain "
       "mail address such as name@example.org",
       "templates/ui/menu/credits_panel.json"},
      {"a star counter without its label",
       [](json& scene) { Root(scene, "StarCounter")["children"][0]["children"].erase(1); },
       "CurrencyCanvas on \"StarCounter/Counter\": the balance label must be a Text on child 1 of child 0 of the "
       "counter's parent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangedMenu content(c.spoil, c.file);

    engine::testing::HeadlessWorld w;
    w.physics();
    engine::Registry registry;
    slicefield::RegisterContentTypes(registry, w.audio());
    engine::ContentDatabase db{registry};
    // A menu the game could not open is refused with the content, at start.
    const bool loaded = db.Load(content.root());
    EXPECT_EQ(loaded, c.error.empty()) << db.error().Text();
    if (!c.error.empty()) {
      bool found = false;
      // The text may stand anywhere in a logged message, so a prefix such as a file name does no
      // harm.
      for (const std::string& message : w.log().messages()) found = found || message.find(c.error) != std::string::npos;
      EXPECT_TRUE(found) << "expected an error ending in: " << c.error
                         << "\nlogged: " << ::testing::PrintToString(w.log().messages());
      // Refused content has no scene to go on with; only the accepted case loads the menu below.
      continue;
    }
    engine::ContentSceneSource scenes{db};
    w.world().SetSceneSource(&scenes);
    auto load = w.world().BeginLoadScene("Menu");
    for (int i = 0; i < 5 && !load->isDone(); ++i) w.StepFrames(1);
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
  }
}

class OneLevelMenu : public menutest::ShippedGame {};

// With one button the position i / (n - 1) would be 0 / 0, which is NaN. NaN equals nothing, so
// the exact comparison with 0 at the end catches it.
TEST_F(OneLevelMenu, AListOfOneButtonStaysAtItsBottom) {
  ChangedMenu content([](json& scene) {
    json& buttons = LevelContent(scene)["children"];
    // Only children made from the level button template are removed, so anything else in the list
    // stays.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](const json& b) {
                                   return b.value("template", "") == "ui/menu/level_button" &&
                                          b.value("name", "") != "Level 1";
                                 }),
                  buttons.end());
  });
  Start(false, content.root()).BootTo("Menu");
  Menu::MenuManager& menu = *Menu::MenuManager::instance;
  ASSERT_EQ(menu.levelButtons().size(), 1u);
  run().Tap(*menu.levelButtons().front());
  ASSERT_TRUE(menu.levelMenuPanel->active());
  EXPECT_EQ(menu.scrollRect->verticalNormalizedPosition(), 0.0f);
}

}  // namespace

class MenuLayout : public menutest::ShippedGame {};

// The bottom row (Shop, Skins, Settings, Credits, Quit) lies wholly on the
// screen, with room between its buttons, from the smallest window up to wide ones.
TEST_F(MenuLayout, TheBottomRowFitsTheScreenAtEverySize) {
  const std::pair<int, int> sizes[] = {{320, 320}, {390, 844}, {720, 1560}, {1280, 720}, {1920, 800}};
  for (const auto& [width, height] : sizes) {
    for (const bool mobile : {false, true}) {
      Start(mobile);
      // The size is set before the boot, so the menu starts at it, and two frames run before any
      // rectangle is read.
      engine::Screen::SetSize(width, height);
      run().BootTo();
      run().w().StepFrames(2);
      const engine::SceneObject* row = run().Find("Canvas/MenuButtons");
      ASSERT_NE(row, nullptr);
      // Starts below zero so that a first button at x = 0 passes the strict comparison. After that
      // each button must begin to the right of the previous one's end: touching edges fail, and so
      // would children that are not in left-to-right order.
      float lastRight = -1.0f;
      int buttons = 0;
      for (int i = 0; const engine::SceneObject* button = row->child(i); ++i) {
        if (!button->activeInTree()) continue;  // Quit, on a phone
        ++buttons;
        const engine::Rect r = button->Find<engine::RectNode>()->screenRect();
        const std::string where = button->name() + " at " + std::to_string(width) + "x" + std::to_string(height) +
                                  (mobile ? " (mobile)" : "");
        EXPECT_GE(r.xMin(), 0.0f) << where;
        EXPECT_LE(r.xMax(), static_cast<float>(width)) << where;
        EXPECT_GE(r.yMin(), 0.0f) << where;
        EXPECT_LE(r.yMax(), static_cast<float>(height)) << where;
        EXPECT_GT(r.xMin(), lastRight) << where;
        lastRight = r.xMax();
      }
      // The count also keeps the test from passing when the row is empty or its buttons are
      // hidden, since the loop would then check nothing.
      EXPECT_EQ(buttons, mobile ? 4 : 5);
    }
  }
}
