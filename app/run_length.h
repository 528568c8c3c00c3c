#pragma once
// When a run of the game stops, from --frames and --seconds.

#include <cstdint>
#include <optional>

#include "app/options.h"

namespace slicefield {

// The frame count at which a run stops; nullopt when it runs until closed. A
// headless run steps a fixed 1/frameRate, so --seconds S stops it after
// exactly round(S x frameRate) frames, however long: summing the step instead
// drifts by a frame over hours of game time.
std::optional<std::uint64_t> StopFrame(const AppOptions& options, double headlessFrameRate);

}  // namespace slicefield
