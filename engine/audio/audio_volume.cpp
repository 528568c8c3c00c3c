/*
 * Brings a volume into 0..1; the fallback itself is returned unclamped.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_volume.h"

namespace engine {

float ClampVolume(float volume, float fallback) {
  // NaN has no order for std::clamp to use, so it is caught first.
  if (std::isnan(volume)) return fallback;
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
