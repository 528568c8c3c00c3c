/*
 * Turns rich text into placed pieces and then into pixels. LayOutText cuts the runs into word,
 * space and newline tokens and feeds them in order to a LineBuilder, which tracks a pen position
 * and the width of the ink on each line. Alignment needs finished widths, so pieces are first
 * placed from the left edge and shifted in Finish, which also derives the link boxes and the ink
 * rectangle. RasterizeText fills a buffer of just that rectangle and needs the font and pixel size
 * the layout was made with.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A piece of one run inside a word or a space.
struct Segment {
  // Index into RichText::runs, through which style, colour and link are looked up.
  std::size_t run = 0;
  std::string text;
};

// A word whose run changes midway has one segment per run, yet wraps as a unit.
struct Token {
  enum class Kind { Word, Space, Newline } kind = Kind::Word;
  std::vector<Segment> segments;
};

// Length of a UTF-8 sequence from its first byte: 0xC3 gives 2. A byte that cannot lead counts as
// 1, so a scan still moves forward.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

std::vector<Token> Tokenize(const RichText& text) {
  std::vector<Token> tokens;
  Token word;
  auto flushWord = [&] {
    if (!word.segments.empty()) tokens.push_back(std::move(word));
    word = Token{};
  };
  for (std::size_t r = 0; r < text.runs.size(); ++r) {
    const std::string& s = text.runs[r].text;
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (c == '\n') {
        flushWord();
        tokens.push_back({Token::Kind::Newline, {}});
        ++i;
        continue;
      }
      // Dropped without ending the word, so "\r\n" makes one line break.
      if (c == '\r') {
        ++i;
        continue;
      }
      if (c == ' ' || c == '\t') {
        flushWord();
        // A tab becomes one ordinary space, and a row of spaces stays a row of tokens.
        tokens.push_back({Token::Kind::Space, {{r, " "}}});
        ++i;
        continue;
      }
      // The cap keeps i inside the run when a sequence is cut short at its end.
      const std::size_t n = std::min(CharLength(static_cast<unsigned char>(c)), s.size() - i);
      if (word.segments.empty() || word.segments.back().run != r) word.segments.push_back({r, std::string()});
      word.segments.back().text.append(s, i, n);
      i += n;
    }
  }
  // Text may end without a separator; the last word would be lost here.
  flushWord();
  return tokens;
}

// Holds references to the text, font and options, which must outlive it. Finish comes last and
// once, since it moves the pieces out.
class LineBuilder {
public:
  LineBuilder(const RichText& text, const Font& font, const TextLayoutOptions& options)
      : text_(text), font_(font), options_(options) {}

  int Measure(const Segment& s) const { return font_.MeasureWidth(s.text, options_.pixelSize, StyleOf(s.run)); }

  FontStyle StyleOf(std::size_t run) const { return {text_.runs[run].bold, text_.runs[run].italic}; }

  // Adds a piece at the pen; its top stays 0 until Finish knows the block's height. A blank moves
  // the pen but not inkWidth_, so trailing spaces do not push a centred or right-aligned line
  // aside.
  void Place(const Segment& s, int width, bool blank) {
    const TextRun& run = text_.runs[s.run];
    Color c = options_.color;
    if (run.color) c = Color(Vec3(*run.color), run.color->a * options_.color.a);
    pieces_.push_back({s.text, StyleOf(s.run), ToRgba8(c), run.link, line_, x_, 0, width, blank});
    x_ += width;
    if (!blank) {
      inkWidth_ = x_;
      lineHasInk_ = true;
    }
  }

  void NewLine() {
    // Pushed before line_ goes up, so lineWidths_[n] belongs to line n.
    lineWidths_.push_back(inkWidth_);
    ++line_;
    x_ = 0;
    inkWidth_ = 0;
    lineHasInk_ = false;
  }

  void Word(const Token& token) {
    std::vector<int> widths;
    int total = 0;
    for (const Segment& s : token.segments) {
      widths.push_back(Measure(s));
      total += widths.back();
    }
    const bool wrap = options_.wordWrap && options_.width > 0;
    // At width 100 with the pen at 80, a word of 30 would end at 110 and moves down. Without the
    // ink test, a wide word at the start of a line would leave an empty line above it.
    if (wrap && lineHasInk_ && x_ + total > options_.width) NewLine();
    if (wrap && x_ + total > options_.width) {
      BreakWord(token);
      return;
    }
    for (std::size_t i = 0; i < token.segments.size(); ++i) Place(token.segments[i], widths[i], false);
  }

  // A word wider than the whole line is cut between characters.
  void BreakWord(const Token& token) {
    for (const Segment& s : token.segments) {
      std::size_t start = 0;
      while (start < s.text.size()) {
        std::size_t end = start;
        std::size_t best = start;
        while (end < s.text.size()) {
          const std::size_t next =
              end + std::min(CharLength(static_cast<unsigned char>(s.text[end])), s.text.size() - end);
          // The stretch is measured whole each time, since the widths of single characters need
          // not add up to it.
          const int w = font_.MeasureWidth(std::string_view(s.text).substr(start, next - start), options_.pixelSize,
                                           StyleOf(s.run));
          // On a line without ink the first character is taken even if it is too wide; otherwise a
          // box narrower than one character would loop forever.
          if (x_ + w > options_.width && (best > start || lineHasInk_)) break;
          best = end = next;
        }
        // Nothing fitted beside the ink already there. NewLine clears lineHasInk_, so the next try
        // takes at least one character.
        if (best == start) {
          NewLine();
          continue;
        }
        const Segment part{s.run, s.text.substr(start, best - start)};
        Place(part, Measure(part), false);
        start = best;
        // The last part leaves its line open, so the next segment or word goes on beside it.
        if (start < s.text.size()) NewLine();
      }
    }
  }

  // Spaces never start a new line: one past the edge is blank and the next
  // word wraps instead.
  void Space(const Token& token) { Place(token.segments.front(), Measure(token.segments.front()), true); }

  TextLayout Finish() {
    // The last line is never closed by NewLine, so it is added here; empty text therefore counts
    // as one line.
    lineWidths_.push_back(inkWidth_);
    TextLayout layout;
    layout.width = options_.width;
    layout.height = options_.height;
    layout.lineCount = static_cast<int>(lineWidths_.size());
    // The plain style sets the height of every line, so bold or italic runs do not change the
    // spacing.
    const FontMetrics m = font_.Metrics(options_.pixelSize, {});
    layout.lineHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(m.lineSkip) * options_.lineSpacing)));
    // The last line needs only its glyphs' height, not a full line skip.
    const int blockHeight = (layout.lineCount - 1) * layout.lineHeight + m.height;
    const float vy = VerticalFractionFromTop(options_.alignment);
    const float hx = HorizontalFraction(options_.alignment);
    // A block of 40 in a box of 100, aligned to the middle, starts at 30. In a box of 20 it starts
    // at -10, so both ends are cut alike.
    const int top = static_cast<int>(std::floor(static_cast<float>(options_.height - blockHeight) * vy));
    for (PlacedText& p : pieces_) {
      const int lineWidth = lineWidths_[static_cast<std::size_t>(p.line)];
      p.x += static_cast<int>(std::floor(static_cast<float>(options_.width - lineWidth) * hx));
      p.top = top + p.line * layout.lineHeight;
      // Each piece of a link gets its own box, spaces included, so a link that wraps has boxes on
      // several lines.
      if (p.link >= 0) {
        // Turns the distance from the top into one from the bottom: box height 100, top 10 and
        // glyph height 20 give 70.
        const float bottom = static_cast<float>(options_.height - p.top - m.height);
        layout.linkBoxes.push_back(
            {p.link, Rect{static_cast<float>(p.x), bottom, static_cast<float>(p.width), static_cast<float>(m.height)}});
      }
    }
    layout.pieces = std::move(pieces_);
    SetInk(layout);
    return layout;
  }

private:
  // A drawn piece's bitmap is as wide as it measured and as high as its
  // style's glyphs.
  void SetInk(TextLayout& layout) const {
    // Starts inside out, so with no drawn piece the test below returns and the ink stays 0 x 0.
    int x0 = layout.width, y0 = layout.height, x1 = 0, y1 = 0;
    for (const PlacedText& p : layout.pieces) {
      if (p.blank || p.width <= 0) continue;
      const int glyphs = font_.Metrics(options_.pixelSize, p.style).height;
      x0 = std::min(x0, std::max(p.x, 0));
      y0 = std::min(y0, std::max(p.top, 0));
      x1 = std::max(x1, std::min(p.x + p.width, layout.width));
      y1 = std::max(y1, std::min(p.top + glyphs, layout.height));
    }
    if (x1 <= x0 || y1 <= y0) return;
    // One clear pixel around the glyphs, where the box has it: a label drawn
    // between whole pixels is filtered at its edges as it was over the box.
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, layout.width);
    y1 = std::min(y1 + 1, layout.height);
    layout.inkX = x0;
    layout.inkTop = y0;
    layout.inkWidth = x1 - x0;
    layout.inkHeight = y1 - y0;
  }

  const RichText& text_;
  const Font& font_;
  const TextLayoutOptions& options_;
  std::vector<PlacedText> pieces_;
  std::vector<int> lineWidths_;
  int line_ = 0;
  int x_ = 0;
  int inkWidth_ = 0;
  bool lineHasInk_ = false;
};

}  // namespace

TextLayout LayOutText(const RichText& text, const Font& font, const TextLayoutOptions& options) {
  LineBuilder b(text, font, options);
  for (const Token& t : Tokenize(text)) {
    switch (t.kind) {
      case Token::Kind::Newline: b.NewLine(); break;
      case Token::Kind::Space: b.Space(t); break;
      case Token::Kind::Word: b.Word(t); break;
    }
  }
  return b.Finish();
}

std::vector<Rgba8> RasterizeText(const TextLayout& layout, const Font& font, int pixelSize) {
  const int w = std::max(0, layout.inkWidth);
  const int h = std::max(0, layout.inkHeight);
  if (w <= 0 || h <= 0) return {};
  {
    std::vector<Rgba8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (const PlacedText& p : layout.pieces) {
      if (p.blank) continue;
      const TextBitmap glyphs = font.Render(p.text, pixelSize, p.style, p.color);
      for (int gy = 0; gy < glyphs.height; ++gy) {
        // Glyph rows run downwards and the buffer's upwards: with h 20, a glyph row at inkTop
        // lands in row 19.
        const int y = h - 1 - (p.top + gy - layout.inkTop);
        if (y < 0 || y >= h) continue;
        for (int gx = 0; gx < glyphs.width; ++gx) {
          const int x = p.x + gx - layout.inkX;
          if (x < 0 || x >= w) continue;
          const Rgba8 s = glyphs.pixels[static_cast<std::size_t>(gy) * static_cast<std::size_t>(glyphs.width) +
                                        static_cast<std::size_t>(gx)];
          if (s.a == 0) continue;
          Rgba8& d = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
          // Over nothing the blend below gives the glyph's pixel itself, to the bit.
          if (d.a == 0) {
            d = s;
            continue;
          }
          const float sa = static_cast<float>(s.a) / 255.0f;
          const float da = static_cast<float>(d.a) / 255.0f;
          // Colours are not premultiplied, so each is weighted by its alpha and divided by the
          // result's: two halves give 0.75. Both alphas are above 0 here, so the division holds.
          const float oa = sa + da * (1.0f - sa);
          auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
            const float v = (static_cast<float>(sc) * sa + static_cast<float>(dc) * da * (1.0f - sa)) / oa;
            return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
          };
          d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255.0f))};
        }
      }
    }
    return pixels;
  }
}

}  // namespace engine
