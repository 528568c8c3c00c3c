#pragma once
// The order of one frame. This list is the single statement of it: the world
// runs these stages in this order, and services hook into the stages named.

#include <array>
#include <string_view>

namespace engine {

enum class FrameStage {
  Input,            // pointer actions become messages to scene objects
  Start,            // OnStart of every component that has not started yet
  Update,           // OnUpdate of every enabled, active component, in creation order
  Routines,         // routines waiting for the next frame, seconds or a predicate
  Physics,          // colliders synchronised, trigger enters reported
  Draw,             // cameras render, UI is laid out and drawn
  EndOfFrame,       // routines waiting for the end of the frame
  Destruction,      // deferred and delayed destruction carried out
  SceneOperations,  // scene loads and unloads advance one step
};

inline constexpr std::array<FrameStage, 9> kFrameOrder{
    FrameStage::Input,      FrameStage::Start,       FrameStage::Update,
    FrameStage::Routines,   FrameStage::Physics,     FrameStage::Draw,
    FrameStage::EndOfFrame, FrameStage::Destruction, FrameStage::SceneOperations,
};

std::string_view FrameStageName(FrameStage stage);

}  // namespace engine
