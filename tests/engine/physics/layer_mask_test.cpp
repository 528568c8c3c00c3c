#include <gtest/gtest.h>

#include "engine/core/log_sinks.h"
#include "engine/physics/layer_mask.h"
#include "physics_scene.h"

namespace {

using engine::LayerMask;
using engine::LogLevel;

TEST(LayerMask, BuiltInLayersHaveTheirNames) {
  const std::pair<int, const char*> builtIn[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (const auto& [layer, name] : builtIn) {
    EXPECT_EQ(LayerMask::NameToLayer(name), layer);
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  for (int layer : {3, 6, 31, 32, -1}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
  for (const char* name : {"", "default", "Nope"}) EXPECT_EQ(LayerMask::NameToLayer(name), -1) << name;
  EXPECT_EQ(LayerMask::GetMask("Default", "Water", "Nope").value, (1u << 0) | (1u << 4));
  EXPECT_EQ(LayerMask::DefaultRaycastLayers().value, ~(1u << 2));
}

TEST(LayerMask, GameLayersAreNamedOnceAndRefusedWhereTheyWouldClash) {
  physicstest::LayerNamesGuard guard;
  engine::LogCapture log;
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Enemy"));
  EXPECT_TRUE(LayerMask::SetLayerName(3, "Scenery"));
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Enemy"));  // the same again is fine
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
  EXPECT_EQ(LayerMask::LayerToName(3), "Scenery");
  EXPECT_EQ(LayerMask::GetMask("Enemy", "Scenery"), LayerMask((1u << 8) | (1u << 3)));
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Enemy", "UI", "Nope"}), LayerMask((1u << 8) | (1u << 5)));

  EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer 2 is built in and keeps its name \"Ignore Raycast\""));
  EXPECT_FALSE(LayerMask::SetLayerName(9, "Enemy"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer name \"Enemy\" is already used by layer 8"));
  EXPECT_FALSE(LayerMask::SetLayerName(10, "Water"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer name \"Water\" is already used by layer 4"));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer 32 does not exist; layers are 0 to 31"));
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);

  EXPECT_TRUE(LayerMask::SetLayerName(8, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(9, "Enemy"));  // free again
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Scenery"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

}  // namespace
