// The colour-space formulas, each from one representation's three components
// to another's. All in 32-bit floats; only the XYZ-to-RGB direction clamps.

#include <algorithm>
#include <cmath>

#include "game/colour_kit/QBColor.h"

namespace {

// The sRGB transfer function and its inverse.
float Encode(float linear) {
  return linear > 0.0031308f ? 1.055f * std::pow(linear, 0.41666666f) - 0.055f : 12.92f * linear;
}

float Decode(float encoded) {
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// The CIE L*a*b* companding, with the CIE epsilon and kappa.
float LabCompand(float t) { return t > 0.008856452f ? std::cbrt(t) : (903.2963f * t + 16.0f) / 116.0f; }

// Which of the six hue sectors a hue falls in, and how far into it. A negative
// hue is first wrapped into [0, 1); a hue of 1 or more wraps through the
// remainder. The sector is found in floating point so that no hue, however
// large, reaches an out-of-range integer conversion; a hue that is not finite
// has no direction and reads as hue 0.
struct HueSector {
  int index;
  float fraction;
};

HueSector SectorOf(float hue) {
  if (hue < 0.0f) {
    hue -= std::floor(hue);
    if (hue >= 1.0f) {
      hue = 0.0f;
    }
  }
  const float c = hue * 6.0f;
  const float whole = std::floor(c);
  if (!std::isfinite(whole)) {
    return {0, 0.0f};
  }
  return {static_cast<int>(std::fmod(whole, 6.0f)), c - whole};
}

}  // namespace

glm::vec3 QBColor::RgbFromHsv(glm::vec3 hsv) {
  const float h = hsv[0];
  const float s = hsv[1];
  const float v = hsv[2];
  const auto [sector, f] = SectorOf(h);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

glm::vec3 QBColor::RgbFromXyz(glm::vec3 xyz) {
  const float x = xyz[0];
  const float y = xyz[1];
  const float z = xyz[2];
  const glm::vec3 linear{3.2406f * x - 1.5372f * y - 0.4986f * z, -0.9689f * x + 1.8758f * y + 0.0415f * z,
                         0.0557f * x - 0.2040f * y + 1.0570f * z};
  glm::vec3 rgb;
  for (int i = 0; i < 3; ++i) {
    rgb[i] = std::clamp(Encode(linear[i]), 0.0f, 1.0f);
  }
  return rgb;
}

glm::vec3 QBColor::HsvFromRgb(glm::vec3 rgb) {
  const float r = rgb[0];
  const float g = rgb[1];
  const float b = rgb[2];
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  if (max == 0.0f) {
    return {0.0f, 0.0f, max};
  }
  const float d = max - min;
  const float s = d / max;
  if (s == 0.0f) {
    return {0.0f, s, max};
  }
  float h;
  if (r == max) {
    h = (g - b) / d;
  } else if (g == max) {
    h = (b - r) / d + 2.0f;
  } else {
    h = (r - g) / d + 4.0f;
  }
  h /= 6.0f;
  if (h < 0.0f) {
    h += 1.0f;
  }
  return {h, s, max};
}

glm::vec3 QBColor::HsvFromHsl(glm::vec3 hsl) {
  const float l2 = 2.0f * hsl[2];
  const float s2 = hsl[1] * (l2 <= 1.0f ? l2 : 2.0f - l2);
  const float sum = l2 + s2;
  return {hsl[0], sum > 0.0f ? 2.0f * s2 / sum : 0.0f, sum * 0.5f};
}

glm::vec3 QBColor::HslFromHsv(glm::vec3 hsv) {
  const float s = hsv[1];
  const float v = hsv[2];
  const float c = (2.0f - s) * v;
  float saturation = 0.0f;
  if (c > 0.0f) {
    const float divisor = c <= 1.0f ? c : 2.0f - c;
    saturation = divisor == 0.0f ? 0.0f : s * v / divisor;
  }
  return {hsv[0], saturation, c * 0.5f};
}

glm::vec3 QBColor::XyzFromRgb(glm::vec3 rgb) {
  const float r = Decode(rgb[0]);
  const float g = Decode(rgb[1]);
  const float b = Decode(rgb[2]);
  return {0.4124564f * r + 0.3575761f * g + 0.1804375f * b, 0.2126729f * r + 0.7151522f * g + 0.0721750f * b,
          0.0193339f * r + 0.1191920f * g + 0.9503041f * b};
}

glm::vec3 QBColor::LabFromXyz(glm::vec3 xyz) {
  const float fx = LabCompand(xyz[0] / 0.95047f);
  const float fy = LabCompand(xyz[1]);
  const float fz = LabCompand(xyz[2] / 1.08883f);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}
