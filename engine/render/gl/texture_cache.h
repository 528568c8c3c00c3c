#pragma once
// GPU textures for engine::Texture, uploaded when the revision moves.

#include <cstdint>
#include <string>

#include "engine/render/gl/gpu_texture.h"
#include "engine/render/gl/resource_cache.h"
#include "engine/render/texture.h"

namespace engine::gl {

class TextureCache {
public:
  // Needs a current context while it lives.
  TextureCache() = default;

  // The GPU copy, uploaded now if the texture changed. nullptr gives the
  // white texture; so does a texture that has nothing to upload.
  const GpuTexture& Get(const Texture* texture);
  const GpuTexture& white();

  void EndFrame() { cache_.EndFrame(); }
  std::size_t size() const { return cache_.size(); }
  // Uploads done since the cache was made (one per texture revision seen).
  std::uint64_t uploads() const { return uploads_; }

private:
  struct Fingerprint {
    std::uint64_t instance = 0;
    std::uint64_t revision = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    std::string name;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  };

  ResourceCache<Texture, GpuTexture, Fingerprint> cache_;
  std::unique_ptr<GpuTexture> white_;
  std::uint64_t uploads_ = 0;
};

}  // namespace engine::gl
