#include "engine/render/gl/material_binding.h"

namespace engine::gl {

ProgramKind ProgramFor(const Shader& shader) {
  return shader.name() == "Lit" ? ProgramKind::Lit : ProgramKind::Unlit;
}

void BindMaterial(const ShaderProgram& program, const Material& material, TextureCache& textures) {
  program.Set("uColor", material.color());
  const Vec2 scale = material.mainTextureScale();
  const Vec2 offset = material.mainTextureOffset();
  program.Set("uMainTexST", Vec4(scale.x, scale.y, offset.x, offset.y));
  textures.Get(material.mainTexture()).Bind(0);
  program.Set("uMainTex", 0);
  const bool emits = material.IsKeywordEnabled("_EMISSION") && material.HasProperty("_EmissionColor");
  program.Set("uEmission", emits ? Vec3(material.GetColor("_EmissionColor")) : Vec3(0.0f));
}

const Material& DefaultMaterial() {
  static const Material material;
  return material;
}

}  // namespace engine::gl
