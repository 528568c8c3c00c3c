/*
 * Gives each frame stage its name. The switch has no default, so a compiler can warn about an
 * unhandled stage; a value outside the enumeration falls through to "Unknown".
 */
#include "engine/core/frame_order.h"

namespace engine {

std::string_view FrameStageName(FrameStage stage) {
  switch (stage) {
    case FrameStage::Input: return "Input";
    case FrameStage::Start: return "Start";
    case FrameStage::Update: return "Update";
    case FrameStage::Routines: return "Routines";
    case FrameStage::Physics: return "Physics";
    case FrameStage::Draw: return "Draw";
    case FrameStage::EndOfFrame: return "EndOfFrame";
    case FrameStage::Destruction: return "Destruction";
    case FrameStage::SceneOperations: return "SceneOperations";
  }
  return "Unknown";
}

}  // namespace engine
