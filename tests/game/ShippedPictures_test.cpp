// A headless run draws nothing, so it holds no decoded picture: the shipped
// content's pictures stay undecoded through the menu and a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/image_codec.h"
#include "engine/render/texture.h"
#include "game/menus/MenuManager.h"
#include "tests/game/shipped_game.h"

namespace {

namespace fs = std::filesystem;

// Every picture of the shipped content that holds its pixels, by name.
std::vector<std::string> DecodedPictures(const engine::ContentDatabase& db) {
  const fs::path folder = fs::path(SLICEFIELD_SOURCE_DIR) / "content" / "textures";
  std::vector<std::string> decoded;
  // Counts the files the database knows, so that an empty result cannot come from having looked at
  // nothing.
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Content names are paths below the textures folder, without extension and with forward
    // slashes: ui/star_yellow.png becomes "ui/star_yellow".
    fs::path name = fs::relative(entry.path(), folder);
    name.replace_extension();
    const auto* texture = db.Find<engine::Texture>(name.generic_string());
    // A file the database has no texture for is passed over and does not count as seen.
    if (!texture) continue;
    ++seen;
    if (texture->holdsPixels()) decoded.push_back(name.generic_string());
  }
  EXPECT_GT(seen, 10) << "the shipped pictures were not found";
  return decoded;
}

class ShippedPictures : public menutest::ShippedGame {};

TEST_F(ShippedPictures, AHeadlessRunThroughTheMenuAndALevelDecodesNoPicture) {
  Start().BootTo("Menu");
  EXPECT_EQ(DecodedPictures(run().database()), std::vector<std::string>{});

  auto& menu = *Menu::MenuManager::instance;
  run().Tap(*menu.levelButtons().at(0));
  run().Tap(*menu.levelMenuPanel->FindChild("Play"));
  ASSERT_TRUE(run().WaitForScene("Game"));
  // Lets the level run for a while, so that a picture decoded during play would show up as well as
  // one decoded on loading.
  run().w().StepFrames(60);
  EXPECT_EQ(DecodedPictures(run().database()), std::vector<std::string>{});
}

TEST_F(ShippedPictures, APictureReadInAHeadlessRunIsTheFilesAndCanBeDroppedAgain) {
  Start().BootTo("Menu");
  const auto* star = run().database().Find<engine::Texture>("ui/star_yellow");
  ASSERT_NE(star, nullptr);
  const fs::path file = fs::path(SLICEFIELD_SOURCE_DIR) / "content" / "textures" / "ui" / "star_yellow.png";
  const auto decoded = engine::LoadImageFile(file);
  ASSERT_TRUE(decoded);

  // Equal pixel counts do not prove equal shapes, so the sizes are compared first; 2 by 8 and 4 by
  // 4 both hold 16 pixels.
  ASSERT_EQ(star->width(), decoded->width());
  ASSERT_EQ(star->height(), decoded->height());
  const auto pixels = star->pixels();
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded->pixels().begin(), decoded->pixels().end()));
  // Asking for the pixels is what made the texture hold them; the first test shows that booting to
  // the menu does not.
  EXPECT_TRUE(star->holdsPixels());
  star->ReleaseCpuCopy();
  EXPECT_FALSE(star->holdsPixels());
  // The copy is gone at this point, so GetPixel has to obtain the pixels again and still agree
  // with the file.
  EXPECT_EQ(star->GetPixel(star->width() / 2, star->height() / 2),
            decoded->GetPixel(decoded->width() / 2, decoded->height() / 2));
}

}  // namespace
