/*
 * Makes sure the component's object has a rect transform on creation.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RectMask2D::OnCreate() { EnsureRectTransform(object()); }

}  // namespace engine
