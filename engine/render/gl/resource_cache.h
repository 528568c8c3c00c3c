#pragma once
// GPU copies of CPU resources (meshes, textures), made on first use and made
// again when the resource changes. An entry is found by the resource's
// address and remembers a fingerprint of what it uploaded: the resource's
// instance id (never reused, instance_id.h), its revision, sizes and name.
// So a new resource at a freed address always differs and is uploaded
// afresh, and an edited one is uploaded again once its revision moves.
// Entries unused for a while are dropped, which frees those of resources
// that are gone.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::gl {

template <class Resource, class Gpu, class Fingerprint>
class ResourceCache {
public:
  // Frames an entry may go unused before it is freed.
  static constexpr std::uint64_t kIdleFrames = 240;

  struct Entry {
    std::unique_ptr<Gpu> gpu;
    Fingerprint fingerprint{};
    std::uint64_t lastUsed = 0;
  };

  // The entry for `resource`, with `fresh` true when it has to be (re)uploaded.
  Entry& Lookup(const Resource* resource, const Fingerprint& fingerprint, bool& fresh) {
    Entry& entry = entries_[resource];
    fresh = !entry.gpu || !(entry.fingerprint == fingerprint);
    entry.fingerprint = fingerprint;
    entry.lastUsed = frame_;
    return entry;
  }

  void EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();)
      it = (frame_ - it->second.lastUsed > kIdleFrames) ? entries_.erase(it) : std::next(it);
  }

  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

private:
  std::unordered_map<const Resource*, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
