#pragma once
// A material: a built-in shader and the values its properties take, by name:
// colours and vectors, floats, textures with a scale and offset each, and
// shading keywords switched on. Reading a property that was never set gives
// the shader's default for it, or zero (and no texture, scale (1, 1),
// offset (0, 0)) when the shader does not declare it either.
//
// A material is a plain value: copying it makes an independent material.
// Content materials are shared and read-only; a renderer that changes its
// look works on its own copy (see Renderer::OwnMaterial()).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

struct TextureSlot {
  const Texture* texture = nullptr;
  Vec2 scale{1.0f, 1.0f};
  Vec2 offset{0.0f, 0.0f};
};

class Material {
public:
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  // With the "Lit" shader.
  Material();
  // A null shader counts as "Lit".
  explicit Material(const Shader* shader);

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  const Shader& shader() const { return *shader_; }
  // A null shader is ignored. Values set so far are kept.
  void shader(const Shader* value);

  // "_Color".
  Color color() const { return GetColor(kMainColor); }
  void color(Color value) { SetColor(kMainColor, value); }
  // "_MainTex", with its scale and offset.
  const Texture* mainTexture() const { return GetTexture(kMainTexture); }
  void mainTexture(const Texture* texture) { SetTexture(kMainTexture, texture); }
  Vec2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void mainTextureScale(Vec2 scale) { SetTextureScale(kMainTexture, scale); }
  Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void mainTextureOffset(Vec2 offset) { SetTextureOffset(kMainTexture, offset); }

  // Set on this material or declared by its shader.
  bool HasProperty(std::string_view name) const;

  // Colours and vectors share one table, as a shader sees both as four floats.
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vec4 value) { SetColor(name, value); }
  Vec4 GetVector(std::string_view name) const { return GetColor(name); }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Stored as a float, as shaders read it.
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

  // Textures are not owned; a null texture clears the slot's picture but
  // keeps its scale and offset.
  void SetTexture(std::string_view name, const Texture* texture);
  const Texture* GetTexture(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale);
  Vec2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view name) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // The keywords switched on, in name order.
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  // What was set, by name, for a backend to upload alongside the shader's defaults.
  const std::map<std::string, Vec4, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

  // Raised by every change, so a backend re-uploads only what moved.
  std::uint64_t revision() const { return revision_; }

private:
  TextureSlot& Slot(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;

  std::string name_;
  const Shader* shader_;
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
