#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/testing/shipped_font.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/font_face.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::Rgba8;
using engine::Text;
using engine::Texture;
using engine::Vec2;

// The box, in texture pixels, of every pixel at least half covered.
struct Ink {
  // The minimums start above and the maximums below any real pixel index, so the first accepted
  // pixel sets all four. Without one the box is inside out, so any() has to be checked before the
  // edges mean anything.
  int minX = 1 << 30;
  int minY = 1 << 30;
  int maxX = -1;
  int maxY = -1;
  int count = 0;
  bool any() const { return count > 0; }
};

Ink InkOf(const Texture& t, auto&& accept) {
  Ink ink;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Rgba8 c = t.GetPixel(x, y);
      // The alpha test comes first, so accept sees only pixels of alpha 128 and up, and faint
      // glyph edges stay out of both the box and the count.
      if (c.a < 128 || !accept(c)) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxX = std::max(ink.maxX, x);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

Ink InkOf(const Texture& t) {
  return InkOf(t, [](Rgba8) { return true; });
}

// Where the label's texture lies in its rectangle, in pixels from the
// rectangle's bottom left: the texture holds the ink alone, and its quad says
// where it is drawn.
Vec2 InkOffset(Text& label) {
  for (const engine::UiQuad& q : label.canvas()->BuildDrawList())
    if (q.texture == label.texture()) {
      const engine::Rect box = label.object().Find<engine::RectNode>()->screenRect();
      return {std::round(q.screenRect.x - box.x), std::round(q.screenRect.y - box.y)};
    }
  ADD_FAILURE() << "the label draws no quad of its texture";
  return {};
}

// The ink of the label, in pixels of its rectangle (rows from the bottom).
Ink InkInBox(Text& label, auto&& accept) {
  Ink ink = InkOf(*label.texture(), accept);
  if (!ink.any()) return ink;
  const Vec2 at = InkOffset(label);
  ink.minX += static_cast<int>(at.x);
  ink.maxX += static_cast<int>(at.x);
  ink.minY += static_cast<int>(at.y);
  ink.maxY += static_cast<int>(at.y);
  return ink;
}

Ink InkInBox(Text& label) {
  return InkInBox(label, [](Rgba8) { return true; });
}

// A pixel of the label's rectangle: transparent where no ink was rasterised.
Rgba8 BoxPixel(Text& label, int x, int y) {
  const Texture& t = *label.texture();
  const Vec2 at = InkOffset(label);
  const int tx = x - static_cast<int>(at.x), ty = y - static_cast<int>(at.y);
  if (tx < 0 || ty < 0 || tx >= t.width() || ty >= t.height()) return {};
  return t.GetPixel(tx, ty);
}

class Label : public uitest::UiTest {
protected:
  // Position and size are in canvas units, so at scale 2 a label 300 wide gets a texture 600
  // pixels wide. Each call makes another canvas.
  Text& MakeLabel(const std::string& content, float x, float y, float width, float height, float scale = 1.0f) {
    auto& canvas = MakeCanvas("Canvas", 0, scale);
    auto& label = MakeBox("Label", canvas.object(), x, y, width, height).object().Attach<Text>();
    label.text = content;
    label.fontSize = 32;
    return label;
  }
};

TEST_F(Label, RasterisedPixelsHaveTheTextColourInsideTheRect) {
  auto& label = MakeLabel("Score: 250", 100, 100, 400, 60);
  label.color = {1, 0, 0, 1};
  const Texture* t = label.texture();
  ASSERT_NE(t, nullptr);
  // Rasterised as large as the text, not as the rectangle.
  EXPECT_LT(t->width(), 400);
  EXPECT_LT(t->height(), 60);
  const Ink all = InkOf(*t);
  ASSERT_GT(all.count, 200);
  // Every covered pixel is pure red: coverage lives in alpha alone.
  EXPECT_EQ(InkOf(*t, [](Rgba8 c) { return c.r == 255 && c.g == 0 && c.b == 0; }).count, all.count);
  EXPECT_EQ(InkOf(*t, [](Rgba8 c) { return c.a > 0 && (c.g != 0 || c.b != 0); }).count, 0);

  // The quad covers the text's part of the label's rectangle on the screen,
  // pixel for pixel, carrying the texture whole.
  auto& canvas = *label.canvas();
  const auto& quads = canvas.BuildDrawList();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, t);
  const engine::Rect drawn = quads[0].screenRect;
  uitest::ExpectRect(drawn, {drawn.x, drawn.y, static_cast<float>(t->width()), static_cast<float>(t->height())});
  EXPECT_GE(drawn.x, 100.0f);
  EXPECT_GE(drawn.y, 100.0f);
  EXPECT_LE(drawn.xMax(), 500.0f);
  EXPECT_LE(drawn.yMax(), 160.0f);
  EXPECT_EQ(drawn.x, std::floor(drawn.x));
  EXPECT_EQ(drawn.y, std::floor(drawn.y));
  uitest::ExpectRect(quads[0].uvRect, {0, 0, 1, 1});
  EXPECT_EQ(quads[0].color, engine::Color(1.0f));
}

// A loading screen's word in a box made for longer messages: the texture is
// the word's, a small part of the box, and sits where the alignment puts it.
TEST_F(Label, AShortWordInALargeBoxIsRasterisedAtTheWordsSize) {
  auto& label = MakeLabel("Loading...", 90, 210, 1100, 300);
  label.fontSize = 40;
  label.alignment = engine::TextAnchor::MiddleCenter;
  const Texture* t = label.texture();
  ASSERT_NE(t, nullptr);
  EXPECT_LT(t->width() * t->height(), 1100 * 300 / 20);
  const Ink ink = InkInBox(label);
  ASSERT_TRUE(ink.any());
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 550, 12);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 150, 12);
  // Text that draws nothing has nothing to rasterise.
  label.text = "   ";
  EXPECT_EQ(label.texture(), nullptr);
  EXPECT_TRUE(label.canvas()->BuildDrawList().empty());
}

TEST_F(Label, AWordOverNothingIsTheFontsOwnPixelsBitForBit) {
  auto& label = MakeLabel("Wavy1234", 0, 0, 300, 60);
  label.color = {0.8f, 0.4f, 0.2f, 1};
  const Texture* t = label.texture();
  ASSERT_NE(t, nullptr);
  // The label's colour times 255 gives the whole numbers 204, 102 and 51, so rounding cannot make
  // the two renderings differ.
  const engine::TextBitmap glyphs = engine::Font::Default()->Render("Wavy1234", 32, {}, {204, 102, 51, 255});
  ASSERT_GT(glyphs.width, 0);
  // Where the word's first covered pixel lands tells where the bitmap was put
  // (the texture's rows go bottom first).
  int gx0 = -1, gy0 = -1;
  // Both searches read from the top row down and from left to right, so they stop at the same
  // pixel of the word. The break leaves just the inner loop; the outer condition ends the search.
  for (int y = 0; y < glyphs.height && gx0 < 0; ++y)
    for (int x = 0; x < glyphs.width; ++x)
      if (glyphs.pixels[static_cast<std::size_t>(y * glyphs.width + x)].a > 0) {
        gx0 = x;
        gy0 = y;
        break;
      }
  int tx0 = -1, ty0 = -1;
  for (int y = t->height() - 1; y >= 0 && tx0 < 0; --y)
    for (int x = 0; x < t->width(); ++x)
      if (t->GetPixel(x, y).a > 0) {
        tx0 = x;
        ty0 = y;
        break;
      }
  ASSERT_GE(gx0, 0);
  ASSERT_GE(tx0, 0);
  int differing = 0, covered = 0;
  for (int y = 0; y < glyphs.height; ++y)
    for (int x = 0; x < glyphs.width; ++x) {
      const Rgba8 g = glyphs.pixels[static_cast<std::size_t>(y * glyphs.width + x)];
      if (g.a == 0) continue;
      ++covered;
      // Columns shift by a fixed amount and rows are flipped. If the first covered pixel is in
      // bitmap row 5 and texture row 50, bitmap row 8 belongs in texture row 50 + 5 - 8 = 47.
      const int tx = tx0 - gx0 + x, ty = ty0 + gy0 - y;
      // A glyph pixel that falls outside the texture counts as a difference, so clipped text fails
      // too.
      if (tx < 0 || ty < 0 || tx >= t->width() || ty >= t->height() || !(t->GetPixel(tx, ty) == g)) ++differing;
    }
  // Without a minimum, a nearly blank bitmap would pass with hardly anything compared.
  EXPECT_GT(covered, 200);
  EXPECT_EQ(differing, 0);
}

TEST_F(Label, AlignmentPlacesTheInkInTheRect) {
  struct Case {
    engine::TextAnchor anchor;
    bool left, right, top, bottom;  // which edges the ink hugs
  };
  const Case cases[] = {
      {engine::TextAnchor::UpperLeft, true, false, true, false},
      {engine::TextAnchor::MiddleCenter, false, false, false, false},
      {engine::TextAnchor::LowerRight, false, true, false, true},
      {engine::TextAnchor::UpperRight, false, true, true, false},
  };
  auto& label = MakeLabel("Hi", 0, 0, 400, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.anchor));
    label.alignment = c.anchor;
    const Ink ink = InkInBox(label);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.minX < 20, c.left);
    EXPECT_EQ(ink.maxX > 380, c.right);
    EXPECT_EQ(ink.maxY > 160, c.top);  // rows count from the bottom
    EXPECT_EQ(ink.minY < 40, c.bottom);
    if (!c.left && !c.right) {
      EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 200, 12);
    }
  }
}

TEST_F(Label, LongTextWrapsInsideTheRectUnlessWrappingIsOff) {
  auto& label = MakeLabel("one two three four five six seven eight", 0, 0, 200, 300);
  EXPECT_GT(label.lineCount(), 2);
  const Ink wrapped = InkInBox(label);
  EXPECT_LT(wrapped.maxX, 200);
  label.wordWrap = false;
  EXPECT_EQ(label.lineCount(), 1);
  label.text = "first\nsecond<br>third";
  EXPECT_EQ(label.lineCount(), 3);
  label.wordWrap = true;
  label.text = "Supercalifragilisticexpialidocious";  // wider than the label: cut between letters
  EXPECT_GT(label.lineCount(), 1);
}

TEST_F(Label, RichTextColoursAndBoldShowInThePixels) {
  auto& label = MakeLabel("<color=#00FF00>green</color> white <b>bold</b>", 0, 0, 600, 60);
  const Texture* t = label.texture();
  ASSERT_NE(t, nullptr);
  // Exact colours leave out any blended pixel, and the word outside the colour tag shows that the
  // label's default colour is white.
  const Ink green = InkOf(*t, [](Rgba8 c) { return c.r == 0 && c.g == 255 && c.b == 0; });
  const Ink white = InkOf(*t, [](Rgba8 c) { return c.r == 255 && c.g == 255 && c.b == 255; });
  ASSERT_TRUE(green.any());
  ASSERT_TRUE(white.any());
  EXPECT_LT(green.maxX, white.minX);  // "green" comes first

  auto& plain = MakeLabel("white bold", 0, 100, 600, 60);
  plain.text = "white <b>bold</b>";
  // The letters are the same in both texts, so the extra covered pixels can come only from the
  // bold style.
  const int boldInk = InkOf(*plain.texture()).count;
  plain.text = "white bold";
  EXPECT_GT(boldInk, InkOf(*plain.texture()).count);
  plain.richText = false;
  plain.text = "<b>x</b>";
  EXPECT_EQ(plain.links().size(), 0u);
}

TEST_F(Label, LinksAreFoundByScreenPoint) {
  // Scale 2: the label is 300 x 40 canvas units, 600 x 80 pixels, from (100, 200) on the screen.
  auto& label =
      MakeLabel("Mail <link=\"IDTalvo\">Talvo</link> or <link=IDVendri>Vendri</link>", 50, 100, 300, 40, 2.0f);
  label.fontSize = 16;
  ASSERT_EQ(label.links().size(), 2u);
  EXPECT_EQ(label.links()[0].id, "IDTalvo");
  EXPECT_EQ(label.links()[1].text, "Vendri");
  EXPECT_EQ(label.GetLinkID(1), "IDVendri");
  EXPECT_EQ(label.GetLinkID(-1), "");
  EXPECT_EQ(label.GetLinkID(2), "");

  // Walk along the first line: no link, Talvo, no link, Vendri, no link.
  ASSERT_NE(label.texture(), nullptr);
  const Ink ink = InkInBox(label);
  const float y = 200.0f + static_cast<float>(ink.minY + ink.maxY) / 2.0f;
  std::vector<int> seen;
  int talvoFirst = -1;
  for (int x = 100; x < 700; ++x) {
    const int link = label.FindIntersectingLink({static_cast<float>(x) + 0.5f, y});
    if (link == 0 && talvoFirst < 0) talvoFirst = x - 100;
    if (seen.empty() || seen.back() != link) seen.push_back(link);
  }
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, -1, 1, -1}));
  // Where Talvo's link starts, its glyphs are drawn.
  bool inkNear = false;
  for (int x = talvoFirst; x < talvoFirst + 12; ++x)
    for (int row = ink.minY; row <= ink.maxY; ++row) inkNear = inkNear || BoxPixel(label, x, row).a > 128;
  EXPECT_TRUE(inkNear);

  EXPECT_EQ(label.FindIntersectingLink({50, y}), -1);     // left of the label
  EXPECT_EQ(label.FindIntersectingLink({400, 150}), -1);  // below it
  label.text = "no links here";
  EXPECT_EQ(label.FindIntersectingLink({200, y}), -1);
}

TEST_F(Label, TextureIsRasterisedAgainOnlyWhenSomethingChanges) {
  auto& label = MakeLabel("Stars: 3", 0, 0, 300, 50);
  const Texture* t = label.texture();
  ASSERT_NE(t, nullptr);
  const auto first = t->revision();
  label.canvas()->BuildDrawList();
  label.texture();
  EXPECT_EQ(t->revision(), first);

  label.text = "Stars: 4";
  label.texture();
  const auto afterText = t->revision();
  EXPECT_GT(afterText, first);
  label.color = {0, 0, 1, 1};
  label.texture();
  EXPECT_GT(t->revision(), afterText);
  const auto afterColour = t->revision();
  label.object().Find<engine::RectNode>()->sizeOffset({320, 50});
  ASSERT_NE(label.texture(), nullptr);
  EXPECT_GT(t->revision(), afterColour);

  label.object().Find<engine::RectNode>()->sizeOffset({0, 50});
  EXPECT_EQ(label.texture(), nullptr);
}

TEST(RichText, MarkupParsesIntoStyledRunsAndKeepsWhatIsNotATag) {
  struct Case {
    const char* source;
    std::string plain;  // the runs' text joined
    std::size_t runs;
  };
  // Unknown tags stay as text, as does an opening tag with a bad colour, yet that tag's closing
  // half is dropped. Tag names ignore case, closing tags may cross, and a br tag adds a newline
  // without starting a new run.
  const Case cases[] = {
      {"a < b > c", "a < b > c", 1},
      {"<unknown>x</unknown>", "<unknown>x</unknown>", 1},
      {"<color=nonsense>x</color>", "<color=nonsense>x", 1},
      {"<b>bold</b> plain", "bold plain", 2},
      {"<B><i>both</I></b>", "both", 1},
      {"line<br>next", "line\nnext", 1},
      {"open <b", "open <b", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto parsed = engine::ParseRichText(c.source);
    std::string joined;
    for (const auto& r : parsed.runs) joined += r.text;
    EXPECT_EQ(joined, c.plain);
    EXPECT_EQ(parsed.runs.size(), c.runs);
  }
  // Closing the inner colour brings back the outer one. The last two digits of the long form are
  // alpha, hex 80 being 128 of 255, and the short form #00f means #0000ff.
  const auto nested = engine::ParseRichText("<color=#ff000080>r<color=#00f>b</color>r</color>");
  ASSERT_EQ(nested.runs.size(), 3u);
  EXPECT_EQ(*nested.runs[0].color, engine::Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(*nested.runs[1].color, engine::Color(0, 0, 1, 1));
  EXPECT_EQ(*nested.runs[2].color, *nested.runs[0].color);
  const auto both = engine::ParseRichText("<b><i>x</i></b>");
  EXPECT_TRUE(both.runs[0].bold && both.runs[0].italic);
  const auto links = engine::ParseRichText("<link=a>one</link><link='b'>two<link=c>three</link>");
  ASSERT_EQ(links.links.size(), 3u);
  EXPECT_EQ(links.links[1].id, "b");
  // The second link is never closed; its text ends where the next link opens. A run's link is an
  // index into the list of links, so the third run holds 2.
  EXPECT_EQ(links.links[1].text, "two");
  EXPECT_EQ(links.runs[2].link, 2);
}

TEST(Font, AMissingFontFileIsReportedOnceAndGivesNoFont) {
  engine::UseSdlFonts();  // as the game does before it reads its content
  // Fonts are kept for the life of the program, missing ones too: a path of
  // this run only is asked for the first time, however often the test runs.
  const engine::testing::TempDir dir{"no-font"};
  const std::string missing = (dir / "nothing.ttf").string();
  engine::LogCapture log;
  EXPECT_EQ(engine::Font::Get(missing), nullptr);
  EXPECT_EQ(engine::Font::Get(missing), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Font could not be loaded: " + missing), 1u);
}

// Labels that name no font use the one the program set, and none before it
// set one: the engine looks for no font of its own.
TEST(Font, TheDefaultIsTheFontTheProgramSet) {
  engine::UseSdlFonts();  // as the game does before it reads its content
  const std::string before = engine::Font::DefaultPath();
  engine::Font::SetDefaultPath("");
  EXPECT_EQ(engine::Font::Default(), nullptr);
  const std::string shipped = engine::testing::ShippedFontPath();
  engine::Font::SetDefaultPath(shipped);
  ASSERT_NE(engine::Font::Default(), nullptr);
  EXPECT_EQ(engine::Font::Default(), engine::Font::Get(shipped));
  engine::Font::SetDefaultPath(before);
}

TEST(Font, AFontIsReadOnceSoNewSizesDrawAfterItsFileIsGone) {
  engine::UseSdlFonts();  // as the game does before it reads its content
  // A copy of the shipped font, opened and then deleted: sizes asked for
  // later are made from the bytes read at the start, pixel for pixel the
  // same as the shipped file's.
  const engine::testing::TempDir dir{"font-copy"};
  const std::filesystem::path copy = dir / "copy.ttf";
  std::filesystem::copy_file(engine::testing::ShippedFontPath(), copy);
  std::string error;
  const auto font = engine::Font::Open(copy.string(), error);
  ASSERT_NE(font, nullptr) << error;
  std::filesystem::remove(copy);
  const engine::Font& shipped = *engine::Font::Get(engine::testing::ShippedFontPath());
  for (const int size : {11, 37}) {
    for (const engine::FontStyle style : {engine::FontStyle{}, engine::FontStyle{true, true}}) {
      const engine::TextBitmap drawn = font->Render("Wavy 1234", size, style, {200, 100, 50, 255});
      const engine::TextBitmap expected = shipped.Render("Wavy 1234", size, style, {200, 100, 50, 255});
      ASSERT_GT(drawn.width, 0);
      EXPECT_EQ(drawn.width, expected.width);
      EXPECT_EQ(drawn.height, expected.height);
      EXPECT_TRUE(drawn.pixels == expected.pixels) << "size " << size;
      EXPECT_EQ(font->MeasureWidth("Wavy 1234", size, style), shipped.MeasureWidth("Wavy 1234", size, style));
    }
  }
}

// The sizes and styles of a file share one open font, set to each in turn:
// whatever was drawn before, a size draws as a face opened at that size from
// bytes of its own, and a style differs from the plain face.
TEST(Font, SizesAndStylesDrawAlikeInAnyOrder) {
  engine::UseSdlFonts();
  const engine::Font& shared = *engine::Font::Get(engine::testing::ShippedFontPath());
  std::ifstream in(engine::testing::ShippedFontPath(), std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(file.empty());
  struct Use {
    int size;
    engine::FontStyle style;
  };
  const Use uses[] = {{40, {}},           {12, {}}, {40, {true, false}}, {12, {false, true}}, {40, {}},
                      {23, {true, true}}, {12, {}}};
  for (const Use& use : uses) {
    SCOPED_TRACE(std::to_string(use.size) + (use.style.bold ? " bold" : "") + (use.style.italic ? " italic" : ""));
    const engine::TextBitmap drawn = shared.Render("Wavy 1234", use.size, use.style, {200, 100, 50, 255});
    const int width = shared.MeasureWidth("Wavy 1234", use.size, use.style);
    const engine::FontMetrics metrics = shared.Metrics(use.size, use.style);
    // Bytes of its own, so that nothing else shares the reference's font.
    const std::vector<unsigned char> own = file;
    const auto alone = engine::OpenFontFace(own, use.size, use.style);
    ASSERT_NE(alone, nullptr);
    const engine::TextBitmap expected = alone->Render("Wavy 1234", {200, 100, 50, 255});
    ASSERT_GT(drawn.width, 0);
    EXPECT_EQ(drawn.width, expected.width);
    EXPECT_EQ(drawn.height, expected.height);
    EXPECT_TRUE(drawn.pixels == expected.pixels);
    EXPECT_EQ(width, alone->MeasureWidth("Wavy 1234"));
    const engine::FontMetrics alike = alone->Metrics();
    EXPECT_EQ(metrics.ascent, alike.ascent);
    EXPECT_EQ(metrics.descent, alike.descent);
    EXPECT_EQ(metrics.height, alike.height);
    EXPECT_EQ(metrics.lineSkip, alike.lineSkip);
    if (use.style.bold || use.style.italic) {
      EXPECT_FALSE(drawn.pixels == shared.Render("Wavy 1234", use.size, {}, {200, 100, 50, 255}).pixels);
    }
  }
}

TEST(Font, FilesThatAreNoFontGiveNoFont) {
  engine::UseSdlFonts();  // as the game does before it reads its content
  const engine::testing::TempDir dir{"junk-font"};
  std::ofstream(dir / "empty.ttf").close();
  std::ofstream(dir / "junk.ttf") << "not a font at all";
  std::filesystem::create_directory(dir / "folder.ttf");
  for (const char* name : {"empty.ttf", "junk.ttf", "folder.ttf", "missing.ttf"}) {
    std::string error;
    EXPECT_EQ(engine::Font::Open((dir / name).string(), error), nullptr) << name;
    EXPECT_EQ(error, "not a font that can be opened") << name;
  }
}

}  // namespace
