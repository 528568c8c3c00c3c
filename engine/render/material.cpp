/*
 * Stores named values on top of a shader pointer that is kept non-null. Colour and float reads try
 * the material's own value first, then the shader's default, then zero, while textures have no
 * shader fallback. Setters raise revision_, the texture ones by way of Slot, so a changed number
 * means that something may have been set since.
 */
#include "engine/render/material.h"

namespace engine {
namespace {

// The result is dereferenced at once, so "Lit" must be findable before a material is made without
// a shader.
const Shader& DefaultShader() { return *Shader::Find("Lit"); }

}  // namespace

Material::Material() : shader_(&DefaultShader()) {}

Material::Material(const Shader* shader) : shader_(shader ? shader : &DefaultShader()) {}

void Material::shader(const Shader* value) {
  // Null leaves the current shader in place, whereas the constructor swaps it for the default.
  // Either way the property lookups can use shader_ unchecked.
  if (!value) return;
  shader_ = value;
  ++revision_;
}

// Also true for a property that only the shader declares, whatever its type.
bool Material::HasProperty(std::string_view name) const {
  return colors_.count(name) > 0 || floats_.count(name) > 0 || textures_.count(name) > 0 ||
         shader_->FindProperty(name) != nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = colors_.find(name);
  if (it == colors_.end())
    colors_.emplace(std::string(name), value);
  else
    it->second = value;
  ++revision_;
}

Color Material::GetColor(std::string_view name) const {
  if (auto it = colors_.find(name); it != colors_.end()) return it->second;
  const ShaderProperty* p = shader_->FindProperty(name);
  // A property declared with another type counts as absent, so asking for a float's colour gives
  // zero.
  return p && p->type == ShaderPropertyType::Colour ? p->defaultValue : Color(0.0f);
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
  ++revision_;
}

float Material::GetFloat(std::string_view name) const {
  if (auto it = floats_.find(name); it != floats_.end()) return it->second;
  const ShaderProperty* p = shader_->FindProperty(name);
  // A float's default is kept in the x component of the shared defaultValue.
  return p && p->type == ShaderPropertyType::Float ? p->defaultValue.x : 0.0f;
}

TextureSlot& Material::Slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  // Counted before the caller writes through the reference, so each change needs a fresh Slot
  // call; a later write through a kept reference would not raise the number.
  ++revision_;
  return it->second;
}

const TextureSlot* Material::FindSlot(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, const Texture* texture) { Slot(name).texture = texture; }

const Texture* Material::GetTexture(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot ? slot->texture : nullptr;
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) { Slot(name).scale = scale; }

Vec2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  // Reading goes through FindSlot, so it neither creates a slot nor raises the revision.
  return slot ? slot->scale : Vec2(1.0f);
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) { Slot(name).offset = offset; }

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot ? slot->offset : Vec2(0.0f);
}

void Material::EnableKeyword(std::string_view keyword) {
  if (keywords_.find(keyword) == keywords_.end()) keywords_.emplace(keyword);
  // Rises even when the keyword was already on.
  ++revision_;
}

void Material::DisableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
  ++revision_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

}  // namespace engine
