#pragma once
// A TrueType font file, opened at whatever pixel sizes and styles labels ask
// for; the platform library's rasteriser (font_face.h) draws the glyphs. Fonts are loaded once per path and kept for the
// whole run, so labels can hold plain pointers to them.
//
// Bold and italic are synthesised from the one face. Sizes are pixels of the
// em square (points at 72 dpi). The file is mapped once, when the font is
// opened (its pages are read as glyphs are looked up); every size is a face
// made from those bytes in memory.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/font_face.h"

namespace engine {

class Font {
public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font at this path, opened once for the run. nullptr when the file is
  // missing or not a font; that is logged as an error once per path.
  static const Font* Get(const std::string& path);
  // A font of its own, for holders that keep it (content assets). nullptr
  // with the reason in `error` when the file is missing or not a font.
  static std::unique_ptr<Font> Open(const std::string& path, std::string& error);
  // The font labels use when they name none, as the program that reads the
  // content sets it (SetDefaultPath); nullptr until then, and labels without
  // a font draw no glyphs.
  static const Font* Default();
  static void SetDefaultPath(std::string path);
  static const std::string& DefaultPath();

  const std::string& path() const { return path_; }

  FontMetrics Metrics(int pixelSize, FontStyle style) const;
  // The advance of the text (kerning included), in pixels.
  int MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style) const;
  // The text drawn in `colour`, its alpha the glyphs' coverage; as wide as
  // MeasureWidth and as high as the metrics' height. Empty for empty text.
  TextBitmap Render(std::string_view utf8, int pixelSize, FontStyle style, Rgba8 colour) const;

private:
  explicit Font(std::string path);
  // Reads the file and opens the first face from it: false when the file
  // cannot be read or is not a font.
  bool Load();
  const FontFace* Open(int pixelSize, FontStyle style) const;

  std::string path_;
  // The font file's bytes and the faces open on them, shared by every font
  // of the file (the default font is often a content font too), so a size
  // is opened, and its glyphs cached, once.
  struct File;
  static std::shared_ptr<File> ReadFile(const std::string& path);
  std::shared_ptr<File> file_;
};

}  // namespace engine
