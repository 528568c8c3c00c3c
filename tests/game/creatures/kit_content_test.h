#pragma once
// A headless world with the game's registry over a temporary content folder
// that a kit test writes: records (the registry "Interface" among them),
// templates, scenes and small textures. The folder's database is the
// world's content service, as in the game, so Interface::Instance finds it.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/platform/image_codec.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "game/registry.h"

namespace kittest {

class KitContentTest : public ::testing::Test {
protected:
  explicit KitContentTest(std::uint64_t seed = 1, double step = 1.0 / 64.0) : w(seed, step) {}

  void SetUp() override {
    w.physics();
    slicefield::RegisterContentTypes(registry, w.audio());
    ASSERT_TRUE(registry.Problems().empty()) << registry.Problems().front();
  }

  // The shipped content folder, copied, so a test can add its own scenes
  // and records beside the Garden's (or take some away).
  void CopyShippedContent() {
    std::filesystem::copy(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content", content.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  // A 2 x 2 picture of one colour at textures/NAME.png.
  void WriteTexture(const std::string& name, engine::Rgba8 colour) {
    engine::Texture texture(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) texture.SetPixel(x, y, colour);
    const auto file = content.path() / "textures" / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::SavePng(file, texture));
  }

  // Textures "NAME0" .. "NAME{count-1}", as a JSON list of their names.
  std::string WriteTextures(const std::string& name, int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
      WriteTexture(name + std::to_string(i), engine::Rgba8{static_cast<std::uint8_t>(i * 20), 0, 0, 255});
      list += (i ? ", \"" : "\"") + name + std::to_string(i) + "\"";
    }
    return list + "]";
  }

  // The registry with `fields` (a JSON object's inside) at records/Interface.json.
  void WriteInterface(const std::string& fields) {
    content.Write("records/Interface.json", R"({"type": "Interface", "fields": {)" + fields + "}}");
  }

  // Loads the folder; a refused folder is a test failure.
  bool Load() {
    if (!db.Load(content.path())) {
      ADD_FAILURE() << db.error().Text();
      return false;
    }
    w.world().SetSceneSource(&scenes);
    w.world().SetService<engine::ContentDatabase>(&db);
    return true;
  }

  // Loads the folder, then the scene; false when either is refused.
  bool LoadScene(const std::string& name) {
    if (!db.loaded() && !Load()) return false;
    auto load = w.world().BeginLoadScene(name);
    for (int i = 0; i < 10 && load && !load->isDone(); ++i) w.StepFrames(1);
    return load && load->isDone() && !load->failed();
  }

  engine::testing::TempDir content{"content"};
  engine::Registry registry;
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
  engine::testing::HeadlessWorld w;
};

}  // namespace kittest
