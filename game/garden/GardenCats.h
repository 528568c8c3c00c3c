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

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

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

  template <class V>
  void Fields(V& v) {
    v("families", families);
    v("strays", strays);
    v("areaMin", areaMin);
    v("areaMax", areaMax);
    v("walkSpeed", walkSpeed);
    v("selectOnStart", selectOnStart);
    v("deathAfter", deathAfter);
  }

  void OnStart() override;
  void OnUpdate() override;

  // The cats made, in the order they were made (gone ones read empty).
  const std::vector<engine::Ref<CatModel>>& cats() const { return _cats; }
  // Selects this cat alone (null: none); it sits in MENU while selected.
  void SelectOnly(CatModel* model);

private:
  struct Turn {
    double until = 0.0;
    bool releasePending = false;
  };

  CatModel* Spawn(const class Apparence& looks, engine::Vec3 position);
  engine::Vec3 RandomPoint() const;
  void NextMove(CatModel& model, Turn& turn);
  void Walk(CatModel& model, float frameTime);

  std::vector<engine::Ref<CatModel>> _cats;
  std::vector<Turn> _turns;
  std::shared_ptr<Item> _food;
  bool _deathDone = false;
};
