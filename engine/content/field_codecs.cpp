/*
 * Holds the codecs that need no template: the checks for numbers, colours, vectors and rotations,
 * and the texts used in messages. The decoders share one pattern: test the JSON kind, report a
 * mismatch through the context, and assign the field only once the whole value has been accepted.
 * The type texts serve both the descriptions and the "expected ..." messages, so the two agree.
 */
#include "engine/content/field_codecs.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace content_detail {

// With key "sped", owner "Blob" and fields speed and size this gives: unknown field "sped" of Blob
// (fields: speed, size). An empty owner drops the "of Blob" part.
std::string UnknownFieldMessage(std::string_view key, std::string_view owner,
                                const std::vector<std::string_view>& known) {
  std::string out = fmt::format("unknown field \"{}\"", key);
  if (!owner.empty()) out += fmt::format(" of {}", owner);
  if (known.empty()) return out + " (it has no fields)";
  out += " (fields: ";
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (i) out += ", ";
    out += known[i];
  }
  return out + ")";
}

bool DecodeInteger(const nlohmann::json& j, long long lo, long long hi, long long& out, DecodeContext& ctx,
                   std::string_view typeText) {
  // Must come before the signed branch: the JSON library also calls unsigned numbers integers, and
  // reading a huge one as long long would wrap to a negative value. Only hi is tested, so lo must
  // not be above zero and hi must not be negative. With hi 255, 300 is refused here.
  if (j.is_number_unsigned()) {
    const auto v = j.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(hi)) {
      ctx.Fail(fmt::format("expected {}, found {} (out of range)", typeText, DescribeJsonValue(j)));
      return false;
    }
    out = static_cast<long long>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < lo || v > hi) {
      ctx.Fail(fmt::format("expected {}, found {} (out of range)", typeText, DescribeJsonValue(j)));
      return false;
    }
    out = v;
    return true;
  }
  // Reached by fractions too: 3.0 is stored as a floating-point number, so it isn't accepted as an
  // integer.
  ctx.Expected(typeText, j);
  return false;
}

bool DecodeNumber(const nlohmann::json& j, double& out, DecodeContext& ctx, std::string_view typeText) {
  if (!j.is_number()) {
    ctx.Expected(typeText, j);
    return false;
  }
  // Integers are accepted as well. The result is written before the finite test, so on failure out
  // may hold an infinity; callers pass a local and drop it.
  out = j.get<double>();
  if (!std::isfinite(out)) {
    ctx.Fail(fmt::format("expected {}, found {} (out of range)", typeText, DescribeJsonValue(j)));
    return false;
  }
  return true;
}

// Three names give: Side ("Left", "Right" or "Up"). The last separator is " or ", the earlier ones
// are commas.
std::string EnumText(std::string_view typeName, const std::vector<std::string_view>& names) {
  std::string out = fmt::format("{} (", typeName);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += i + 1 == names.size() ? " or " : ", ";
    out += fmt::format("\"{}\"", names[i]);
  }
  return out + ")";
}

void SplitObjectPath(std::string_view text, std::string& path, std::string& typeName) {
  // Splits at the last colon, so "a:b:Image" gives path "a:b" and type "Image". A colon at the
  // very end gives an empty type name, the same as no colon at all.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    path = std::string(text);
    typeName.clear();
  } else {
    path = std::string(text.substr(0, colon));
    typeName = std::string(text.substr(colon + 1));
  }
}

}  // namespace content_detail

namespace {

constexpr std::string_view kVec2Text = "Vec2 [x, y]";
constexpr std::string_view kVec3Text = "Vec3 [x, y, z]";
constexpr std::string_view kColorText = "colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
constexpr std::string_view kRotationText = "rotation [x, y, z] in degrees";

// Reads an array of exactly `n` (or, when `alt` is set, `alt`) numbers.
template <std::size_t N>
bool ReadNumbers(const nlohmann::json& j, float (&out)[N], std::size_t& count, std::size_t alt, DecodeContext& ctx,
                 std::string_view typeText) {
  // With alt 0 only N numbers pass; Vec4 passes 3 as alt, so both 3 and 4 do. The count tells the
  // caller which it was.
  if (!j.is_array() || (j.size() != N && (alt == 0 || j.size() != alt))) {
    ctx.Expected(typeText, j);
    return false;
  }
  count = j.size();
  for (std::size_t i = 0; i < count; ++i) {
    PointerScope step(ctx, i);
    double v = 0.0;
    if (!content_detail::DecodeNumber(j[i], v, ctx, "number")) return false;
    // Tested while still a double: 1e39 is finite there but beyond the largest float, about
    // 3.4e38, and converting it would be undefined.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
      ctx.Fail(fmt::format("expected number, found {} (out of range)", DescribeJsonValue(j[i])));
      return false;
    }
    out[i] = static_cast<float>(v);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leaves out untouched unless the whole text fits. "#FF8000" has 7 characters, so the loop runs
// three times and gives 1, 128/255 (about 0.502) and 0, with alpha staying at 1; 9 characters give
// a fourth round for alpha.
bool ParseHexColor(std::string_view s, Vec4& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s.front() != '#') return false;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i) {
    const int hi = HexDigit(s[1 + 2 * i]);
    const int lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace

void DecodeField(const nlohmann::json& j, bool& out, DecodeContext& ctx) {
  // Numbers and strings aren't converted: 0, 1 and "true" are all refused.
  if (!j.is_boolean()) {
    ctx.Expected("bool", j);
    return;
  }
  out = j.get<bool>();
}

void DecodeField(const nlohmann::json& j, std::string& out, DecodeContext& ctx) {
  if (!j.is_string()) {
    ctx.Expected("string", j);
    return;
  }
  out = j.get<std::string>();
}

void DecodeField(const nlohmann::json& j, Vec2& out, DecodeContext& ctx) {
  float v[2];
  std::size_t n = 0;
  if (ReadNumbers<2>(j, v, n, 0, ctx, kVec2Text)) out = Vec2(v[0], v[1]);
}

void DecodeField(const nlohmann::json& j, Vec3& out, DecodeContext& ctx) {
  float v[3];
  std::size_t n = 0;
  if (ReadNumbers<3>(j, v, n, 0, ctx, kVec3Text)) out = Vec3(v[0], v[1], v[2]);
}

// Vec4 and Color are one type, so a Vec4 field takes every colour form; a
// colour given as [r, g, b] is opaque.
void DecodeField(const nlohmann::json& j, Vec4& out, DecodeContext& ctx) {
  if (j.is_string()) {
    Vec4 parsed;
    if (ParseHexColor(j.get_ref<const std::string&>(), parsed)) {
      out = parsed;
    } else {
      ctx.Expected(kColorText, j);
    }
    return;
  }
  float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::size_t n = 0;
  if (ReadNumbers<4>(j, v, n, 3, ctx, kColorText)) out = Vec4(v[0], v[1], v[2], n == 3 ? 1.0f : v[3]);
}

void DecodeField(const nlohmann::json& j, Quat& out, DecodeContext& ctx) {
  float v[3];
  std::size_t n = 0;
  // The file holds angles in degrees; the field gets the quaternion made from them, so a
  // four-number quaternion is refused by the length check.
  if (ReadNumbers<3>(j, v, n, 0, ctx, kRotationText)) out = FromEulerDegrees(Vec3(v[0], v[1], v[2]));
}

std::string DescribeType(std::type_identity<bool>, DescribeContext&) { return "bool"; }
std::string DescribeType(std::type_identity<std::string>, DescribeContext&) { return "string"; }
std::string DescribeType(std::type_identity<Vec2>, DescribeContext&) { return std::string(kVec2Text); }
std::string DescribeType(std::type_identity<Vec3>, DescribeContext&) { return std::string(kVec3Text); }
std::string DescribeType(std::type_identity<Vec4>, DescribeContext&) { return std::string(kColorText); }
std::string DescribeType(std::type_identity<Quat>, DescribeContext&) { return std::string(kRotationText); }

}  // namespace engine
