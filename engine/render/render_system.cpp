#include "engine/render/render_system.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"

namespace engine {

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* existing = world.Service<RenderSystem>()) return *existing;
  // The advance hook holds the system, so it goes when the world drops its
  // hooks, after every object has been destroyed. The system holds the
  // handles of its own hooks.
  auto system = std::make_shared<RenderSystem>(Key{}, world);
  RenderSystem* raw = system.get();
  world.SetService<RenderSystem>(raw);
  raw->advance_ = world.AddStageHook(kAdvanceStage, [system] { system->Advance(); });
  raw->draw_ = world.AddStageHook(kDrawStage, [raw] { raw->Draw(); });
  return *raw;
}

void RenderSystem::Add(Renderer& renderer) {
  // Renderers are read where they are drawn, skipping the gone ones, so they
  // are pruned like outlines (below).
  if (renderers_.size() == renderers_.capacity()) Prune(renderers_);
  renderers_.emplace_back(renderer);
  renderer.system_ = this;
  renderer.createdAs_ = created_++;
  if (renderer.advances()) StartAdvancing(renderer);
}

void RenderSystem::StartAdvancing(Renderer& renderer) {
  if (renderer.inWalk_) return;
  renderer.inWalk_ = true;
  Advancing entry{renderer.createdAs_, Ref<Renderer>(renderer)};
  if (walking_) {
    joining_.push_back(std::move(entry));
    return;
  }
  const auto at = std::upper_bound(advancing_.begin(), advancing_.end(), entry.createdAs,
                                   [](std::uint64_t n, const Advancing& a) { return n < a.createdAs; });
  advancing_.insert(at, std::move(entry));
}
void RenderSystem::Add(Animator& animator) { animators_.emplace_back(animator); }
void RenderSystem::Add(Outline& outline) {
  // Outlines are only read where they are drawn, skipping the gone ones:
  // those are dropped when the list would grow, which keeps it within twice
  // the most there have been alive at once, without a walk every frame.
  if (outlines_.size() == outlines_.capacity()) Prune(outlines_);
  outlines_.emplace_back(outline);
}

template <class T>
void RenderSystem::Prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

std::vector<Renderer*> RenderSystem::VisibleRenderers() const {
  std::vector<Renderer*> out;
  for (const auto& r : renderers_)
    if (Renderer* renderer = r.get(); renderer && renderer->isVisible()) out.push_back(renderer);
  return out;
}

std::vector<Outline*> RenderSystem::ActiveOutlines() const {
  std::vector<Outline*> out;
  for (const auto& o : outlines_)
    if (Outline* outline = o.get(); outline && outline->running()) out.push_back(outline);
  return out;
}

DrawList RenderSystem::BuildDrawList() const {
  DrawList list;
  list.cameras = Camera::allCameras(*world_);
  list.renderers = VisibleRenderers();
  list.outlines = ActiveOutlines();
  return list;
}

template <class T, class Step>
void RenderSystem::Walk(std::vector<Ref<T>>& list, Step step) {
  // A step may create components (added at the end, so left for the next
  // walk) or destroy them (their handles read empty): walk by index up to
  // the count at the start, closing up behind the gone ones.
  const std::size_t count = list.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    T* item = list[i].get();
    if (!item) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
    step(*item);
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

void RenderSystem::Advance() {
  const Time& time = world_->time();
  Walk(animators_, [&](Animator& animator) {
    if (animator.running()) animator.Update(time.frameTime());
  });
  AdvanceRenderers();
}

void RenderSystem::AdvanceRenderers() {
  const Time& time = world_->time();
  walking_ = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < advancing_.size(); ++i) {
    Renderer* renderer = advancing_[i].renderer.get();
    if (!renderer) continue;
    if (renderer->isVisible()) renderer->AdvanceFrame(time);
    if (!renderer->advances()) {
      renderer->inWalk_ = false;
      continue;
    }
    if (kept != i) advancing_[kept] = std::move(advancing_[i]);
    ++kept;
  }
  advancing_.erase(advancing_.begin() + static_cast<std::ptrdiff_t>(kept), advancing_.end());
  walking_ = false;
  std::vector<Advancing> joining = std::move(joining_);
  joining_.clear();
  for (Advancing& entry : joining)
    if (Renderer* renderer = entry.renderer.get()) {
      renderer->inWalk_ = false;
      StartAdvancing(*renderer);
    }
}

void RenderSystem::Draw() {
  if (backend_) backend_->Draw(BuildDrawList());
}

}  // namespace engine
