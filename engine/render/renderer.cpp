/*
 * Switches a renderer between shared and own materials and registers it with its world's render
 * system.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"

namespace engine {

void Renderer::material(const Material* material) {
  shared_ = material;
  own_.reset();
}

Material* Renderer::OwnMaterial() {
  if (!own_)
    own_ =
        shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>(Shader::Find(defaultShaderName()));
  return own_.get();
}

void Renderer::OnCreate() { RenderSystem::Of(world()).Add(*this); }

void Renderer::StartAdvancing() {
  // Before OnCreate system_ is null and this does nothing; Add asks advances() itself.
  if (system_ && !inWalk_) system_->StartAdvancing(*this);
}

}  // namespace engine
