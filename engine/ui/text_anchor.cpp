/*
 * Reads the enum as a grid in row order: MiddleRight is 5, giving 1 and 0.5.
 */
#include "engine/ui/text_anchor.h"

namespace engine {

float HorizontalFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }

float VerticalFractionFromTop(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace engine
