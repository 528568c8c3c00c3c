#include "game/colour_kit/QuibraExtensions.h"

#include <climits>

namespace {

// n(n + 1) / 2 without the intermediate product overflowing first.
std::uint64_t Triangle(std::uint64_t n) { return n % 2 == 0 ? (n / 2) * (n + 1) : n * ((n + 1) / 2); }

// Uniform in [0, bound) from the generator's raw 64-bit output, without modulo bias.
std::uint64_t UniformBelow(engine::Random& rng, std::uint64_t bound) {
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t x = rng.NextU64();
    if (x >= threshold) {
      return x % bound;
    }
  }
}

// The k with Triangle(k - 1) <= r < Triangle(k): exactly k values of r give k.
// The square root only gives a first guess; on long lists a float or double
// root lands one off at the edges, which would index past the list.
std::uint64_t TriangleRoot(std::uint64_t r) {
  auto k = static_cast<std::uint64_t>(std::sqrt(2.0 * static_cast<double>(r) + 0.25) + 0.5);
  if (k < 1) {
    k = 1;
  }
  while (k > 1 && Triangle(k - 1) > r) {
    --k;
  }
  while (Triangle(k) <= r) {
    ++k;
  }
  return k;
}

// UTF-8 form of a Unicode scalar value; empty for surrogates and values past U+10FFFF.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    return out;
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

int QuibraExtensions::NextInt(int min, int max) { return engine::CurrentRandom().Range(min, max); }

int QuibraExtensions::Count(std::string_view text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

int QuibraExtensions::Count(const char* text, char c) { return text != nullptr ? Count(std::string_view(text), c) : 0; }

int QuibraExtensions::Count(const char* text, char32_t c) {
  return text != nullptr ? Count(std::string_view(text), c) : 0;
}

int QuibraExtensions::Count(std::string_view text, char32_t c) {
  const std::string encoded = EncodeUtf8(c);
  if (encoded.empty()) {
    return 0;
  }
  // UTF-8 is self-synchronising: a whole character's bytes never match across
  // a character boundary, so a plain substring count is a character count.
  int count = 0;
  for (auto at = text.find(encoded); at != std::string_view::npos; at = text.find(encoded, at + encoded.size())) {
    ++count;
  }
  return count;
}

int QuibraExtensions::RandomIndex(std::size_t size) { return engine::CurrentRandom().Range(0, static_cast<int>(size)); }

std::size_t QuibraExtensions::RandomPowIndex(std::size_t n, float probaFirst) {
  auto& rng = engine::CurrentRandom();
  if (probaFirst > rng.Value()) {
    return 0;
  }
  // The range is computed in 64 bits: n + n * n leaves 32 bits from n = 46341 on.
  const std::uint64_t total = Triangle(n);
  const std::uint64_t r = total <= static_cast<std::uint64_t>(INT_MAX)
                              ? static_cast<std::uint64_t>(rng.Range(0, static_cast<int>(total)))
                              : UniformBelow(rng, total);
  return n - static_cast<std::size_t>(TriangleRoot(r));
}
