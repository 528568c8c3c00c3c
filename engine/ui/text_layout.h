#pragma once
// Lays rich text out in a box of pixels (word wrap, the nine alignments, line
// spacing) and draws the result into a texture. Used by Text; kept apart so
// the layout rules can be read and tested on their own.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/rgba8.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct TextLayoutOptions {
  int width = 0;  // of the box, pixels
  int height = 0;
  int pixelSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  float lineSpacing = 1.0f;
  // Runs without a colour of their own take this one; a run's own colour
  // has its alpha multiplied by this one's.
  Color color{1.0f};
};

// One stretch of text of one style on one line.
struct PlacedText {
  std::string text;
  FontStyle style;
  Rgba8 color;
  int link = -1;
  int line = 0;
  int x = 0;    // left edge, pixels from the box's left
  int top = 0;  // top of the line, pixels from the box's top
  int width = 0;
  bool blank = false;  // spaces: placed, never drawn
};

struct TextLinkBox {
  int link = -1;
  Rect box;  // pixels of the box, origin bottom-left
};

struct TextLayout {
  std::vector<PlacedText> pieces;
  std::vector<TextLinkBox> linkBoxes;
  int lineCount = 0;
  int lineHeight = 0;
  int width = 0;  // of the box
  int height = 0;
  // The part of the box the glyphs are drawn in: the union of the drawn
  // pieces and a pixel around them, cut to the box, in pixels from its left
  // and top. Empty (0 x 0) when nothing is drawn.
  int inkX = 0;
  int inkTop = 0;
  int inkWidth = 0;
  int inkHeight = 0;
};

TextLayout LayOutText(const RichText& text, const Font& font, const TextLayoutOptions& options);

// The pixels of the layout's ink rectangle, bottom row first: transparent,
// with the text drawn over it (parts outside the box are cut off). A label
// is drawn as large as its text, not as its box. Empty for empty ink.
std::vector<Rgba8> RasterizeText(const TextLayout& layout, const Font& font, int pixelSize);

}  // namespace engine
