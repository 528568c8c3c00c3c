#pragma once
// What the game's code needs of its content, checked at start so faulty
// content is refused with its file and place rather than failing in play.

#include <array>
#include <string_view>

#include "engine/content/content_error.h"

namespace engine {
class ContentDatabase;
}

namespace slicefield {

// Every scene the code opens by name. A scene the code starts to open goes
// here, so content without it is refused at start.
inline constexpr std::array<std::string_view, 4> kRequiredScenes = {"Boot", "Menu", "Game", "Loading"};

// Refuses content without a required scene, with a level set that is empty
// or holds a null level, or with a level whose enemy list holds a null
// template or one whose root has no Enemy.
bool CheckGameContent(const engine::ContentDatabase& content, engine::ContentError& error);

}  // namespace slicefield
