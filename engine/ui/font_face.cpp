/*
 * Holds the one installed set of rasteriser functions and passes start and open requests on to it.
 */
#include "engine/ui/font_face.h"

#include "engine/core/log.h"

namespace engine {

namespace {

FontRasteriser& Installed() {
  static FontRasteriser rasteriser;
  return rasteriser;
}

}  // namespace

void UseFontRasteriser(FontRasteriser rasteriser) { Installed() = rasteriser; }

bool StartFontRasteriser() {
  const FontRasteriser& rasteriser = Installed();
  if (!rasteriser.start || !rasteriser.open) {
    // This failure is not stored, only its message is, so a rasteriser installed later can still
    // start.
    static bool told = false;
    if (!told) Log::Error("No font rasteriser is installed: labels draw no text");
    told = true;
    return false;
  }
  // The static runs start once and keeps its answer, so a failed start is not repeated.
  static const bool started = rasteriser.start();
  return started;
}

std::unique_ptr<FontFace> OpenFontFace(std::span<const unsigned char> file, int pixelSize, FontStyle style) {
  return Installed().open ? Installed().open(file, pixelSize, style) : nullptr;
}

}  // namespace engine
