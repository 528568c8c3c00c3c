/*
 * Finds the shared registry in the current world's content and serves its textures and bubble
 * images by enumeration value. The getters share one bounds-checked lookup and differ in list,
 * message and log level.
 */
#include "game/creatures/Interface.h"

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// The element at the enumeration's index, or null with `miss` + its name logged.
template <class T, class E>
const T* Lookup(const std::vector<const T*>& list, E value, std::string_view miss, engine::LogLevel level) {
  // The value is the index, so CAT_SHAPE::LEGENDARY, 10, needs a list of at least 11 entries. A
  // null entry within range is returned without a message.
  const int index = static_cast<int>(value);
  if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
  engine::Log::Write(level, std::string(miss) + KitName(value));
  return nullptr;
}

}  // namespace

const Interface* Interface::Instance() {
  const engine::World* world = engine::World::Current();
  // Looked up anew on each call; without a world or a content service the result is null, which
  // callers must check.
  const auto* content = world ? world->Service<engine::ContentDatabase>() : nullptr;
  return content ? content->Find<Interface>(kResourceName) : nullptr;
}

const engine::Texture* Interface::GetShapeTexture(CAT_SHAPE shape) const {
  return Lookup(shapeTextureList, shape, "GetTextureShape out of range ", engine::LogLevel::Error);
}

const engine::Texture* Interface::GetZoneTexture(CAT_ZONE zone) const {
  return Lookup(zoneTextureList, zone, "GetTextureZone out of range ", engine::LogLevel::Error);
}

const engine::Sprite* Interface::GetBulle(SPRITE_BULLE bulle) const {
  return Lookup(bulleList, bulle, "GetBulle ", engine::LogLevel::Info);
}
