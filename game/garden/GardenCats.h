#pragma once
// The cats of the Garden. Before the first frame it breeds a few families
// from random parents (a father, a mother and their kitten each) and adds a
// few random strays, makes each from the registry's cat template and paints
// it. Then it keeps them busy: whenever a cat's turn comes it walks
// somewhere, sits, sleeps, eats, poses, is picked up and put down, or does
// one of its other moves, each for a while; one stray dies after deathAfter
// seconds and turns into a tomb. The strays are drawn until each shows a
// clear pattern. One cat is selected at the start, so its action bar shows;
// a selected cat waits in MENU under its bar until it is let go, and the
// garden leaves it to what its bar tells it meanwhile.
//
// Cats keep `spacing` apart on the lawn (a walker steps around, a sitter is
// nudged aside; a selected, held or dead cat stands firm), a walker stops
// walking when it arrives or cannot get on, a cat sent to sleep from its bar
// naps a while once let go, and a held cat is put down before it dies.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class RectNode;
}  // namespace engine

class CatModel;
class Item;

class GardenCats : public engine::Component {
public:
  int families = 2;
  int strays = 3;
  // The ground rectangle the cats live in: x and z.
  engine::Vec2 areaMin{-4.0f, -2.0f};
  engine::Vec2 areaMax{1.0f, 2.0f};
  // Units per second while walking.
  float walkSpeed = 0.5f;
  // The cat selected at the start, in the order they are made; -1: none.
  int selectOnStart = 0;
  // Game time at which the last stray dies; 0 or less: none does.
  float deathAfter = 25.0f;
  // The least distance between two cats' centres on the ground.
  float spacing = 0.9f;
  // How long a cat sent to sleep from its bar naps once it is let go.
  engine::Vec2 napSeconds{8.0f, 16.0f};
  // The HUD's lowest row along the screen's top: every cat's action bar
  // keeps below it (none: the bars may go up to the screen's edge).
  engine::Ref<engine::RectNode> barsBelow;

  template <class V>
  void Fields(V& v) {
    v("families", families);
    v("strays", strays);
    v("areaMin", areaMin);
    v("areaMax", areaMax);
    v("walkSpeed", walkSpeed);
    v("selectOnStart", selectOnStart);
    v("deathAfter", deathAfter);
    v("spacing", spacing);
    v("napSeconds", napSeconds);
    v("barsBelow", barsBelow);
  }

  void OnStart() override;
  void OnUpdate() override;

  // The cats made, in the order they were made (gone ones read empty).
  const std::vector<engine::Ref<CatModel>>& cats() const { return _cats; }
  // Selects this cat alone (null: none); it sits in MENU while selected.
  void SelectOnly(CatModel* model);
  // Wakes a sleeping cat: it sits under its bar if selected, else idles.
  void Wake(CatModel& model);

private:
  struct Turn {
    double until = 0.0;
    bool releasePending = false;
    // A nap with no end, begun from the bar, has been given one.
    bool napping = false;
    // Where a walker stood before this frame's step.
    engine::Vec3 walkedFrom{0.0f};
  };

  CatModel* Spawn(const class Apparence& looks, engine::Vec3 position);
  engine::Vec3 RandomPoint() const;
  // The point moved into the area.
  engine::Vec3 Inside(engine::Vec3 p) const;
  // A point of the area at least `spacing` from every other cat, when one
  // is found in a few draws.
  engine::Vec3 FreePoint(const CatModel& walker) const;
  void NextMove(CatModel& model, Turn& turn);
  void Walk(CatModel& model, Turn& turn, float frameTime);
  void Arrive(CatModel& model, Turn& turn);
  void KeepApart(int passes);
  Turn* TurnOf(const CatModel& model);

  std::vector<engine::Ref<CatModel>> _cats;
  std::vector<Turn> _turns;
  std::shared_ptr<Item> _food;
  bool _deathDone = false;
};
