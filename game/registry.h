#pragma once
// The one list of the game's component and record types that content may
// name; RegisterContentTypes registers the engine's own first.

namespace engine {
class AudioSystem;
class Registry;
}  // namespace engine

namespace slicefield {

// Audio clips are loaded through `audio`, which must outlive the content.
void RegisterContentTypes(engine::Registry& registry, engine::AudioSystem& audio);

}  // namespace slicefield
