#pragma once
// The base of everything drawn: a material and the visibility rule.
//
// Materials: material() is what the renderer draws: the material content
// gave it (shared, never changed by it) unless it has one of its own.
// OwnMaterial() gives the renderer its own copy on first call, made from the
// shared one (or from a default material of the renderer's shader when there
// is none); from then on the renderer draws its own copy and changes to it
// leave the shared one alone. AdoptMaterial hands it an own material that
// several renderers may share (a coat painted once for every body part).
//
// Handing one renderer's material to another: material() of a renderer that
// has an own copy points into that renderer and is valid only while it
// lives; to share safely across lifetimes pass ownedMaterial() to
// AdoptMaterial().

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class RenderSystem;
class Time;

class Renderer : public Component {
public:
  // What is drawn: the own material when there is one, else the shared one
  // (nullptr when neither: the backend draws its default look).
  const Material* material() const { return own_ ? own_.get() : shared_; }
  // Draws `material` from now on; any own copy is dropped.
  void material(const Material* material);

  Material* OwnMaterial();
  // Null gives the renderer back its shared material.
  void AdoptMaterial(std::shared_ptr<Material> material) { own_ = std::move(material); }
  const std::shared_ptr<Material>& ownedMaterial() const { return own_; }

  // Drawn this frame: alive, enabled, and its object active in hierarchy.
  bool isVisible() const { return running(); }

  // Registers with the world's render system; subclasses keep this hook.
  void OnCreate() final;

protected:
  // The shader of the material made when OwnMaterial() finds no shared one.
  virtual std::string_view defaultShaderName() const { return "Lit"; }
  // Called once per frame for a visible renderer that advances (below), at
  // the render system's stage (render_system.h).
  virtual void AdvanceFrame(const Time& time) { (void)time; }
  // Whether the render system is to keep calling AdvanceFrame. It asks when
  // the renderer is added and after each frame's walk, and leaves out the
  // renderer from then on when this reads false; a renderer that starts
  // needing frames again calls StartAdvancing().
  virtual bool advances() const { return false; }
  // Puts the renderer back in the render system's walk, at its creation
  // order among the others, if it is not there already.
  void StartAdvancing();

  template <class V>
  void MaterialField(V& v) {
    v("material", shared_);
  }

private:
  friend class RenderSystem;

  const Material* shared_ = nullptr;
  std::shared_ptr<Material> own_;
  RenderSystem* system_ = nullptr;
  std::uint64_t createdAs_ = 0;  // the render system's creation count
  bool inWalk_ = false;
};

}  // namespace engine
