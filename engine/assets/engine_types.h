#pragma once
// The one list of the engine's own asset kinds and component and record
// types, under the names content gives them. A program registers these
// first and its own types after them.

namespace engine {

class AudioSystem;
class Registry;

// Audio clips are loaded through `audio`, which must outlive the content.
void RegisterEngineTypes(Registry& registry, AudioSystem& audio);

}  // namespace engine
