#pragma once

namespace engine {

// Volumes from outside (content, sliders, callers): clamped to 0..1, NaN read
// as `fallback`.
float ClampVolume(float volume, float fallback = 0.0f);

}  // namespace engine
