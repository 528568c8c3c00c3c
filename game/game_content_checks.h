#pragma once
// What the game's code needs of its content, checked at start so faulty
// content is refused with its file and place rather than failing in play.

#include <array>
#include <string_view>

#include "engine/content/content_error.h"

namespace engine {
class ContentDatabase;
}  // namespace engine

namespace slicefield {

// Every scene the code opens by name. A scene the code starts to open goes
// here, so content without it is refused at start.
inline constexpr std::array<std::string_view, 4> kRequiredScenes = {"Boot", "Menu", "Game", "Loading"};

// The widths a skin may give the trail: on the game's cursor (a trail of
// start width 1 on its plane 2 units before a camera of 45 degrees) they draw
// 8.7 to 47.8 pixels on a screen 720 pixels high, a finger's stroke.
inline constexpr float kMinTrailWidth = 0.02f;
inline constexpr float kMaxTrailWidth = 0.11f;

// Refuses content without a required scene, with a level set that is empty
// or holds a null level, or with a level whose enemy list holds a null
// template or one whose root has no Enemy. Refuses values a record could
// lie with, each with its file and place: a negative price, a level time
// that is not above 0, an enemy's health not above 0 or a speed that is
// negative or not finite, star thresholds that are negative or fall from
// star 1 to star 3, a trail width outside kMinTrailWidth..kMaxTrailWidth,
// and a skin name that is empty, taken by another skin or holds the comma
// that separates the owned skins in the save.
bool CheckGameContent(const engine::ContentDatabase& content, engine::ContentError& error);

}  // namespace slicefield
