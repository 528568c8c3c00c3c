// Font faces on SDL2_ttf (FreeType underneath).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/ui/font_face.h"

namespace engine {

namespace {

int TtfStyle(FontStyle style) { return (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0); }

// One TTF_Font for every size and style of a font file: each open one holds
// a few hundred KB of FreeType and HarfBuzz state, and labels ask for a
// handful of sizes. It is set to a face's size and style when that face is
// used, and left so until another one is.
class SharedTtf {
public:
  // The one of these bytes, opened now if none is open; nullptr when they are not a font.
  static std::shared_ptr<SharedTtf> Of(std::span<const unsigned char> file, int pixelSize) {
    static std::map<const unsigned char*, std::weak_ptr<SharedTtf>> open;
    auto& slot = open[file.data()];
    if (auto shared = slot.lock()) return shared;
    // Opening from memory spares each use the file's reads and seeks. The
    // stream is freed with the font (or at once when it is not a font).
    SDL_RWops* bytes = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    auto shared = std::shared_ptr<SharedTtf>(new SharedTtf(font, pixelSize));
    slot = shared;
    return shared;
  }
  ~SharedTtf() { TTF_CloseFont(font_); }
  SharedTtf(const SharedTtf&) = delete;
  SharedTtf& operator=(const SharedTtf&) = delete;

  // The font at this size and style; nullptr when the size cannot be set.
  TTF_Font* At(int pixelSize, int style) {
    if (pixelSize != size_) {
      if (TTF_SetFontSize(font_, pixelSize) != 0) {
        size_ = 0;  // unknown now: set again next time
        return nullptr;
      }
      size_ = pixelSize;
    }
    if (style != style_) {
      TTF_SetFontStyle(font_, style);
      style_ = style;
    }
    return font_;
  }

private:
  SharedTtf(TTF_Font* font, int size) : font_(font), size_(size) {}

  TTF_Font* font_;
  int size_;
  int style_ = TTF_STYLE_NORMAL;
};

class TtfFace final : public FontFace {
public:
  TtfFace(std::shared_ptr<SharedTtf> font, int pixelSize, int style, FontMetrics metrics)
      : font_(std::move(font)), pixelSize_(pixelSize), style_(style), metrics_(metrics) {}

  FontMetrics Metrics() const override { return metrics_; }

  int MeasureWidth(const std::string& utf8) const override {
    TTF_Font* font = font_->At(pixelSize_, style_);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  TextBitmap Render(const std::string& utf8, Rgba8 colour) const override;

private:
  std::shared_ptr<SharedTtf> font_;
  int pixelSize_;
  int style_;
  FontMetrics metrics_;
};

TextBitmap TtfFace::Render(const std::string& utf8, Rgba8 colour) const {
  TextBitmap out;
  TTF_Font* font = font_->At(pixelSize_, style_);
  if (!font) return out;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, colour.a});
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
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < out.width; ++x) {
          Uint32 pixel = 0;
          const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
          std::copy(p, p + std::min<int>(bpp, 4), reinterpret_cast<std::uint8_t*>(&pixel));
          Uint8 r = 0;
          Uint8 g = 0;
          Uint8 b = 0;
          Uint8 a = 0;
          SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
          out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
              {r, g, b, a};
        }
      }
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return out;
}

bool StartTtf() {
  if (TTF_WasInit() || TTF_Init() == 0) return true;
  Log::Error(std::string("Font library could not start: ") + TTF_GetError());
  return false;
}

std::unique_ptr<FontFace> OpenTtfFace(std::span<const unsigned char> file, int pixelSize, FontStyle style) {
  const auto shared = SharedTtf::Of(file, pixelSize);
  if (!shared) return nullptr;
  TTF_Font* font = shared->At(pixelSize, TtfStyle(style));
  if (!font) return nullptr;
  const FontMetrics metrics{TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontHeight(font), TTF_FontLineSkip(font)};
  return std::make_unique<TtfFace>(shared, pixelSize, TtfStyle(style), metrics);
}

}  // namespace

void UseSdlFonts() { UseFontRasteriser({&StartTtf, &OpenTtfFace}); }

}  // namespace engine
