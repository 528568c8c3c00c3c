#pragma once
// A mutable colour that keeps the same value in five representations at once:
// gamma-encoded sRGB, HSV, HSL, CIE XYZ (D65, white at Y = 1) and CIE L*a*b*.
// Hues are fractions of a full turn in [0, 1], not degrees.
//
// Each representation has a "current" flag. Reading a component of a stale
// representation derives it from a current one (and marks it current too);
// writing a component makes its own representation the only current one.
// Because reading fills that cache, the accessors are const but the object is
// not safe to share between threads, even among readers.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/rgba8.h"

class QBColor {
public:
  // Tuning values offered to client code; nothing in this class reads them.
  static inline float DEFAUTL_SAT = 0.33f;
  static inline float DEFAUTL_BLACK = 0.2f;
  static inline float precisionBlack = 0.2f;
  static inline float precisionSaturation = 0.33f;
  static inline bool detectColors = true;

  // Black, with RGB, HSV and HSL current.
  QBColor();
  // Alpha is ignored; only RGB is current.
  explicit QBColor(engine::Rgba8 color);
  // Stored as given, without clamping; only RGB is current.
  QBColor(float r, float g, float b);
  // As Set(hex) on a black colour (null text included). A "#RRGGBB" text with a
  // group that is not hexadecimal throws std::invalid_argument: a constructor
  // has no other way to report that the text was not a colour.
  explicit QBColor(std::string_view hex);
  explicit QBColor(const char* hex);
  QBColor(const QBColor& other) = default;
  QBColor& operator=(const QBColor& other) = default;

  // A new colour on each call, only RGB current.
  static QBColor red();
  static QBColor green();
  static QBColor white();

  float r() const;
  void r(float value);
  float g() const;
  void g(float value);
  float b() const;
  void b(float value);

  float h() const;
  void h(float value);
  float s() const;
  void s(float value);
  float v() const;
  void v(float value);

  float H() const;
  void H(float value);
  float S() const;
  void S(float value);
  float L() const;
  void L(float value);

  float X() const;
  void X(float value);
  float Y() const;
  void Y(float value);
  float Z() const;
  void Z(float value);

  float CieL() const;
  float Ciea() const;
  float Cieb() const;

  // "#RRGGBB" in either letter case sets RGB (only RGB current) and gives true.
  // Text of any other shape, null included, makes the colour black and gives
  // true. A "#RRGGBB" text whose group is not hexadecimal gives false and
  // leaves the colour as it was.
  bool Set(std::string_view hex);
  bool Set(const char* hex);
  // r, g, b of the colour; alpha ignored; only RGB current.
  void Set(const glm::vec4& color);
  void SetBlack();
  // RGB (1, 1, 1), HSV (0, 0, 1), HSL (0, 0, 1), all three current.
  void SetWhite();

  // (r, g, b, 1).
  glm::vec4 GetColor() const;
  // Hue, saturation and value each differ by less than 0.3, 0.2 and 0.2; the
  // hue difference does not wrap across 0.
  bool IsClose(const QBColor& other) const;
  // CIE 1976 colour difference (Delta E*ab).
  float DistanceWith(const QBColor& other) const;

  // "#RRGGBB", uppercase; each channel times 255, truncated toward zero, low 8 bits.
  std::string ToHex() const;
  static std::string ColorToHex(engine::Rgba8 color);
  static std::string ColorToHex(const glm::vec4& color);
  // (r, g, b, 1) from "#RRGGBB"; opaque black for any other text, with the error
  // "Cannot parse hex value <text>" logged when a group is not hexadecimal.
  static glm::vec4 HexToColor(std::string_view hex);
  static glm::vec4 HexToColor(const char* hex);

  // While RGB is current, warns about each channel above 1. Changes nothing.
  void Verify() const;
  // One group per current representation, in the order RGB, HSV, HSL, XYZ,
  // CieLab, e.g. "RGB(1 - 0 - 0)HSV(0 - 1 - 1)". Nothing is derived for it.
  std::string ToString() const;

  // Each fills its representation from the sources the dependency order
  // prefers and marks it current; no flag is ever cleared by deriving.
  void ComputeRGB() const;
  void ComputeHSV() const;
  void ComputeHSL() const;
  void ComputeXYZ() const;
  void ComputeCieLab() const;

  // Which representations hold the colour's value. Normally at least one of
  // rgb, hsv, hsl and xyz is set; a colour whose flags were all cleared by hand
  // reads its stored RGB as the value.
  mutable bool hsv = true;
  mutable bool rgb = true;
  mutable bool hsl = true;
  mutable bool xyz = false;
  mutable bool cieLab = false;

private:
  void MakeOnlyCurrent(bool& flag);

  static glm::vec3 RgbFromHsv(glm::vec3);
  static glm::vec3 RgbFromXyz(glm::vec3);
  static glm::vec3 HsvFromRgb(glm::vec3);
  static glm::vec3 HsvFromHsl(glm::vec3);
  static glm::vec3 HslFromHsv(glm::vec3);
  static glm::vec3 XyzFromRgb(glm::vec3);
  static glm::vec3 LabFromXyz(glm::vec3);

  mutable float _r = 0.0f;
  mutable float _g = 0.0f;
  mutable float _b = 0.0f;
  mutable float _h = 0.0f;
  mutable float _s = 0.0f;
  mutable float _v = 0.0f;
  // The HSL, XYZ and L*a*b* components carry their underscore at the end:
  // an underscore before a capital letter is reserved.
  mutable float H_ = 0.0f;
  mutable float S_ = 0.0f;
  mutable float L_ = 0.0f;
  mutable float X_ = 0.0f;
  mutable float Y_ = 0.0f;
  mutable float Z_ = 0.0f;
  mutable float CieL_ = 0.0f;
  mutable float Ciea_ = 0.0f;
  mutable float Cieb_ = 0.0f;
};
