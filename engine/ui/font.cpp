#include "engine/ui/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <limits>
#include <set>

#include <SDL_ttf.h>

#include "engine/core/log.h"

namespace engine {

struct Font::Face {
  TTF_Font* font = nullptr;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {

constexpr int kMaxPixelSize = 2048;

bool InitTtf() {
  static const bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("Font library could not start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

std::string& DefaultPathSlot() {
  static std::string path = std::string(SLICEFIELD_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf";
  return path;
}

int StyleBits(FontStyle style) {
  return (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
}

}  // namespace

struct Font::File {
  std::vector<unsigned char> bytes;
  // After the bytes they read, so they close first.
  std::map<std::pair<int, int>, std::unique_ptr<Face>> faces;
};

// Read once while any font of the file lives; null when it cannot be read.
std::shared_ptr<Font::File> Font::ReadFile(const std::string& path) {
  static std::map<std::filesystem::path, std::weak_ptr<File>> open;
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
  if (ec) key = path;
  if (auto shared = open[key].lock()) return shared;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > std::numeric_limits<int>::max()) return nullptr;
  auto file = std::make_shared<File>();
  file->bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(file->bytes.data()), size)) return nullptr;
  open[key] = file;
  return file;
}

Font::Font(std::string path) : path_(std::move(path)) {}

Font::~Font() = default;

const Font* Font::Get(const std::string& path) {
  static std::map<std::string, std::unique_ptr<Font>> loaded;
  static std::set<std::string> failed;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second.get();
  if (failed.count(path)) return nullptr;
  if (InitTtf()) {
    std::unique_ptr<Font> font(new Font(path));
    if (font->Load()) return loaded.emplace(path, std::move(font)).first->second.get();
  }
  failed.insert(path);
  Log::Error("Font could not be loaded: " + path);
  return nullptr;
}

std::unique_ptr<Font> Font::Open(const std::string& path, std::string& error) {
  if (!InitTtf()) {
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

const Font* Font::Default() { return Get(DefaultPathSlot()); }

void Font::SetDefaultPath(std::string path) { DefaultPathSlot() = std::move(path); }

const std::string& Font::DefaultPath() { return DefaultPathSlot(); }

bool Font::Load() {
  file_ = ReadFile(path_);
  return file_ && Open(16, {}) != nullptr;
}

Font::Face* Font::Open(int pixelSize, FontStyle style) const {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const int bits = StyleBits(style);
  auto& faces = file_->faces;
  auto& slot = faces[{pixelSize, bits}];
  if (!slot) {
    auto face = std::make_unique<Face>();
    // Opening from memory spares each size the file's reads and seeks, and
    // glyphs are loaded from the bytes already there. The stream is freed
    // with the face (or at once when it is not a font).
    SDL_RWops* bytes = SDL_RWFromConstMem(file_->bytes.data(), static_cast<int>(file_->bytes.size()));
    face->font = bytes ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr;
    if (!face->font) {
      faces.erase({pixelSize, bits});
      return nullptr;
    }
    TTF_SetFontStyle(face->font, bits);
    slot = std::move(face);
  }
  return slot.get();
}

FontMetrics Font::Metrics(int pixelSize, FontStyle style) const {
  FontMetrics m;
  if (const Face* f = Open(pixelSize, style)) {
    m.ascent = TTF_FontAscent(f->font);
    m.descent = TTF_FontDescent(f->font);
    m.height = TTF_FontHeight(f->font);
    m.lineSkip = TTF_FontLineSkip(f->font);
  }
  return m;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style) const {
  if (utf8.empty()) return 0;
  const Face* f = Open(pixelSize, style);
  if (!f) return 0;
  const std::string text(utf8);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(f->font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextBitmap Font::Render(std::string_view utf8, int pixelSize, FontStyle style, Rgba8 colour) const {
  TextBitmap out;
  if (utf8.empty()) return out;
  const Face* f = Open(pixelSize, style);
  if (!f) return out;
  const std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f->font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, colour.a});
  if (!surface) return out;
  if (SDL_LockSurface(surface) == 0) {
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const int bpp = surface->format->BytesPerPixel;
    // Blended text comes as 32-bit ARGB; its channels are read directly
    // rather than through a format lookup per pixel.
    const bool argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (argb) {
      for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        Rgba8* into = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        for (int x = 0; x < out.width; ++x) {
          const Uint32 pixel = row[x];
          into[x] = {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                     static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
        }
      }
    } else {
      for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < out.width; ++x) {
          Uint32 pixel = 0;
          const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
          std::copy(p, p + std::min<int>(bpp, 4), reinterpret_cast<std::uint8_t*>(&pixel));
          Uint8 r = 0;
          Uint8 g = 0;
          Uint8 b = 0;
          Uint8 a = 0;
          SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
          out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = {r, g, b, a};
        }
      }
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return out;
}

}  // namespace engine
