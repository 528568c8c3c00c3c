// Font faces on SDL2_ttf (FreeType underneath).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/ui/font_face.h"

namespace engine {

namespace {

class TtfFace final : public FontFace {
public:
  explicit TtfFace(TTF_Font* font) : font_(font) {}
  ~TtfFace() override { TTF_CloseFont(font_); }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  FontMetrics Metrics() const override {
    return {TTF_FontAscent(font_), TTF_FontDescent(font_), TTF_FontHeight(font_), TTF_FontLineSkip(font_)};
  }

  int MeasureWidth(const std::string& utf8) const override {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  TextBitmap Render(const std::string& utf8, Rgba8 colour) const override;

private:
  TTF_Font* font_;
};

TextBitmap TtfFace::Render(const std::string& utf8, Rgba8 colour) const {
  TextBitmap out;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, colour.a});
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
  // Opening from memory spares each size the file's reads and seeks, and
  // glyphs are loaded from the bytes already there. The stream is freed
  // with the face (or at once when it is not a font).
  SDL_RWops* bytes = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr;
  if (!font) return nullptr;
  TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
  return std::make_unique<TtfFace>(font);
}

}  // namespace

void UseSdlFonts() { UseFontRasteriser({&StartTtf, &OpenTtfFace}); }

}  // namespace engine
