#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_content.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/font.h"

namespace {

namespace fs = std::filesystem;

TEST(GameContent, ReadingTheContentReadsTheLabelsDefaultFontWithIt) {
  // A copy of the shipped content whose font goes once the content is read:
  // labels that name no font still draw with it, as it was read already.
  const engine::testing::TempDir dir{"content-font"};
  fs::copy(fs::path(SLICEFIELD_SOURCE_DIR) / "content", dir.path(), fs::copy_options::recursive);
  const std::string shippedDefault = engine::Font::DefaultPath();
  engine::World world;
  engine::AudioSystem audio(world);
  engine::LogCapture log;
  slicefield::GameContent content;
  ASSERT_TRUE(content.Read(dir.path(), audio));
  const fs::path font = dir.path() / "fonts" / "DejaVuSans.ttf";
  ASSERT_TRUE(fs::remove(font));

  const engine::Font* label = engine::Font::Default();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->path(), font.string());
  EXPECT_GT(label->Render("Play", 30, {}, {255, 255, 255, 255}).width, 0);
  for (const engine::LogRecord& r : log.records()) EXPECT_NE(r.level, engine::LogLevel::Error) << r.message;
  engine::Font::SetDefaultPath(shippedDefault);
}

}  // namespace
