#pragma once
// The one list of every component, record and asset kind that content may
// name: the engine's and the game's.

namespace engine {
class AudioSystem;
class Registry;
}  // namespace engine

namespace slicefield {

// Audio clips are loaded through `audio`, which must outlive the content.
void RegisterContentTypes(engine::Registry& registry, engine::AudioSystem& audio);

}  // namespace slicefield
