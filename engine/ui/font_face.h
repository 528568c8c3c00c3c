#pragma once
// The glyph rasteriser behind Font: one face of a font file at one pixel size
// and style. The platform library installs one at start (UseSdlFonts, in
// engine/platform/sdl/sdl_font_face.h, on SDL2_ttf), so the UI layer itself
// neither includes nor links a font library.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/rgba8.h"

namespace engine {

struct FontStyle {
  bool bold = false;
  bool italic = false;

  friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;   // negative: below the baseline
  int height = 0;    // of one rendered line of glyphs
  int lineSkip = 0;  // from one baseline to the next
};

// Pixels of rendered text, top row first (as a glyph rasteriser gives them).
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;
};

class FontFace {
public:
  virtual ~FontFace() = default;
  virtual FontMetrics Metrics() const = 0;
  // The advance of the text (kerning included), in pixels; 0 on failure.
  virtual int MeasureWidth(const std::string& utf8) const = 0;
  // Empty when the text cannot be drawn.
  virtual TextBitmap Render(const std::string& utf8, Rgba8 colour) const = 0;
};

// What opens faces: `start` runs once for the run before the first face and
// says whether the rasteriser can work; `open` reads a face from a font
// file's bytes, which must outlive it, or gives nullptr when they are not a
// font.
struct FontRasteriser {
  bool (*start)() = nullptr;
  std::unique_ptr<FontFace> (*open)(std::span<const unsigned char> file, int pixelSize, FontStyle style) = nullptr;
};

// Installed by the program (or a test fixture) before any font is read.
void UseFontRasteriser(FontRasteriser rasteriser);
// False, logged once, when none is installed or it cannot start.
bool StartFontRasteriser();
// nullptr when none is installed or the bytes are not a font.
std::unique_ptr<FontFace> OpenFontFace(std::span<const unsigned char> file, int pixelSize, FontStyle style);

}  // namespace engine
