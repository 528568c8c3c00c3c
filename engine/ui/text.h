#pragma once
// A label: TrueType text laid out inside the object's rectangle, with word
// wrap, nine alignments and rich-text markup (see rich_text.h), drawn from a
// texture that is rasterised again only when the text, its look or the
// rectangle's size in pixels changes. The texture holds only the part of
// the rectangle the glyphs cover, and the quad covers that part alone: a
// short word in a large box costs the word's pixels, not the box's.
//
// The rasterised pixels carry the text's colours (rich-text colours
// included); the quad's colour is the Control tint alone. Text outside the
// rectangle is cut off.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/drawable.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Drawable {
public:
  std::string text;
  // nullptr uses Font::Default().
  const Font* font = nullptr;
  // In canvas units; rasterised at fontSize × the canvas's scale in pixels.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    DrawableFields(v);
    v("alignment", alignment);
    v("wordWrap", wordWrap);
    v("richText", richText);
    v("lineSpacing", lineSpacing);
  }

  // The rasterised label, brought up to date first; nullptr while the
  // rectangle has no pixels, no glyph is drawn or no font can be had.
  const Texture* texture() const;
  // The links of the text, in the order they appear.
  const std::vector<TextLinkInfo>& links() const;
  // The index of the link under a screen point, or -1 when there is none.
  int FindIntersectingLink(Vec2 screenPoint) const;
  // The id of link `index`; empty for an index out of range (such as -1).
  std::string GetLinkID(int index) const;
  // Lines of the current layout.
  int lineCount() const;

  void AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) override;

private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    Color color{0.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key CurrentKey() const;
  void Refresh() const;

  mutable bool built_ = false;
  mutable Key key_;
  mutable RichText parsed_;
  mutable TextLayout layout_;
  mutable Texture texture_;
};

}  // namespace engine
