#pragma once
// A world drawn by the GL renderer into a small offscreen window, with
// helpers to place cameras and shapes and to read the frame's pixels.

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/rgba8.h"
#include "engine/render/shader.h"
#include "engine/testing/headless_world.h"
#include "gl_test_context.h"

namespace engine::gl::testing {

inline constexpr int kFrameWidth = 160;
inline constexpr int kFrameHeight = 120;

inline bool Near(Rgba8 a, Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

inline std::string Describe(Rgba8 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                         \
  EXPECT_TRUE(::engine::gl::testing::Near((actual), (expected), (tolerance)))  \
      << "actual " << ::engine::gl::testing::Describe(actual) << ", expected " \
      << ::engine::gl::testing::Describe(expected)

inline const Rgba8 kRed{255, 0, 0, 255};
inline const Rgba8 kGreen{0, 255, 0, 255};
inline const Rgba8 kBlue{0, 0, 255, 255};
inline const Rgba8 kBlack{0, 0, 0, 255};

class RenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    window_ = OpenTestWindow(kFrameWidth, kFrameHeight);
    ASSERT_NE(window_, nullptr);
    std::string error;
    renderer_ = GlRenderer::Create(w_.world(), error);
    ASSERT_NE(renderer_, nullptr) << error;
    // Straight along the view, full strength, no ambient: a face turned to
    // the camera shows its material colour exactly.
    renderer_->lighting.direction = Vec3(0.0f, 0.0f, 1.0f);
    renderer_->lighting.color = Color(1.0f);
    renderer_->lighting.ambient = Color(0.0f, 0.0f, 0.0f, 1.0f);
  }
  // The renderer goes before the world and the window. Whatever a test drew,
  // the GL calls it took must all have been valid.
  void TearDown() override {
    if (window_) {
      EXPECT_EQ(TakeErrors(), "");
    }
    renderer_.reset();
  }

  Camera& MakeCamera(Vec3 position = Vec3(0.0f), Color clear = Color(0.0f, 0.0f, 1.0f, 1.0f),
                     std::string name = "Camera") {
    SceneObject& object = w_.Create(std::move(name));
    object.node().position(position);
    Camera& camera = object.Attach<Camera>();
    camera.clearColor = clear;
    return camera;
  }

  Material& MakeMaterial(std::string_view shader, Color color) {
    Material& material = materials_.emplace_back(Shader::Find(shader));
    material.color(color);
    return material;
  }

  MeshRenderer& MakeShape(PrimitiveType type, Vec3 position, const Material* material, Vec3 scale = Vec3(1.0f),
                          std::string name = "Shape") {
    SceneObject& object = w_.Create(std::move(name));
    object.node().position(position);
    object.node().localScale(scale);
    MeshRenderer& renderer = object.Attach<MeshRenderer>();
    renderer.mesh = &BuiltinMesh(type);
    renderer.material(material);
    return renderer;
  }

  // One frame of the world, then the frame's pixels.
  void Frame(int frames = 1) {
    w_.StepFrames(frames);
    pixels_ = renderer_->ReadFrame();
  }
  Rgba8 Pixel(int x, int y) const {
    EXPECT_EQ(pixels_.size(), static_cast<std::size_t>(kFrameWidth * kFrameHeight));
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, kFrameWidth - 1);
    y = std::clamp(y, 0, kFrameHeight - 1);
    return pixels_[static_cast<std::size_t>(x + kFrameWidth * y)];
  }
  Rgba8 PixelAt(Vec3 screenPoint) const {
    return Pixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }
  // What the window shows (screen-sized, bottom row first), opaque: the
  // window has no alpha to read.
  static std::vector<Rgba8> WindowPixels() {
    std::vector<Rgba8> shown(static_cast<std::size_t>(Screen::width()) * static_cast<std::size_t>(Screen::height()));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, Screen::width(), Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    for (Rgba8& p : shown) p.a = 255;
    return shown;
  }
  // How many pixels of the frame are within `tolerance` of the colour.
  int CountNear(Rgba8 colour, int tolerance = 8) const {
    int n = 0;
    for (Rgba8 p : pixels_) n += Near(p, colour, tolerance) ? 1 : 0;
    return n;
  }

  std::unique_ptr<Window> window_;
  engine::testing::HeadlessWorld w_;
  std::unique_ptr<GlRenderer> renderer_;
  std::deque<Material> materials_;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine::gl::testing
