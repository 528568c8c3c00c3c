/*
 * Checks the mapping between layer numbers, names and mask bits in `LayerMask`. The built-in names
 * are read first; then game names are set, refused where they clash, cleared and reset. Refusals
 * are judged both by the `false` result and by the warning caught in a `LogCapture`. The name
 * table is shared by the whole process, so the test that writes to it holds a guard.
 */
#include <gtest/gtest.h>

#include "engine/core/log_sinks.h"
#include "engine/physics/layer_mask.h"
#include "physics_scene.h"

namespace {

using engine::LayerMask;
using engine::LogLevel;

TEST(LayerMask, BuiltInLayersHaveTheirNames) {
  const std::pair<int, const char*> builtIn[] = {{0, "Default"}, {1, "NoQuery"}};
  for (const auto& [layer, name] : builtIn) {
    EXPECT_EQ(LayerMask::NameToLayer(name), layer);
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  // 2, 3 and 31 have no name yet, while 32 and -1 lie outside 0 to 31; both kinds answer "".
  for (int layer : {2, 3, 31, 32, -1}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
  for (const char* name : {"", "default", "Nope"}) EXPECT_EQ(LayerMask::NameToLayer(name), -1) << name;
  // An unknown name adds no bit, so the mask is 1 | 2 = 3.
  EXPECT_EQ(LayerMask::GetMask("Default", "NoQuery", "Nope").value, (1u << 0) | (1u << 1));
  EXPECT_EQ(LayerMask::DefaultQueryLayers().value, ~(1u << 1));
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
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Enemy", "NoQuery", "Nope"}), LayerMask((1u << 8) | (1u << 1)));

  EXPECT_FALSE(LayerMask::SetLayerName(1, "Mine"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer 1 is built in and keeps its name \"NoQuery\""));
  EXPECT_FALSE(LayerMask::SetLayerName(9, "Enemy"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer name \"Enemy\" is already used by layer 8"));
  EXPECT_FALSE(LayerMask::SetLayerName(10, "Scenery"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer name \"Scenery\" is already used by layer 3"));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Layer 32 does not exist; layers are 0 to 31"));
  EXPECT_EQ(LayerMask::LayerToName(1), "NoQuery");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);

  // An empty name takes the layer's name away, which frees "Enemy" for layer 9 below.
  EXPECT_TRUE(LayerMask::SetLayerName(8, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(9, "Enemy"));  // free again
  // The reset drops the game's names but leaves the built-in ones, as the lookup of "NoQuery"
  // shows.
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Scenery"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("NoQuery"), 1);
}

}  // namespace
