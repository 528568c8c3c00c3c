/*
 * Turns a label's text into a texture and one quad that shows it. CurrentKey gathers the inputs of
 * the layout, and Refresh parses, lays out and resets the texture only when they differ from the
 * last build. The readers of the texture, links, line count and link hits call Refresh first,
 * directly or through one another, so changes to the label's fields need no explicit rebuild.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace engine {

Text::Key Text::CurrentKey() const {
  Key k;
  k.text = text;
  k.font = font ? font : Font::Default();
  k.color = color;
  k.alignment = alignment;
  k.wordWrap = wordWrap;
  k.richText = richText;
  k.lineSpacing = lineSpacing;
  const RectNode* rt = rectNode();
  if (!rt) return k;
  // Pixels per unit of this rectangle: the canvas's scale, and any scale of
  // the nodes between the canvas and the label.
  float perUnit = 1.0f;
  if (const Canvas* root = rt->rootCanvas()) {
    const float rootScale = std::abs(root->node().worldScale().x);
    const float ownScale = std::abs(node().worldScale().x);
    // Dividing by the root's scale leaves the scale added below the canvas. A label at 0.02 under
    // a root at 0.01 gives 2; on an overlay canvas with scaleFactor 1.5 that makes 3 pixels per
    // unit, so font size 20 is laid out at 60 pixels.
    const float relative = rootScale > 0.0f ? ownScale / rootScale : 1.0f;
    perUnit = relative * (root->placement == CanvasPlacement::Overlay ? root->scaleFactor() : 1.0f);
  }
  const Rect r = rt->rect();
  k.width = std::max(0, static_cast<int>(std::lround(r.width * perUnit)));
  k.height = std::max(0, static_cast<int>(std::lround(r.height * perUnit)));
  // The font size stays at least one pixel, while width and height may round to 0, which Refresh
  // takes as nothing to draw.
  k.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * perUnit)));
  return k;
}

void Text::Refresh() const {
  Key k = CurrentKey();
  if (built_ && k == key_) return;
  // Has to be worked out before key_ is overwritten below. A change of size or colour alone keeps
  // parsed_ and repeats only the layout.
  const bool textChanged = !built_ || k.text != key_.text || k.richText != key_.richText;
  key_ = std::move(k);
  built_ = true;
  if (textChanged) parsed_ = ParseRichText(key_.text, key_.richText);
  // Cleared first, so a label left without a font or an area does not keep the link boxes of its
  // previous layout.
  layout_ = TextLayout{};
  layout_.width = key_.width;
  layout_.height = key_.height;
  if (key_.font && key_.width > 0 && key_.height > 0) {
    TextLayoutOptions options;
    options.width = key_.width;
    options.height = key_.height;
    options.pixelSize = key_.pixelSize;
    options.alignment = key_.alignment;
    options.wordWrap = key_.wordWrap;
    options.lineSpacing = key_.lineSpacing;
    options.color = key_.color;
    layout_ = LayOutText(parsed_, *key_.font, options);
    // Rasterised when first drawn or read, and again should the renderer have dropped the
    // pixels after uploading them: layout_ and key_ change only here, with the texture.
    texture_.ReinitializeFromSource(layout_.inkWidth, layout_.inkHeight, TextureFormat::RGBA32, false,
                                    [this](std::vector<Rgba8>& pixels, std::string&) {
                                      pixels = RasterizeText(layout_, *key_.font, key_.pixelSize);
                                      return true;
                                    });
    texture_.Upload();
  } else {
    // An empty texture makes texture() return null, and AppendQuads then adds no quad.
    texture_.Reinitialize(0, 0);
    texture_.Upload();
  }
}

const Texture* Text::texture() const {
  Refresh();
  return texture_.width() > 0 && texture_.height() > 0 ? &texture_ : nullptr;
}

const std::vector<TextLinkInfo>& Text::links() const {
  Refresh();
  return parsed_.links;
}

int Text::lineCount() const {
  Refresh();
  return layout_.lineCount;
}

std::string Text::GetLinkID(int index) const {
  const auto& all = links();
  // The -1 that FindIntersectingLink returns for a miss is accepted here and gives an empty id.
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return {};
  return all[static_cast<std::size_t>(index)].id;
}

int Text::FindIntersectingLink(Vec2 screenPoint) const {
  Refresh();
  const RectNode* rt = rectNode();
  if (!rt || layout_.linkBoxes.empty()) return -1;
  const auto local = rt->ScreenPointToLocalPoint(screenPoint);
  const Rect r = rt->rect();
  // The size checks also guard the divisions below.
  if (!local || !(r.width > 0.0f) || !(r.height > 0.0f) || !r.Contains(*local)) return -1;
  // Link boxes are in layout pixels, so the point is converted from the rectangle's units: with
  // r.x -50, width 100 and a layout 200 pixels wide, local x 0 becomes pixel 100.
  const Vec2 pixel{(local->x - r.x) * static_cast<float>(layout_.width) / r.width,
                   (local->y - r.y) * static_cast<float>(layout_.height) / r.height};
  for (const TextLinkBox& box : layout_.linkBoxes)
    if (box.box.Contains(pixel)) return box.link;
  return -1;
}

void Text::AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) {
  const Texture* tex = texture();
  if (!tex) return;
  UiQuad q = RectQuad(context);
  // The texture holds the ink alone: the quad is cut to where it lies in the box.
  const auto w = static_cast<float>(layout_.width);
  const auto h = static_cast<float>(layout_.height);
  const auto inkX = static_cast<float>(layout_.inkX);
  const auto inkTop = static_cast<float>(layout_.inkTop);
  // inkTop counts down from the top, while the cut is measured from the bottom. In a box 100 high,
  // ink starting at 10 and 30 high covers 0.6 to 0.9. The divisions are sound because Refresh
  // gives the texture a size only when the layout's width and height are above 0.
  CutQuad(q, {inkX / w, (h - inkTop - static_cast<float>(layout_.inkHeight)) / h},
          {(inkX + static_cast<float>(layout_.inkWidth)) / w, (h - inkTop) / h});
  q.uvRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
  q.color = tintColor();
  q.texture = tex;
  out.push_back(q);
}

}  // namespace engine
