/*
 * Loads fonts by path and opens a face for each pixel size and style on first use. Get keeps its
 * fonts in a table for the run, while the static Open hands the caller a font of its own; both go
 * through Load, which takes the mapped file from ReadFile. Fonts on the same file share one File,
 * so a face opened through one serves the others.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "engine/core/log.h"
#include "engine/core/mapped_file.h"

namespace engine {

namespace {

constexpr int kMaxPixelSize = 2048;

std::string& DefaultPathSlot() {
  static std::string path;
  return path;
}

// Packs the style into a map key: regular 0, bold 1, italic 2, both 3.
int StyleBits(FontStyle style) { return (style.bold ? 1 : 0) | (style.italic ? 2 : 0); }

}  // namespace

struct Font::File {
  std::unique_ptr<MappedFile> bytes;
  // After the bytes they read, so they close first.
  std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces;
};

// Opened once while any font of the file lives; null when it cannot be read.
// Mapped rather than read: the faces look up the glyphs the labels draw, a
// small part of the file.
std::shared_ptr<Font::File> Font::ReadFile(const std::string& path) {
  // Weak pointers let the mapping close with the last font that uses it; a later request finds the
  // entry expired and maps the file again.
  static std::map<std::filesystem::path, std::weak_ptr<File>> open;
  std::error_code ec;
  // Two spellings of one path, such as a/../b.ttf and b.ttf, get the same key; if the path cannot
  // be resolved, its given spelling is used.
  std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
  if (ec) key = path;
  if (auto shared = open[key].lock()) return shared;
  auto bytes = MappedFile::Open(path);
  if (!bytes || bytes->bytes().size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  auto file = std::make_shared<File>();
  file->bytes = std::move(bytes);
  open[key] = file;
  return file;
}

Font::Font(std::string path) : path_(std::move(path)) {}

Font::~Font() = default;

const Font* Font::Get(const std::string& path) {
  static std::map<std::string, std::unique_ptr<Font>> loaded;
  // A failed path is remembered and not tried again, so the rasteriser has to be installed before
  // the first Get of a path.
  static std::set<std::string> failed;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second.get();
  if (failed.count(path)) return nullptr;
  if (StartFontRasteriser()) {
    std::unique_ptr<Font> font(new Font(path));
    if (font->Load()) return loaded.emplace(path, std::move(font)).first->second.get();
  }
  failed.insert(path);
  Log::Error("Font could not be loaded: " + path);
  return nullptr;
}

std::unique_ptr<Font> Font::Open(const std::string& path, std::string& error) {
  if (!StartFontRasteriser()) {
    error = "the font library could not start";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font(path));
  if (!font->Load()) {
    error = "not a font that can be opened";
    return nullptr;
  }
  return font;
}

const Font* Font::Default() { return DefaultPathSlot().empty() ? nullptr : Get(DefaultPathSlot()); }

void Font::SetDefaultPath(std::string path) { DefaultPathSlot() = std::move(path); }

const std::string& Font::DefaultPath() { return DefaultPathSlot(); }

bool Font::Load() {
  file_ = ReadFile(path_);
  // Opening a face at 16 pixels is the test that the bytes are a font; that face stays cached for
  // later use.
  return file_ && Open(16, {}) != nullptr;
}

const FontFace* Font::Open(int pixelSize, FontStyle style) const {
  // Clamping before the key is built makes out-of-range sizes share a face: 0 and -5 both use the
  // one for 1 pixel.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::pair<int, int> key{pixelSize, StyleBits(style)};
  auto& faces = file_->faces;
  // The lookup inserts an empty slot, which is erased again if the face cannot be opened, so the
  // map holds no null faces and a later call retries.
  auto& slot = faces[key];
  if (!slot) {
    slot = OpenFontFace(file_->bytes->bytes(), pixelSize, style);
    if (!slot) {
      faces.erase(key);
      return nullptr;
    }
  }
  return slot.get();
}

FontMetrics Font::Metrics(int pixelSize, FontStyle style) const {
  if (const FontFace* f = Open(pixelSize, style)) return f->Metrics();
  return {};
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style) const {
  if (utf8.empty()) return 0;
  const FontFace* f = Open(pixelSize, style);
  return f ? f->MeasureWidth(std::string(utf8)) : 0;
}

TextBitmap Font::Render(std::string_view utf8, int pixelSize, FontStyle style, Rgba8 colour) const {
  if (utf8.empty()) return {};
  const FontFace* f = Open(pixelSize, style);
  return f ? f->Render(std::string(utf8), colour) : TextBitmap{};
}

}  // namespace engine
