/*
 * Drives the booted menu by taps and the back key, and checks how its panels open and close, how
 * the volume slider acts on sound and which URL a credits link opens. Each test first boots to the
 * "Menu" scene, because the helpers reach the panels through MenuManager::instance. Open taps a
 * menu button and asserts that its panel came up; the tests then read panel state, audio history
 * or opened URLs from the same run. The master volume is reached through static calls and so is
 * shared by the tests of one process, which is why the fixture restores it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/MenuManager.h"
#include "tests/game/shipped_game.h"

namespace {

using Menu::MenuManager;

class SettingsAndCredits : public menutest::ShippedGame {
protected:
  // A test that stops while the slider stands at zero would otherwise leave the following tests in
  // this process silent.
  ~SettingsAndCredits() override { engine::AudioListener::volume(1.0f); }

  MenuManager& Menu() { return *MenuManager::instance; }
  void Open(const char* button, engine::SceneObject* panel) {
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test goes on after it.
    run().Tap(*run().Find(std::string("Canvas/MenuButtons/") + button));
    ASSERT_TRUE(panel->active()) << button;
  }
  engine::Slider& VolumeSlider() {
    return *Menu().settingsPanel->FindChild("Frame/VolumeSlider")->Find<engine::Slider>();
  }
  // A point of the slider's track at a fraction of its length.
  engine::Vec2 AlongSlider(float fraction) {
    // The handle's parent rectangle serves as the track. With x 100 and width 200, a fraction of
    // 0.5 gives x 200, halfway down the track's height.
    const engine::Rect track = VolumeSlider().handleRect->parentRect()->screenRect();
    return {track.x + track.width * fraction, track.y + track.height * 0.5f};
  }
  // How loud the last button click sounded.
  float LastClickVolume() {
    const auto& played = run().w().audioHistory().history();
    // With nothing played the result is -1, which fails both the "audible" check (above 0) and the
    // "silent" check (equal to 0).
    return played.empty() ? -1.0f : played.back().volume;
  }
  // A screen point over the credits link with this id, found by sweeping the label.
  std::optional<engine::Vec2> LinkPoint(const std::string& id) {
    const auto& label = *Menu().creditsPanel->FindChild("Frame/CreditsText")->Find<engine::Text>();
    const engine::Rect r = label.rectNode()->screenRect();
    // The samples lie 4 units apart, starting 2 units inside the label, so a link thinner than
    // that step can be missed. A negative link index means no link at the point and must be ruled
    // out before GetLinkID is asked.
    for (float y = r.y + 2.0f; y < r.y + r.height; y += 4.0f)
      for (float x = r.x + 2.0f; x < r.x + r.width; x += 4.0f)
        if (const int link = label.FindIntersectingLink({x, y}); link >= 0 && label.GetLinkID(link) == id)
          return engine::Vec2(x, y);
    return std::nullopt;
  }
};

TEST_F(SettingsAndCredits, TheVolumeSliderSilencesEverySoundUntilMovedBack) {
  Start().BootTo("Menu");
  engine::SceneObject* settings = Menu().settingsPanel.get();
  Open("Settings", settings);
  EXPECT_FLOAT_EQ(VolumeSlider().value(), 1.0f);
  EXPECT_GT(LastClickVolume(), 0.0f);

  run().TapAt(AlongSlider(0.0f));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  run().Tap(*settings->FindChild("Frame/Close"));
  EXPECT_FALSE(settings->active());
  EXPECT_EQ(run().w().audioHistory().masterVolume(), 0.0f);
  // The click of a button pressed after leaving the panel is silent too.
  Open("Shop", Menu().shopPanel.get());
  // Equal to 0 and not -1: the click was recorded, at no volume.
  EXPECT_EQ(LastClickVolume(), 0.0f);
  run().Tap(*Menu().shopPanel->FindChild("Frame/Close"));

  Open("Settings", settings);
  // The slider takes its position from the volume in force, so reopening the panel must not put it
  // back to 1.
  EXPECT_FLOAT_EQ(VolumeSlider().value(), 0.0f);
  run().TapAt(AlongSlider(1.0f));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  run().Tap(*settings->FindChild("Frame/Close"));
  EXPECT_GT(LastClickVolume(), 0.0f);
}

TEST_F(SettingsAndCredits, SettingsCloseOnTheBackgroundButNotOnTheirContent) {
  Start().BootTo("Menu");
  engine::SceneObject* settings = Menu().settingsPanel.get();
  Open("Settings", settings);
  // Neither the label nor the frame may pass the tap on to the background, which would close the
  // panel.
  run().Tap(*settings->FindChild("Frame/VolumeLabel"));
  run().Tap(*settings->FindChild("Frame"));
  EXPECT_TRUE(settings->active());
  EXPECT_EQ(Menu().menuState(), Menu::MenuState::Settings);
  // The background shows around the frame.
  const engine::Rect frame = settings->FindChild("Frame")->Find<engine::RectNode>()->screenRect();
  // This is 20 units left of the frame at half its height, so the layout has to leave more room
  // than that beside the frame.
  run().TapAt({frame.x - 20.0f, frame.y + frame.height * 0.5f});
  EXPECT_FALSE(settings->active());
  EXPECT_EQ(Menu().menuState(), Menu::MenuState::LevelSelect);
}

TEST_F(SettingsAndCredits, EveryPanelClosesByItsCloseControlAndByTheBackKey) {
  Start().BootTo("Menu");
  const std::pair<const char*, engine::SceneObject*> panels[] = {
      {"Settings", Menu().settingsPanel.get()},
      {"Shop", Menu().shopPanel.get()},
      {"Customize", Menu().customizePanel.get()},
      {"Credits", Menu().creditsPanel.get()},
  };
  for (const auto& [button, panel] : panels) {
    SCOPED_TRACE(button);
    Open(button, panel);
    // Checked over the whole list, so a panel left open by an earlier round fails here too.
    for (const auto& [other, otherPanel] : panels) EXPECT_EQ(otherPanel->active(), otherPanel == panel) << other;
    run().Tap(*panel->FindChild("Frame/Close"));
    EXPECT_FALSE(panel->active());
    Open(button, panel);
    EXPECT_TRUE(run().signals().Back());
    EXPECT_FALSE(panel->active());
    EXPECT_EQ(Menu().menuState(), Menu::MenuState::LevelSelect);
  }
}

TEST_F(SettingsAndCredits, OpeningAPanelClosesTheLevelPanel) {
  Start().BootTo("Menu");
  run().Tap(*Menu().levelButtons().front());
  ASSERT_TRUE(Menu().levelMenuPanel->active());
  Open("Shop", Menu().shopPanel.get());
  EXPECT_FALSE(Menu().levelMenuPanel->active());
  // Back closes the shop, and then there is nothing left to close.
  EXPECT_TRUE(run().signals().Back());
  EXPECT_FALSE(Menu().shopPanel->active());
  // Back reports whether it closed something, so with no panel open it returns false.
  EXPECT_FALSE(run().signals().Back());
}

TEST_F(SettingsAndCredits, ACreditsLinkOpensAMailToItsContact) {
  Start().BootTo("Menu");
  Open("Credits", Menu().creditsPanel.get());
  struct Case {
    const char* id;
    const char* url;
  };
  const Case cases[] = {
      {"IDTalvo", "mailto:talvo@slicefield.dev"},
      {"IDVendri", "mailto:vendri@slicefield.dev"},
      {"IDQuessa", "mailto:quessa@slicefield.dev"},
  };
  // openedUrls holds the whole history, so the expected list grows with each link: after the
  // second tap it must hold exactly two entries. A tap that opens two URLs, or none, fails.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<engine::Vec2> at = LinkPoint(c.id);
    ASSERT_TRUE(at);
    run().TapAt(*at);
    expected.push_back(c.url);
    EXPECT_EQ(run().urls().openedUrls(), expected);
  }
  // Beside the links: nothing opens, and the panel stays.
  const engine::Rect label =
      Menu().creditsPanel->FindChild("Frame/CreditsText")->Find<engine::RectNode>()->screenRect();
  // The point is 4 units inside the label's top left corner, where the credits text must have no
  // link.
  run().TapAt({label.x + 4.0f, label.y + 4.0f});
  EXPECT_EQ(run().urls().openedUrls(), expected);
  EXPECT_TRUE(Menu().creditsPanel->active());
}

}  // namespace
