// Hexadecimal text of colours: "#" followed by two digits each for red, green
// and blue.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "game/colour_kit/QBColor.h"

namespace {

// Characters as the colour's text counts them: UTF-16 code units, so a
// character beyond U+FFFF counts twice. A byte that does not begin a
// well-formed sequence counts as one, as its replacement character would.
std::size_t TextLength(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
    bool whole = size != 0 && i + size <= text.size();
    for (std::size_t k = 1; whole && k < size; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      ++length;
      ++i;
      continue;
    }
    length += size == 4 ? 2 : 1;
    i += size;
  }
  return length;
}

// "#" and six more characters. Digits are checked by ParseGroups, which reads
// bytes: any character that is not ASCII already fails there.
bool HasHexShape(std::string_view hex) { return !hex.empty() && hex.front() == '#' && TextLength(hex) == 7; }

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The three bytes of a text already known to have the "#RRGGBB" shape, or
// nothing when a group is not two hexadecimal digits.
std::optional<std::array<std::uint8_t, 3>> ParseGroups(std::string_view hex) {
  std::array<std::uint8_t, 3> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto high = HexDigit(hex[1 + 2 * i]);
    const auto low = HexDigit(hex[2 + 2 * i]);
    if (!high || !low) {
      return std::nullopt;
    }
    bytes[i] = static_cast<std::uint8_t>(*high * 16 + *low);
  }
  return bytes;
}

// A channel times 255, truncated toward zero, reduced to its low 8 bits, as
// the two's-complement byte of that integer. Worked out in double, where the
// product and the remainder are exact, so channels far outside 0..1 wrap like
// any other instead of overflowing an integer. NaN and infinities give 0.
std::uint8_t ChannelByte(float channel) {
  const double whole = std::trunc(static_cast<double>(channel * 255.0f));
  if (!std::isfinite(whole)) {
    return 0;
  }
  double low = std::fmod(whole, 256.0);
  if (low < 0.0) {
    low += 256.0;
  }
  return static_cast<std::uint8_t>(low);
}

std::string HexText(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (const std::uint8_t byte : {r, g, b}) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

}  // namespace

QBColor::QBColor(std::string_view hex) {
  if (!Set(hex)) {
    throw std::invalid_argument("Cannot parse hex value " + std::string(hex));
  }
}

QBColor::QBColor(const char* hex) {
  if (!Set(hex)) {
    throw std::invalid_argument("Cannot parse hex value " + std::string(hex));
  }
}

bool QBColor::Set(const char* hex) {
  if (hex == nullptr) {
    SetBlack();
    return true;
  }
  return Set(std::string_view(hex));
}

bool QBColor::Set(std::string_view hex) {
  if (!HasHexShape(hex)) {
    SetBlack();
    return true;
  }
  const auto bytes = ParseGroups(hex);
  if (!bytes) {
    return false;
  }
  _r = (*bytes)[0] / 255.0f;
  _g = (*bytes)[1] / 255.0f;
  _b = (*bytes)[2] / 255.0f;
  MakeOnlyCurrent(rgb);
  return true;
}

std::string QBColor::ToHex() const {
  if (!rgb) ComputeRGB();
  return HexText(ChannelByte(_r), ChannelByte(_g), ChannelByte(_b));
}

std::string QBColor::ColorToHex(engine::Rgba8 color) { return HexText(color.r, color.g, color.b); }

std::string QBColor::ColorToHex(const glm::vec4& color) {
  return HexText(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b));
}

glm::vec4 QBColor::HexToColor(const char* hex) {
  return hex == nullptr ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : HexToColor(std::string_view(hex));
}

glm::vec4 QBColor::HexToColor(std::string_view hex) {
  const glm::vec4 opaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
  if (!HasHexShape(hex)) {
    return opaqueBlack;
  }
  const auto bytes = ParseGroups(hex);
  if (!bytes) {
    engine::Log::Error("Cannot parse hex value " + std::string(hex));
    return opaqueBlack;
  }
  return {(*bytes)[0] / 255.0f, (*bytes)[1] / 255.0f, (*bytes)[2] / 255.0f, 1.0f};
}
