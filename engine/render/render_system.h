#pragma once
// The render system of one world: it knows every renderer, animator and
// outline, advances them each frame, and hands what is visible to the
// drawing backend.
//
// Frame stages (frame_order.h):
//   Routines (after its own work: every OnUpdate and every routine due this
//     frame has run): animators advance and pose their nodes, then every
//     visible renderer advances: trails record where their nodes are now,
//     particle systems simulate. So a node moved by a message, an OnUpdate
//     or a routine in this frame is recorded in this frame, before physics
//     and drawing, and components reading a trail in OnUpdate see the
//     points up to the previous frame. Only renderers that advance
//     (Renderer::advances: trails, playing particle systems) are walked,
//     always in creation order, so systems emit in the same order however
//     they were started.
//   Draw: the backend, if one is set, draws the DrawList.
//
// The system is made on first use (any renderer, animator or outline being
// created makes it) and belongs to its world: it lives as long as the world's
// stage hooks do. A backend must outlive the world or be unset first.

#include <cstdint>
#include <vector>

#include "engine/core/frame_order.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/render/render_backend.h"

namespace engine {

class Animator;
class Outline;
class Renderer;
class World;

class RenderSystem {
  // Only Of() makes one, so every system is registered and hooked.
  struct Key {
    explicit Key() = default;
  };

public:
  static constexpr FrameStage kAdvanceStage = FrameStage::Routines;
  static constexpr FrameStage kDrawStage = FrameStage::Draw;

  // The world's render system, made (and its hooks added) on first use.
  static RenderSystem& Of(World& world);

  RenderSystem(Key, World& world) : world_(&world) {}
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  World& world() const { return *world_; }

  void Add(Renderer& renderer);
  void Add(Animator& animator);
  void Add(Outline& outline);
  // Puts a renderer that now advances into the frame walk at its creation
  // order (Renderer::StartAdvancing).
  void StartAdvancing(Renderer& renderer);

  // Visible renderers (Renderer::isVisible) in creation order.
  std::vector<Renderer*> VisibleRenderers() const;
  // The visible renderers of one kind, in creation order.
  template <class T>
  std::vector<T*> Visible() const {
    std::vector<T*> out;
    for (Renderer* r : VisibleRenderers())
      if (auto* t = dynamic_cast<T*>(r)) out.push_back(t);
    return out;
  }
  std::vector<Outline*> ActiveOutlines() const;
  DrawList BuildDrawList() const;

  RenderBackend* backend() const { return backend_; }
  void backend(RenderBackend* backend) { backend_ = backend; }

  // The work of each stage; the stage hooks call these.
  void Advance();
  void Draw();

private:
  template <class T>
  static void Prune(std::vector<Ref<T>>& list);
  // Calls `step` on each entry of `list` still alive, dropping the gone ones.
  template <class T, class Step>
  static void Walk(std::vector<Ref<T>>& list, Step step);

  struct Advancing {
    std::uint64_t createdAs;
    Ref<Renderer> renderer;
  };
  void AdvanceRenderers();

  World* world_;
  std::vector<Ref<Renderer>> renderers_;
  // The renderers that advance, ordered by createdAs; the ones that start
  // advancing while the walk runs join after it.
  std::vector<Advancing> advancing_;
  std::vector<Advancing> joining_;
  bool walking_ = false;
  std::uint64_t created_ = 0;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Outline>> outlines_;
  RenderBackend* backend_ = nullptr;
  Subscription advance_;
  Subscription draw_;
};

}  // namespace engine
