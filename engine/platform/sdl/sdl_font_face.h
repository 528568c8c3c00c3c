#pragma once
// Font faces drawn by SDL2_ttf (FreeType underneath), installed as the UI's
// font rasteriser.

namespace engine {

// Installs SDL2_ttf as the rasteriser behind every Font; call once at start,
// before any font is read.
void UseSdlFonts();

}  // namespace engine
