/*
 * Creates looks at random, from a colour or from two parents, compares and hashes them, and writes
 * them into materials. Plain is the common starting point of the constructors, while Randomize
 * fills a whole look for GetRandom(bool). Draws made here come from the current generator, so
 * changing their number or order changes what a repeatable sequence yields. The material methods
 * take base materials and textures from the Interface instance and also cope when there is none.
 */
#include "game/creatures/Apparence.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/bit_cast.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/Cat.h"
#include "game/creatures/Interface.h"

namespace {

constexpr int kColorCount = static_cast<int>(CAT_COLOR::COUNT);

engine::Random& Rng() { return engine::CurrentRandom(); }

// An integer uniform in lo..hi, both ends included.
int Between(int lo, int hi) { return Rng().Range(lo, hi + 1); }

// floor(u^2 * n) for u in [0, 1): the generator's [0, 1] draw can be exactly
// 1, which would give n itself, so the top is kept below n.
int SkewedIndex(int n) {
  const float u = Rng().Value();
  // Squaring favours low indices: with n = 10, u = 0.5 gives 2, and index 0 comes up for any u
  // below about 0.32.
  return std::min(static_cast<int>(std::floor(u * u * static_cast<float>(n))), n - 1);
}

bool Patterned(CAT_SHAPE shape) { return shape != CAT_SHAPE::NONE && shape != CAT_SHAPE::INVALID; }

// A float's hash that equal floats share: its bit pattern, with -0 as 0.
std::int32_t FloatHash(float value) { return engine::BitCast<std::int32_t>(value == 0.0f ? 0.0f : value); }

std::uint32_t U(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The copy lets a look change its material without altering the shared base; with no base it
// starts from a default material.
std::shared_ptr<engine::Material> CopyOf(const engine::Material* base) {
  return base ? std::make_shared<engine::Material>(*base) : std::make_shared<engine::Material>();
}

}  // namespace

Apparence Apparence::Plain(CAT_COLOR c) {
  Apparence a;
  a.color = c;
  a.shapeAlpha = 1.0f;
  a.male = true;
  return a;
}

Apparence::Apparence(CAT_COLOR c) : Apparence(Plain(c)) {}

Apparence::Apparence(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE pattern) : Apparence(Plain(c)) {
  (void)shapeColor;
  (void)pattern;
}

Apparence::Apparence(CAT_SHAPE pattern) {
  if (pattern == CAT_SHAPE::LEGENDARY) {
    *this = Plain(CAT_COLOR::SNOW_QUEEN);
    shapeAlpha = 0.0f;
  } else {
    *this = Plain(KitEnum<CAT_COLOR>(SkewedIndex(kColorCount)));
  }
}

// Breeds a look from two parents. Two legendary parents give a fresh random look, and a single
// legendary one passes nothing on: the child is a copy of the other parent. Otherwise the child is
// plain, with a colour fused from both, or in about 5% of cases a mutated one unless `pure` is
// set.
Apparence::Apparence(const Apparence& papa, const Apparence& maman, bool pure) {
  *this = Plain(KitEnum<CAT_COLOR>(SkewedIndex(kColorCount)));
  if (papa.IsLegendary() && maman.IsLegendary()) {
    *this = GetRandom(false);
    return;
  }
  if (papa.IsLegendary() != maman.IsLegendary()) {
    *this = papa.IsLegendary() ? maman : papa;
    return;
  }
  // Drawn even when `pure` is set, so that the flag does not shift the draws that follow.
  const float v = Rng().Value();
  if (v < 0.05f && !pure) return;  // a mutation keeps the random colour
  color = Fusion(papa.color, maman.color);
}

bool Apparence::IsLegendary() const {
  const int n = static_cast<int>(legendary);
  // Relies on the enum order: a new legendary kind counts only if its value lies between these
  // two.
  return n >= static_cast<int>(CAT_LEGENDARY::CHAMAN) && n <= static_cast<int>(CAT_LEGENDARY::TANUKI);
}

// Builds the four static lists ahead of use. Calling it again costs little, since each list is
// built once, on its first use.
void Apparence::BuildLists() { (void)colors(), (void)colorsbutWhite(), (void)shapes(), (void)zones(); }

const std::vector<CAT_COLOR>& Apparence::colors() {
  static const std::vector<CAT_COLOR> list = [] {
    std::vector<CAT_COLOR> out;
    for (int i = 0; i < kColorCount; ++i) out.push_back(KitEnum<CAT_COLOR>(i));
    return out;
  }();
  return list;
}

const std::vector<CAT_COLOR>& Apparence::colorsbutWhite() {
  // Leaves out the colour with value 0, so white must stay first in the enum. Both iterators
  // belong to the same vector because colors() returns a reference to its static list.
  static const std::vector<CAT_COLOR> list(colors().begin() + 1, colors().end());
  return list;
}

const std::vector<CAT_SHAPE>& Apparence::shapes() {
  static const std::vector<CAT_SHAPE> list = [] {
    std::vector<CAT_SHAPE> out;
    for (int i = 0; i < static_cast<int>(CAT_SHAPE::COUNT); ++i) out.push_back(KitEnum<CAT_SHAPE>(i));
    return out;
  }();
  return list;
}

const std::vector<CAT_ZONE>& Apparence::zones() {
  static const std::vector<CAT_ZONE> list = [] {
    std::vector<CAT_ZONE> out;
    for (int i = 0; i < static_cast<int>(CAT_ZONE::COUNT); ++i) out.push_back(KitEnum<CAT_ZONE>(i));
    return out;
  }();
  return list;
}

// Gives this look new random values and drops any zone texture and legendary kind it had. The
// linear way draws colour, shape and zone evenly from ranges; the other hands lists to RandomPow,
// and its colour list lacks the value 0 that the linear draw can give.
void Apparence::Randomize(bool linear) {
  BuildLists();
  textureZone = nullptr;
  legendary = CAT_LEGENDARY::NONE;
  if (linear) {
    color = KitEnum<CAT_COLOR>(Between(0, kColorCount - 1));
    shape = KitEnum<CAT_SHAPE>(Between(0, static_cast<int>(CAT_SHAPE::SQUARE)));
    zone = KitEnum<CAT_ZONE>(Between(0, static_cast<int>(CAT_ZONE::ZONE07)));
  } else {
    color = QuibraExtensions::RandomPow(colorsbutWhite(), 0.25f);
    shape = QuibraExtensions::RandomPow(shapes(), 0.4f);
    zone = QuibraExtensions::RandomPow(zones(), 0.3f);
  }
  const float r = Rng().Range(0.25f, 1.0f);
  // Squaring turns the range 0.25..1 into 0.0625..1 and favours faint patterns: r = 0.5 gives
  // 0.25.
  shapeAlpha = r * r;
  baseRatio = Rng().Range(0.5f, 1.0f);
  truffeColor = KitEnum<CAT_TRUFFE_COLOR>(Between(0, 7));
  eyesColor = KitEnum<CAT_EYES_COLOR>(Between(0, 5));
  tail = Between(0, 3);
  male = Rng().Value() > 0.5f;
  morpho = Rng().Range(-1.0f, 1.0f);
}

void Apparence::Reset() {
  textureZone = nullptr;
  color = CAT_COLOR::SNOW_QUEEN;
  shapeAlpha = 1.0f;
  shape = CAT_SHAPE::NONE;
  truffeColor = CAT_TRUFFE_COLOR::PINK;
  baseRatio = 0.0f;
  tail = 0;
  morpho = 0.0f;
}

void Apparence::Set(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE s) {
  (void)shapeColor;
  color = c;
  shape = s;
}

const engine::Sprite* Apparence::GetSprite() const {
  const Interface* registry = Interface::Instance();
  // Null while there is no Interface instance, so callers must be ready for a missing sprite.
  return registry ? registry->rabbitIcon : nullptr;
}

// Writes this look into the material and returns it. A material passed in is changed in place, so
// other holders of it see the change; a null one is replaced by a new copy of the registry's base.
std::shared_ptr<engine::Material> Apparence::AffectMaterial(std::shared_ptr<engine::Material> material) const {
  const Interface* registry = Interface::Instance();
  if (!material) material = CopyOf(registry ? registry->rabbitMaterial : nullptr);
  material->color(Cat::GetColor(color));
  const engine::Texture* zoneTexture = registry ? registry->GetZoneTexture(zone) : nullptr;
  if (Patterned(shape)) {
    material->SetFloat("_BaseRatio", baseRatio);
    material->SetTexture("_TexShape", registry ? registry->GetShapeTexture(shape) : nullptr);
    material->SetTexture("_ZoneShape", zoneTexture);
    material->SetFloat("_ShapeAlpha", shapeAlpha);
  } else {
    // A reused material may still carry the pattern of an earlier look, so the alpha and the shape
    // texture are cleared and not just left alone.
    material->SetFloat("_ShapeAlpha", 0.0f);
    material->SetFloat("_BaseRatio", baseRatio);
    material->SetTexture("_TexShape", nullptr);
    material->SetTexture("_ZoneShape", zoneTexture);
  }
  return material;
}

std::shared_ptr<engine::Material> Apparence::Affect2DMaterial(std::shared_ptr<engine::Material> material) const {
  // Legendary looks get no material here, even if one was passed in, and that one is left
  // untouched. Callers must handle null.
  if (IsLegendary()) return nullptr;
  if (!material) {
    const Interface* registry = Interface::Instance();
    material = CopyOf(registry ? registry->rabbit2DMaterial : nullptr);
  }
  const engine::Color body = Cat::GetColor(color);
  material->color(body);
  if (Patterned(shape)) {
    material->SetFloat("_BaseRatio", baseRatio);
    material->SetTexture("_ShapeTex", nullptr);
    const float u1 = Rng().Value();
    const float u2 = Rng().Value();
    material->SetTextureOffset("_ShapeTex", {u1, u2});
  } else {
    material->SetTexture("_ShapeTex", nullptr);
    material->SetFloat("_BaseRatio", baseRatio);
    material->SetColor("_ShapeColor", body);
  }
  return material;
}

std::string Apparence::ToString() const {
  if (shape == CAT_SHAPE::NONE || shape == CAT_SHAPE::LEGENDARY) return KitName(color);
  return fmt::format("[Apparence {}, {}, {}, {}]", KitName(color), shapeAlpha, KitName(shape), KitName(eyesColor));
}

// Must agree with operator==: looks that compare equal have to hash alike, so only fields compared
// there may enter. The sums are unsigned because they are meant to wrap, which is undefined for
// signed integers.
std::int32_t Apparence::GetHashCode() const {
  constexpr std::uint32_t M = static_cast<std::uint32_t>(-1521134295);
  constexpr std::uint32_t C = static_cast<std::uint32_t>(-2113339833);
  std::uint32_t h = U(static_cast<std::int32_t>(color)) * M + U(static_cast<std::int32_t>(shape)) + C;
  // The ratio is ignored by the comparison when there is no shape, so it must stay out of the hash
  // as well.
  if (shape != CAT_SHAPE::NONE) h = h * M + U(FloatHash(baseRatio));
  return static_cast<std::int32_t>(h);
}

// Compares colour and shape, and the base ratio only when there is a shape. Differences in zone,
// eyes, tail or alpha do not make two looks unequal.
bool operator==(const Apparence& a, const Apparence& b) {
  return a.color == b.color && a.shape == b.shape && (a.shape == CAT_SHAPE::NONE || a.baseRatio == b.baseRatio);
}

Apparence Apparence::GetRandom(bool linear) {
  Apparence a;
  a.Randomize(linear);
  return a;
}

Apparence Apparence::GetRandom(const Apparence& forbidden) { return GetRandom(CAT_SHAPE::SQUARE, forbidden); }

Apparence Apparence::GetRandom(CAT_SHAPE s, const Apparence& forbidden) {
  int c = Between(0, kColorCount - 1);
  Apparence a;
  a.shape = s;
  a.color = KitEnum<CAT_COLOR>(c);
  // Only a full match is refused: a look with the forbidden colour but another shape or ratio may
  // be returned.
  if (a == forbidden) {
    // A step of 1 to count - 1 cannot come back to the same colour, and it reaches each other one
    // with equal chance. With 10 colours, 7 plus a step of 5 gives 12, which wraps to 2. One more
    // draw is enough, with no retry loop.
    c = (c + Between(1, kColorCount - 1)) % kColorCount;
    a.color = KitEnum<CAT_COLOR>(c);
  }
  return a;
}

Apparence Apparence::GetRandom(CAT_SHAPE s) {
  Apparence a;
  a.shape = s;
  a.color = KitEnum<CAT_COLOR>(Between(0, kColorCount - 1));
  return a;
}

Apparence Apparence::GetNewApparence(CAT_SHAPE s) {
  if (s == CAT_SHAPE::NONE) return Plain(CAT_COLOR::SNOW_QUEEN);
  // Shape value 1 maps to colour 0, and larger values wrap round. C++ gives a negative remainder
  // for a negative number, so the count is added and the remainder taken again: with 10 colours,
  // -3 becomes 7.
  const int n = ((static_cast<int>(s) - 1) % kColorCount + kColorCount) % kColorCount;
  return Plain(KitEnum<CAT_COLOR>(n));
}

CAT_COLOR Apparence::GetRandomColor(bool linear) {
  // Even chances for each colour; the skewed draw below favours those early in the enum.
  if (linear) return KitEnum<CAT_COLOR>(Between(0, kColorCount - 1));
  return KitEnum<CAT_COLOR>(SkewedIndex(kColorCount));
}

CAT_SHAPE Apparence::GetRandomShape(bool linear) {
  constexpr int kSquare = static_cast<int>(CAT_SHAPE::SQUARE);
  // Starts at 1, so the shape with value 0 cannot come from the linear draw, while the skewed one
  // can give it and favours it.
  if (linear) return KitEnum<CAT_SHAPE>(Between(1, kSquare));
  return KitEnum<CAT_SHAPE>(SkewedIndex(kSquare + 1));
}

CAT_COLOR Apparence::GetRandomColorBut(CAT_COLOR except) {
  const int a = Between(0, 17);
  // A draw that hits the excluded value moves up by one, so with 5 excluded a draw of 5 gives 6.
  return KitEnum<CAT_COLOR>(a == static_cast<int>(except) ? a + 1 : a);
}

// Black wins over any other colour, and two equal colours stay as they are; neither case uses a
// draw. Otherwise one of the two is picked with about even chance.
CAT_COLOR Apparence::Fusion(CAT_COLOR color1, CAT_COLOR color2) {
  if (color1 == CAT_COLOR::BLACK || color2 == CAT_COLOR::BLACK) return CAT_COLOR::BLACK;
  if (color1 == color2) return color1;
  const float w = Rng().Value();
  // Choosing by enum order makes the result independent of which parent comes first, for the same
  // draw.
  return w > 0.5f ? std::min(color1, color2) : std::max(color1, color2);
}

// Unlike Fusion, this gives black no precedence, and for a given draw the result depends on the
// argument order.
CAT_COLOR Apparence::Rnd(CAT_COLOR color1, CAT_COLOR color2) { return Rng().Value() > 0.5f ? color1 : color2; }

// Shapes past SQUARE are refused. Without a shape any pair of colours will do; with one, the two
// colours must differ.
bool Apparence::Valid(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE s) {
  if (static_cast<int>(s) > static_cast<int>(CAT_SHAPE::SQUARE)) return false;
  return s == CAT_SHAPE::NONE || c != shapeColor;
}
