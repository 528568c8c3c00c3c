/*
 * Creating the component ensures its object has a rectangle to clip with.
 */
#include "engine/ui/clip_rect.h"

#include "engine/ui/rect_node.h"

namespace engine {

void ClipRect::OnCreate() { EnsureRectNode(object()); }

}  // namespace engine
