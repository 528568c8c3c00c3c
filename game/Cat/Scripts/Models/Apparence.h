#pragma once
// A cat's looks as one small value: body, eye and nose colours, the coat
// pattern with its zone and strength, a base ratio, a tail variant, sex and a
// body morph. Random appearances come in two kinds: "linear" (uniform) and
// non-linear (skewed towards the first entries of each list). Breeding makes a
// kitten from two parents; only the body colour is inherited.
//
// Equality: ==, != and Equals compare the colour and the pattern, and for a
// patterned appearance the base ratio too; GetHashCode mixes exactly those
// fields, so equal values hash alike.
//
// Every draw goes through the world's generator (engine::CurrentRandom()).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Cat/Scripts/Models/CatEnums.h"

namespace engine {
class Material;
struct Sprite;
class Texture;
}  // namespace engine

class Apparence {
public:
  CAT_LEGENDARY legendary = CAT_LEGENDARY::NONE;
  CAT_COLOR color = CAT_COLOR::SNOW_QUEEN;
  CAT_EYES_COLOR eyesColor = CAT_EYES_COLOR::LIGHT_GREEN;
  CAT_TRUFFE_COLOR truffeColor = CAT_TRUFFE_COLOR::PINK;
  // Strength (opacity) of the coat pattern, 0..1.
  float shapeAlpha = 0.0f;
  CAT_ZONE zone = CAT_ZONE::NONE;
  CAT_SHAPE shape = CAT_SHAPE::NONE;
  // Handed to the coat material; 0.5..1 when randomised.
  float baseRatio = 0.0f;
  // A zone texture slot that no operation here fills.
  const engine::Texture* textureZone = nullptr;
  // Which tail variant the model shows, 0..3 when randomised.
  int tail = 0;
  bool male = false;
  // Body morph, -1..1: the sign picks a set of blend shapes, the size their weight.
  float morpho = 0.0f;

  // The all-zero appearance (white).
  Apparence() = default;
  // The plain appearance of a colour: no pattern, light green eyes, pink nose,
  // shapeAlpha 1, male.
  explicit Apparence(CAT_COLOR c);
  // The plain appearance of the first colour; shapeColor and shape are not kept.
  Apparence(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE shape);
  // LEGENDARY: plain SNOW_QUEEN with shapeAlpha 0; otherwise the plain
  // appearance of a non-linear random colour. The shape is not kept.
  explicit Apparence(CAT_SHAPE shape);
  // The breeding rule: a kitten of papa and maman. `pure` forbids mutation.
  Apparence(const Apparence& papa, const Apparence& maman, bool pure);

  // Properties.
  int Tail() const { return tail; }
  void Tail(int value) { tail = value; }
  bool Male() const { return male; }
  void Male(bool value) { male = value; }
  CAT_COLOR Color() const { return color; }
  void Color(CAT_COLOR value) { color = value; }
  CAT_EYES_COLOR EyesColor() const { return eyesColor; }
  void EyesColor(CAT_EYES_COLOR value) { eyesColor = value; }
  CAT_TRUFFE_COLOR TruffeColor() const { return truffeColor; }
  void TruffeColor(CAT_TRUFFE_COLOR value) { truffeColor = value; }
  float ShapeAlpha() const { return shapeAlpha; }
  void ShapeAlpha(float value) { shapeAlpha = value; }
  float BaseRatio() const { return baseRatio; }
  void BaseRatio(float value) { baseRatio = value; }
  CAT_SHAPE Shape() const { return shape; }
  void Shape(CAT_SHAPE value) { shape = value; }
  CAT_ZONE Zone() const { return zone; }
  void Zone(CAT_ZONE value) { zone = value; }
  float Morpho() const { return morpho; }
  void Morpho(float value) { morpho = value; }
  // One of CHAMAN .. TANUKI.
  bool IsLegendary() const;
  bool IsNotWhite() const { return false; }
  static Apparence white() { return Apparence(); }

  // Fills every field at random; `linear` draws uniformly, otherwise the
  // first entries of the colour, pattern and zone lists are favoured and
  // SNOW_QUEEN never comes.
  void Randomize(bool linear);
  // Back to a white coat without pattern; legendary, eyes, zone and sex stay.
  void Reset();
  // Stores the colour and the shape; shapeColor is ignored.
  void Set(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE s);
  bool HasBlack() const { return false; }
  bool Is(CAT_COLOR) const { return true; }
  int Price(bool sell) const { return (void)sell, 0; }
  void Inverse() {}
  void Verify() {}
  // The registry's cat icon; null without a registry.
  const engine::Sprite* GetSprite() const;

  // Paints a 3D coat material: a copy of the registry's rabbitMaterial when
  // none is given. Returns the material painted.
  std::shared_ptr<engine::Material> AffectMaterial(std::shared_ptr<engine::Material> material) const;
  // Paints a flat coat material (a copy of rabbit2DMaterial when none is
  // given); a legendary appearance paints nothing and gives null.
  std::shared_ptr<engine::Material> Affect2DMaterial(std::shared_ptr<engine::Material> material) const;

  // The colour's name for an appearance without pattern (or a legendary
  // one), else "[Apparence COLOR, alpha, SHAPE, EYES]".
  std::string ToString() const;
  std::int32_t GetHashCode() const;
  bool Equals(const Apparence& other) const { return *this == other; }

  static Apparence GetRandom(bool linear);
  // A random single-colour SQUARE appearance that is not == forbidden.
  static Apparence GetRandom(const Apparence& forbidden);
  static Apparence GetRandom(CAT_SHAPE s, const Apparence& forbidden);
  // The all-zero appearance with the shape and a uniform colour.
  static Apparence GetRandom(CAT_SHAPE s);
  // NONE: plain SNOW_QUEEN; otherwise plain colour (shape - 1) mod 20.
  static Apparence GetNewApparence(CAT_SHAPE s);
  static CAT_COLOR GetRandomColor(bool linear);
  // A real pattern: linear uniform over RAYURES..SQUARE, otherwise
  // floor(u^2 * 9), NONE..SQUARE.
  static CAT_SHAPE GetRandomShape(bool linear);
  // Never `except` nor BLACK; except + 1 comes up twice as often.
  static CAT_COLOR GetRandomColorBut(CAT_COLOR except);
  // BLACK dominates; equal colours stay; otherwise either, half the time each.
  static CAT_COLOR Fusion(CAT_COLOR color1, CAT_COLOR color2);
  static CAT_COLOR Rnd(CAT_COLOR color1, CAT_COLOR color2);
  static bool Valid(const Apparence&) { return true; }
  static bool Valid(CAT_COLOR c, CAT_COLOR shapeColor, CAT_SHAPE s);

  friend bool operator==(const Apparence& a, const Apparence& b);
  friend bool operator!=(const Apparence& a, const Apparence& b) { return !(a == b); }

  // The class-wide lists, built on the first Randomize.
  static const std::vector<CAT_COLOR>& colors();
  static const std::vector<CAT_COLOR>& colorsbutWhite();
  static const std::vector<CAT_SHAPE>& shapes();
  static const std::vector<CAT_ZONE>& zones();

  template <class V>
  void Fields(V& v) {
    v("legendary", legendary);
    v("color", color);
    v("eyesColor", eyesColor);
    v("truffeColor", truffeColor);
    v("shapeAlpha", shapeAlpha);
    v("zone", zone);
    v("shape", shape);
    v("baseRatio", baseRatio);
    v("tail", tail);
    v("male", male);
    v("morpho", morpho);
  }

private:
  static Apparence Plain(CAT_COLOR c);
  static void BuildLists();
};

template <>
struct std::hash<Apparence> {
  std::size_t operator()(const Apparence& a) const { return static_cast<std::size_t>(a.GetHashCode()); }
};
