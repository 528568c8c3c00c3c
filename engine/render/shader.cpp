/*
 * Holds the fixed table of built-in shaders and looks up shaders and their properties by name. The
 * table is built on the first call to Builtins and lives until the program exits, so the pointers
 * that Find and All hand out can be kept and compared. Both lookups are linear scans over short
 * lists.
 */
#include "engine/render/shader.h"

#include <array>

namespace engine {
namespace {

ShaderProperty ColorProperty(std::string name, Vec4 value) {
  return {std::move(name), ShaderPropertyType::Colour, value};
}
// The value goes in x, where readers of a float property look; the other three components stay 0.
ShaderProperty FloatProperty(std::string name, float value) {
  return {std::move(name), ShaderPropertyType::Float, Vec4(value, 0.0f, 0.0f, 0.0f)};
}
ShaderProperty TextureProperty(std::string name) { return {std::move(name), ShaderPropertyType::Texture, Vec4(0.0f)}; }

const Vec4 kWhite(1.0f);
// Alpha is 1 here, unlike the all-zero Vec4 that a texture property carries.
const Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Each shader is its own static, so its address never moves. A new one needs its pointer in `all`
// and both array sizes raised; a size raised without a pointer leaves a null entry that Find would
// dereference.
const std::array<const Shader*, 7>& Builtins() {
  static const Shader lit(
      "Lit", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex"), ColorProperty("_EmissionColor", kBlack),
              FloatProperty("_Glossiness", 0.5f), FloatProperty("_Metallic", 0.0f)});
  static const Shader unlit("Unlit", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex")});
  static const Shader trail(
      "Trail", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex"), ColorProperty("_EmissionColor", kBlack)});
  static const Shader outline("Outline",
                              {ColorProperty("_OutlineColor", kWhite), FloatProperty("_OutlineWidth", 2.0f)});
  static const Shader particle("Particle", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex")});
  static const Shader ui("UI", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex")});
  static const Shader coat(
      "Coat", {ColorProperty("_Color", kWhite), TextureProperty("_MainTex"), TextureProperty("_TexShape"),
               TextureProperty("_ZoneShape"), FloatProperty("_ShapeAlpha", 0.0f), FloatProperty("_BaseRatio", 0.5f),
               ColorProperty("_DetailColor", kWhite), ColorProperty("_FresnelColor", kBlack)});
  static const std::array<const Shader*, 7> all{&lit, &unlit, &trail, &outline, &particle, &ui, &coat};
  return all;
}

}  // namespace

// The match is exact and case-sensitive: "Lit" is found, "lit" gives nullptr.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader* shader : Builtins())
    if (shader->name() == name) return shader;
  return nullptr;
}

std::span<const Shader* const> Shader::All() { return Builtins(); }

// The result points into this shader's own list, so it must not outlive the shader.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace engine
