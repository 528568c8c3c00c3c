#pragma once
// The item that is a creature: an identity (16 lowercase hexadecimal digits,
// fixed at creation), an appearance and the flags the action bar consults.
// This class also holds the kit's three palettes, which turn a colour value
// into a display colour, and the colour-name lookup.

#include <memory>
#include <string>
#include <string_view>

#include "game/creatures/Apparence.h"
#include "game/creatures/Item.h"

class Cat : public Item {
public:
  static constexpr double ADULT_AGE = 3600.0;

  // The age is not used: birth stays 0.
  Cat(const ::Apparence& apparence, double age);

  std::string _id;
  ::Apparence Apparence;
  CAT_ZONE catZone = CAT_ZONE::NONE;
  double birth = 0.0;
  std::string name;
  bool locked = false;

  const std::string& Id() const { return _id; }
  bool IsLegendary() const { return Apparence.IsLegendary(); }
  bool IsLocked() const { return locked || IsLegendary(); }
  double Age() const { return 0.0; }
  bool IsChild() const { return true; }

  // The registry's cat icon; a cat has no name, description or kind of its
  // own, so those are empty texts and 0.
  const engine::Sprite* GetSprite() const override { return Apparence.GetSprite(); }
  std::string GetName() const override { return {}; }
  std::string GetDesc() const override { return {}; }
  int GetInternalType() const override { return 0; }
  // A new flat material painted from the appearance; none for a legendary cat.
  std::shared_ptr<engine::Material> Get2DMaterial() const override { return Apparence.Affect2DMaterial(nullptr); }
  using Item::Price;
  int Price(bool sell) const { return (void)sell, 1; }
  std::string GetAgeStr() const { return {}; }
  void Set(double age) { (void)age; }
  void PreSerialize() {}
  void OnDeserialize() {}
  std::shared_ptr<Item> Clone() const override { return std::make_shared<Cat>(*this); }

  // A cat of the plain appearance of colour value `legendaryType`; refused
  // with "legendaryType out of bound NAME" for any value up to COUNT (20).
  static std::shared_ptr<Cat> CreateNewLegendary(CAT_COLOR legendaryType, double age);

  // The palettes: opaque colours, white for a value outside the table.
  using Item::GetColor;
  static engine::Color GetColor(CAT_COLOR color);
  static engine::Color GetColor(CAT_EYES_COLOR color);
  static engine::Color GetColor(CAT_TRUFFE_COLOR color);
  // The colour 0..19 whose name is exactly the text; INVALID otherwise.
  static CAT_COLOR GetColor(std::string_view name);
};
