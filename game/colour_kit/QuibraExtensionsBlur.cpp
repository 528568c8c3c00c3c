/*
 * Blurs a texture by averaging a square window around each pixel, in two ways that give the same
 * bytes. Both copy the source pixels, work out one window per column and one per row, then turn
 * channel sums into an output pixel with Average and build a new texture, so the source is left
 * unchanged. The table route reads a window's sums from four precomputed entries, while the direct
 * route adds up the window's pixels one by one. Pixels are stored row by row, at x + width * y.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// The window of one axis: [lo, hi), empty when hi <= lo. Worked out in 64 bits
// so that a blurSize near the int limits cannot overflow into a wrong window.
struct Span {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  // Clamped to 0 so that a reversed window counts as empty; two negative counts multiplied
  // together would otherwise look like a real area.
  std::int64_t count() const { return hi > lo ? hi - lo : 0; }
};

// One window per position, cut to [0, size). With size 20 and blurSize 8, position 3 gets [0, 11),
// 11 pixels, and position 19 gets [11, 20), 9 pixels. A blurSize of 0 gives lo == hi, and a
// negative one gives lo > hi.
std::vector<Span> Windows(int size, int blurSize) {
  std::vector<Span> windows(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    windows[static_cast<std::size_t>(i)] = {std::max<std::int64_t>(0, std::int64_t{i} - blurSize),
                                            std::min<std::int64_t>(size, std::int64_t{i} + blurSize)};
  }
  return windows;
}

struct ChannelSums {
  std::uint64_t r = 0;
  std::uint64_t g = 0;
  std::uint64_t b = 0;
};

// The source as w * h pixels. A texture without pixel access reads transparent
// black everywhere, as its GetPixel does.
std::vector<engine::Rgba8> SourcePixels(const engine::Texture& image) {
  const std::span<const engine::Rgba8> pixels = image.pixels();
  const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  // The callers index by width and height, so a span of any other length is replaced by zeroed
  // pixels of the full count.
  if (pixels.size() == count) {
    return {pixels.begin(), pixels.end()};
  }
  return std::vector<engine::Rgba8>(count);
}

// Integer division drops the fraction: a sum of 509 over 2 pixels gives 254. Both blurs rely on
// this same rounding to agree.
engine::Rgba8 Average(const ChannelSums& sums, std::int64_t count) {
  if (count <= 0) {
    return {0, 0, 0, 255};
  }
  const auto n = static_cast<std::uint64_t>(count);
  return {static_cast<std::uint8_t>(sums.r / n), static_cast<std::uint8_t>(sums.g / n),
          static_cast<std::uint8_t>(sums.b / n), 255};
}

engine::Texture MakeResult(int width, int height, const std::vector<engine::Rgba8>& pixels) {
  engine::Texture result(width, height);
  result.pixels(pixels);
  result.Upload();
  return result;
}

// table[(w + 1) * y + x] holds the sums of every pixel left of x and below y, so
// any window's sums come from four entries. Unsigned wrap-around cancels out in
// the four-entry difference.
class SummedAreaTable {
public:
  // Row 0 and column 0 stay zero, so windows touching an edge need no special case. Each entry is
  // the running sum of its row plus the entry one row below: a single row with reds 10 and 20
  // stores 0, 10, 30.
  SummedAreaTable(const std::vector<engine::Rgba8>& pixels, int width, int height)
      : stride_(static_cast<std::size_t>(width) + 1), table_(stride_ * (static_cast<std::size_t>(height) + 1)) {
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
      ChannelSums row;
      for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        const engine::Rgba8 p = pixels[x + static_cast<std::size_t>(width) * y];
        row.r += p.r;
        row.g += p.g;
        row.b += p.b;
        const ChannelSums& below = table_[stride_ * y + x + 1];
        table_[stride_ * (y + 1) + x + 1] = {below.r + row.r, below.g + row.g, below.b + row.b};
      }
    }
  }

  // Takes the area up to the upper corner, removes the parts left of and below the window, and
  // adds back the corner removed twice. Both spans must lie within the table.
  ChannelSums Sum(const Span& xs, const Span& ys) const {
    const auto at = [this](std::int64_t x, std::int64_t y) -> const ChannelSums& {
      return table_[stride_ * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)];
    };
    const ChannelSums& a = at(xs.hi, ys.hi);
    const ChannelSums& b = at(xs.lo, ys.hi);
    const ChannelSums& c = at(xs.hi, ys.lo);
    const ChannelSums& d = at(xs.lo, ys.lo);
    return {a.r - b.r - c.r + d.r, a.g - b.g - c.g + d.g, a.b - b.b - c.b + d.b};
  }

  // The last entry covers the whole image. It exists even for an image of 0 by 0, whose table has
  // one zero entry.
  const ChannelSums& Total() const { return table_.back(); }

private:
  // Must stay declared before table_, whose initialiser reads it.
  std::size_t stride_;
  std::vector<ChannelSums> table_;
};

engine::Texture BlurWithTable(const engine::Texture& image, int blurSize, engine::Color* meanColor) {
  const int w = image.width();
  const int h = image.height();
  const std::vector<engine::Rgba8> source = SourcePixels(image);
  const SummedAreaTable table(source, w, h);
  const std::vector<Span> xs = Windows(w, blurSize);
  const std::vector<Span> ys = Windows(h, blurSize);
  std::vector<engine::Rgba8> out(source.size());
  for (std::size_t y = 0; y < ys.size(); ++y) {
    for (std::size_t x = 0; x < xs.size(); ++x) {
      const std::int64_t count = xs[x].count() * ys[y].count();
      // The table is read only for non-empty windows: a negative blurSize can put lo past the
      // image size, outside the table.
      out[x + xs.size() * y] = Average(count > 0 ? table.Sum(xs[x], ys[y]) : ChannelSums{}, count);
    }
  }
  if (meanColor != nullptr) {
    const ChannelSums& total = table.Total();
    // The mean comes from the source sums in floating point, without Average's truncation: a sum
    // of 510 over 4 pixels gives 0.5.
    const double n = static_cast<double>(source.size());
    // An image without pixels has no mean; it reads as opaque black rather than NaN.
    const auto mean = [n](std::uint64_t sum) {
      return n > 0.0 ? static_cast<float>(static_cast<double>(sum) / 255.0 / n) : 0.0f;
    };
    *meanColor = {mean(total.r), mean(total.g), mean(total.b), 1.0f};
  }
  return MakeResult(w, h, out);
}

}  // namespace

engine::Texture QuibraExtensions::Blur(const engine::Texture& image, int blurSize) {
  return BlurWithTable(image, blurSize, nullptr);
}

engine::Texture QuibraExtensions::Blur(const engine::Texture& image, int blurSize, engine::Color& meanColor) {
  return BlurWithTable(image, blurSize, &meanColor);
}

engine::Texture QuibraExtensions::BlurDirect(const engine::Texture& image, int blurSize) {
  const int w = image.width();
  const int h = image.height();
  const std::vector<engine::Rgba8> source = SourcePixels(image);
  const std::vector<Span> xs = Windows(w, blurSize);
  const std::vector<Span> ys = Windows(h, blurSize);
  std::vector<engine::Rgba8> out(source.size());
  for (std::size_t y = 0; y < ys.size(); ++y) {
    for (std::size_t x = 0; x < xs.size(); ++x) {
      ChannelSums sums;
      // An empty window skips these loops, leaving zero sums and a zero count for Average.
      for (std::int64_t yy = ys[y].lo; yy < ys[y].hi; ++yy) {
        for (std::int64_t xx = xs[x].lo; xx < xs[x].hi; ++xx) {
          const engine::Rgba8 p = source[static_cast<std::size_t>(xx) + xs.size() * static_cast<std::size_t>(yy)];
          sums.r += p.r;
          sums.g += p.g;
          sums.b += p.b;
        }
      }
      out[x + xs.size() * y] = Average(sums, xs[x].count() * ys[y].count());
    }
  }
  return MakeResult(w, h, out);
}
