/*
 * Turns a material's properties into uniforms and texture bindings, and tells from the shader's
 * name which kind of program it needs. BindMaterial puts the main texture on unit 0, and BindCoat
 * puts its two textures on units 1 and 2.
 */
#include "engine/render/gl/material_binding.h"

namespace engine::gl {

MeshLighting LightingFor(const Material& material, bool flat) {
  if (material.shader().name() != "Lit") return MeshLighting::Unlit;
  return flat ? MeshLighting::PerVertex : MeshLighting::PerPixel;
}

bool IsTextured(const Material& material) { return material.mainTexture() != nullptr; }

void BindMaterial(const ShaderProgram& program, const Material& material, TextureCache& textures) {
  program.Set("uColor", material.color());
  if (program.Has("uMainTex")) {
    const Vec2 scale = material.mainTextureScale();
    const Vec2 offset = material.mainTextureOffset();
    // Scale goes in xy and offset in zw: scale (2, 2) with offset (0.5, 0) becomes (2, 2, 0.5, 0).
    program.Set("uMainTexST", Vec4(scale.x, scale.y, offset.x, offset.y));
    textures.Get(material.mainTexture()).Bind(0);
    program.Set("uMainTex", 0);
  }
  // Zero is set explicitly when nothing glows, because a program keeps its uniforms between draws
  // and would reuse the last material's emission.
  const bool emits = material.IsKeywordEnabled("_EMISSION") && material.HasProperty("_EmissionColor");
  program.Set("uEmission", emits ? Vec3(material.GetColor("_EmissionColor")) : Vec3(0.0f));
}

bool IsCoat(const Material& material) { return material.shader().name() == "Coat"; }

void BindCoat(const ShaderProgram& program, const Material& material, TextureCache& textures) {
  textures.Get(material.GetTexture("_TexShape")).Bind(1);
  program.Set("uTexShape", 1);
  textures.Get(material.GetTexture("_ZoneShape")).Bind(2);
  program.Set("uZoneShape", 2);
  program.Set("uShapeAlpha", material.GetFloat("_ShapeAlpha"));
  program.Set("uBaseRatio", material.GetFloat("_BaseRatio"));
  program.Set("uFresnel", Vec3(material.GetColor("_FresnelColor")));
}

const Material& DefaultMaterial() {
  // Built on the first call and shared by all callers.
  static const Material material;
  return material;
}

}  // namespace engine::gl
