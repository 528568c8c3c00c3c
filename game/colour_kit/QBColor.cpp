/*
 * Implements the colour's lazy conversions between its five representations. A getter derives its
 * group when the flag is down; a setter does the same, writes one component and drops the other
 * flags. Derivation follows a fixed graph: RGB comes from HSV, XYZ or HSL, HSV from HSL or RGB,
 * HSL from HSV, XYZ from RGB, and L*a*b* from XYZ. The order of the branches keeps the functions,
 * which call one another, from looping. Values are not clamped on the way in; Verify only logs RGB
 * channels above 1.
 */
#include "game/colour_kit/QBColor.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/shortest_text.h"

QBColor::QBColor() = default;

// Bytes map to fractions, 255 to 1 and 51 to 0.2. The HSV and HSL flags default to true in the
// class, so they must be lowered here or their zeros would be read as the colour.
QBColor::QBColor(engine::Rgba8 color)
    : hsv(false), rgb(true), hsl(false), _r(color.r / 255.0f), _g(color.g / 255.0f), _b(color.b / 255.0f) {}

QBColor::QBColor(float r, float g, float b) : hsv(false), rgb(true), hsl(false), _r(r), _g(g), _b(b) {}

QBColor QBColor::red() { return {1.0f, 0.0f, 0.0f}; }
QBColor QBColor::green() { return {0.0f, 1.0f, 0.0f}; }
QBColor QBColor::white() { return {1.0f, 1.0f, 1.0f}; }

void QBColor::MakeOnlyCurrent(bool& flag) {
  // Clear first, then raise: flag refers to one of these five members, so the other order would
  // leave none set.
  hsv = rgb = hsl = xyz = cieLab = false;
  flag = true;
}

// Each setter first brings its representation up to date, so the two
// components it does not write still hold the colour's value.

float QBColor::r() const {
  if (!rgb) ComputeRGB();
  return _r;
}
float QBColor::g() const {
  if (!rgb) ComputeRGB();
  return _g;
}
float QBColor::b() const {
  if (!rgb) ComputeRGB();
  return _b;
}
void QBColor::r(float value) {
  // Must come before the write. Deriving afterwards would overwrite the new value with the old
  // colour's.
  if (!rgb) ComputeRGB();
  _r = value;
  MakeOnlyCurrent(rgb);
}
void QBColor::g(float value) {
  if (!rgb) ComputeRGB();
  _g = value;
  MakeOnlyCurrent(rgb);
}
void QBColor::b(float value) {
  if (!rgb) ComputeRGB();
  _b = value;
  MakeOnlyCurrent(rgb);
}

float QBColor::h() const {
  if (!hsv) ComputeHSV();
  return _h;
}
float QBColor::s() const {
  if (!hsv) ComputeHSV();
  return _s;
}
float QBColor::v() const {
  if (!hsv) ComputeHSV();
  return _v;
}
void QBColor::h(float value) {
  if (!hsv) ComputeHSV();
  // Setting h to 1/3 on pure red, HSV (0, 1, 1), gives (1/3, 1, 1), which is green. The old RGB
  // stays stored but stale until the next read of r, g or b derives it again.
  _h = value;
  MakeOnlyCurrent(hsv);
}
void QBColor::s(float value) {
  if (!hsv) ComputeHSV();
  _s = value;
  MakeOnlyCurrent(hsv);
}
void QBColor::v(float value) {
  if (!hsv) ComputeHSV();
  _v = value;
  MakeOnlyCurrent(hsv);
}

float QBColor::H() const {
  if (!hsl) ComputeHSL();
  return H_;
}
float QBColor::S() const {
  if (!hsl) ComputeHSL();
  return S_;
}
float QBColor::L() const {
  if (!hsl) ComputeHSL();
  return L_;
}
void QBColor::H(float value) {
  if (!hsl) ComputeHSL();
  H_ = value;
  // With HSL alone current, a later read of r goes from HSL to HSV to RGB and leaves all three
  // current.
  MakeOnlyCurrent(hsl);
}
void QBColor::S(float value) {
  if (!hsl) ComputeHSL();
  S_ = value;
  MakeOnlyCurrent(hsl);
}
void QBColor::L(float value) {
  if (!hsl) ComputeHSL();
  L_ = value;
  MakeOnlyCurrent(hsl);
}

float QBColor::X() const {
  if (!xyz) ComputeXYZ();
  return X_;
}
float QBColor::Y() const {
  if (!xyz) ComputeXYZ();
  return Y_;
}
float QBColor::Z() const {
  if (!xyz) ComputeXYZ();
  return Z_;
}
void QBColor::X(float value) {
  if (!xyz) ComputeXYZ();
  X_ = value;
  MakeOnlyCurrent(xyz);
}
void QBColor::Y(float value) {
  if (!xyz) ComputeXYZ();
  Y_ = value;
  MakeOnlyCurrent(xyz);
}
void QBColor::Z(float value) {
  if (!xyz) ComputeXYZ();
  Z_ = value;
  MakeOnlyCurrent(xyz);
}

// L*a*b* can be read but has no setters: no conversion starts from it, so a colour with only this
// flag set could not give its other representations.
float QBColor::CieL() const {
  if (!cieLab) ComputeCieLab();
  return CieL_;
}
float QBColor::Ciea() const {
  if (!cieLab) ComputeCieLab();
  return Ciea_;
}
float QBColor::Cieb() const {
  if (!cieLab) ComputeCieLab();
  return Cieb_;
}

void QBColor::ComputeRGB() const {
  glm::vec3 out;
  if (hsv) {
    out = RgbFromHsv({_h, _s, _v});
  } else if (xyz) {
    out = RgbFromXyz({X_, Y_, Z_});
  } else if (hsl) {
    // Cannot recurse back here: hsl is set, so ComputeHSV takes its HSL branch and never asks for
    // RGB.
    ComputeHSV();
    out = RgbFromHsv({_h, _s, _v});
  } else {
    // Nothing to derive from: RGB is the only current one already, or every
    // flag was cleared from outside. Going round through HSV would then come
    // straight back here, so the stored RGB stands as the value.
    rgb = true;
    return;
  }
  _r = out[0];
  _g = out[1];
  _b = out[2];
  rgb = true;
}

void QBColor::ComputeHSV() const {
  glm::vec3 out;
  // HSL is preferred even when RGB is current. This branch is also what ends the chain when HSL is
  // the only source.
  if (hsl) {
    out = HsvFromHsl({H_, S_, L_});
  } else {
    if (!rgb) ComputeRGB();
    out = HsvFromRgb({_r, _g, _b});
  }
  _h = out[0];
  _s = out[1];
  _v = out[2];
  hsv = true;
}

void QBColor::ComputeHSL() const {
  // HSL is derived through HSV alone, so from XYZ the chain is XYZ, RGB, HSV, HSL, with each step
  // left cached.
  if (!hsv) ComputeHSV();
  const glm::vec3 out = HslFromHsv({_h, _s, _v});
  H_ = out[0];
  S_ = out[1];
  L_ = out[2];
  hsl = true;
}

void QBColor::ComputeXYZ() const {
  if (!rgb) ComputeRGB();
  const glm::vec3 out = XyzFromRgb({_r, _g, _b});
  X_ = out[0];
  Y_ = out[1];
  Z_ = out[2];
  xyz = true;
}

void QBColor::ComputeCieLab() const {
  if (!xyz) ComputeXYZ();
  const glm::vec3 out = LabFromXyz({X_, Y_, Z_});
  CieL_ = out[0];
  Ciea_ = out[1];
  Cieb_ = out[2];
  cieLab = true;
}

void QBColor::Set(const glm::vec4& color) {
  _r = color.r;
  _g = color.g;
  _b = color.b;
  MakeOnlyCurrent(rgb);
}

// Assigns a fresh colour so that the flags are reset along with the components.
void QBColor::SetBlack() { *this = QBColor(); }

void QBColor::SetWhite() {
  _r = _g = _b = 1.0f;
  _h = 0.0f;
  _s = 0.0f;
  _v = 1.0f;
  H_ = 0.0f;
  S_ = 0.0f;
  L_ = 1.0f;
  // All nine components were written above, so the three flags can be raised together. XYZ and
  // L*a*b* were not, so theirs must drop.
  hsv = rgb = hsl = true;
  xyz = cieLab = false;
}

glm::vec4 QBColor::GetColor() const {
  if (!rgb) ComputeRGB();
  return {_r, _g, _b, 1.0f};
}

bool QBColor::IsClose(const QBColor& other) const {
  if (!hsv) ComputeHSV();
  // The other colour is const, but its cache is mutable, so comparing may fill in its HSV too.
  if (!other.hsv) other.ComputeHSV();
  return std::fabs(_h - other._h) < 0.3f && std::fabs(_s - other._s) < 0.2f && std::fabs(_v - other._v) < 0.2f;
}

float QBColor::DistanceWith(const QBColor& other) const {
  if (!cieLab) ComputeCieLab();
  if (!other.cieLab) other.ComputeCieLab();
  const float dL = CieL_ - other.CieL_;
  const float da = Ciea_ - other.Ciea_;
  const float db = Cieb_ - other.Cieb_;
  // Plain Euclidean distance: differences of 3, 4 and 0 give 5.
  return std::sqrt(dL * dL + da * da + db * db);
}

void QBColor::Verify() const {
  // Returns rather than deriving, so a check leaves the flags, and with them the text from
  // ToString, unchanged.
  if (!rgb) {
    return;
  }
  if (_r > 1.0f) engine::Log::Warning("_r > 1.0f");
  if (_g > 1.0f) engine::Log::Warning("_g > 1.0f");
  if (_b > 1.0f) engine::Log::Warning("_b > 1.0f");
}

namespace {

// The shortest text that reads back as the same float.
void AppendFloat(std::string& out, float value) { engine::AppendShortest(out, value); }

void AppendGroup(std::string& out, std::string_view name, float a, float b, float c) {
  out += name;
  out += '(';
  AppendFloat(out, a);
  out += " - ";
  AppendFloat(out, b);
  out += " - ";
  AppendFloat(out, c);
  out += ')';
}

}  // namespace

// Groups follow one another with no separator. A default colour gives "RGB(0 - 0 - 0)HSV(0 - 0 -
// 0)HSL(0 - 0 - 0)", and reading X first would add an XYZ group.
std::string QBColor::ToString() const {
  std::string out;
  if (rgb) AppendGroup(out, "RGB", _r, _g, _b);
  if (hsv) AppendGroup(out, "HSV", _h, _s, _v);
  if (hsl) AppendGroup(out, "HSL", H_, S_, L_);
  if (xyz) AppendGroup(out, "XYZ", X_, Y_, Z_);
  if (cieLab) AppendGroup(out, "CieLab", CieL_, Ciea_, Cieb_);
  return out;
}
