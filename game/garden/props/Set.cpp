/*
 * Turns text into a set kind by comparing it, in order, with each enum name below COUNT.
 */
#include "game/garden/props/Set.h"

#include <string>

#include "engine/core/log.h"

SETS_TYPE Set::GetSetType(std::string_view set) {
  for (int i = 0; i < static_cast<int>(SETS_TYPE::COUNT); ++i) {
    const auto kind = static_cast<SETS_TYPE>(i);
    if (engine::EnumName(kind) == set) return kind;
  }
  engine::Log::Error("Invalid param " + std::string(set));
  return SETS_TYPE::NONE;
}
