#pragma once
// The kit's items: things the player owns, sees as tiles in a cat's action
// bar and places in the garden. Items are plain objects owned by whoever
// holds them (shared_ptr); Clone makes a shallow copy of the same kind.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {
class Material;
struct Sprite;
}  // namespace engine

class Item {
public:
  enum class STATE : std::int32_t { STOCK = 0, GARDEN = 1, INVALID = 2 };

  virtual ~Item() = default;

  STATE State = STATE::STOCK;
  // Placement, each coordinate a fraction of the layout area (0..1).
  engine::Vec2 position{0.0f, 0.0f};
  // Facing of the placed item; all four components 0 until it is placed.
  engine::Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};

  // The item's icon.
  virtual const engine::Sprite* GetSprite() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetDesc() const = 0;
  // None by default.
  virtual std::shared_ptr<engine::Material> Get2DMaterial() const { return nullptr; }
  virtual int Price() const { return 1; }
  virtual engine::Color GetColor() const { return engine::Color(1.0f); }
  // Whether the item is food.
  virtual bool IsEat() const { return false; }
  // Back to the player's stock.
  virtual void Win() { State = STATE::STOCK; }
  virtual int GetInternalType() const = 0;

  // x uniform in 0.1..0.9, y in 0..1; a turn of 70..110 degrees about the
  // vertical axis.
  void RandomizePosition();
  virtual std::shared_ptr<Item> Clone() const = 0;
  // The price as decimal text.
  std::string PriceStr() const { return std::to_string(Price()); }
  // No item.
  static std::shared_ptr<Item> GetRandom(bool linear) { return (void)linear, nullptr; }

protected:
  // An item that is not a cat is placed at random.
  enum class Placement { Random, Cat };
  explicit Item(Placement placement = Placement::Random);
  Item(const Item&) = default;
  Item& operator=(const Item&) = default;
};

ENGINE_ENUM_NAMES(Item::STATE, STOCK, GARDEN, INVALID);
