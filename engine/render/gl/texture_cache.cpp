#include "engine/render/gl/texture_cache.h"

#include "engine/core/log.h"

namespace engine::gl {

const GpuTexture& TextureCache::white() {
  if (!white_) white_ = std::make_unique<GpuTexture>();
  return *white_;
}

const GpuTexture& TextureCache::Get(const Texture* texture) {
  if (!texture) return white();
  bool fresh = false;
  auto& entry = cache_.Lookup(texture,
                              Fingerprint{texture->instanceId(), texture->revision(), texture->width(),
                                          texture->height(), texture->format(), texture->name()},
                              fresh);
  if (fresh) {
    if (!entry.gpu) entry.gpu = std::make_unique<GpuTexture>();
    std::string error;
    ++uploads_;
    // A texture with nothing to upload draws white rather than stale texels;
    // it is reported once per revision, not every frame.
    if (!entry.gpu->Upload(*texture, error)) Log::Warning("Renderer: " + error);
    // The GPU copy is the one drawn now. Pixels the texture can make again (a content
    // picture's file, a label's text) are dropped; should this entry be freed and the
    // texture drawn later, the upload makes them afresh. Any other texture keeps its
    // data, non-readable ones too: a freed entry is uploaded again from it.
    if (texture->hasPixelSource()) texture->ReleaseCpuCopy();
  }
  return *entry.gpu;
}

}  // namespace engine::gl
