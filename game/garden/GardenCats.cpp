/*
 * Fills the garden with cats and runs their lives. OnStart spawns families and strays; then each
 * frame OnUpdate ends the turns whose time is up, draws new moves, advances the walkers, pushes
 * crowded cats apart and stops walkers that were held back. `_cats` and `_turns` run in parallel:
 * entry i of one belongs to entry i of the other, so they must grow together. A selected cat is
 * left out of the turns and obeys its bar until SelectOnly lets it go.
 */
#include "game/garden/GardenCats.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Interface.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/BarFaceSwitch.h"
#include "game/garden/BarOnScreen.h"
#include "game/garden/GardenFood.h"

namespace {

engine::Random& Rng() { return engine::CurrentRandom(); }

// Length along the ground; height is ignored.
float Flat(engine::Vec3 v) { return std::hypot(v.x, v.z); }

// The moves a cat makes on its turn, with how often each comes up.
enum class Move { Walk, Idle, Sit, Sleep, Eat, Pose, Puke, Take, Beauty, Game, Read, Buzz, Ange };
// The weights add up to 25, so a walk comes up 6 times in 25 and a puke once. DrawMove sums them
// itself, so a row can be added or reweighted without other changes there.
constexpr struct {
  Move move;
  int weight;
} kMoves[] = {{Move::Walk, 6}, {Move::Idle, 3}, {Move::Sit, 3},  {Move::Sleep, 2},  {Move::Eat, 2},
              {Move::Pose, 2}, {Move::Puke, 1}, {Move::Take, 1}, {Move::Beauty, 1}, {Move::Game, 1},
              {Move::Read, 1}, {Move::Buzz, 1}, {Move::Ange, 1}};

// Takes each weight off the draw until it falls within one. A draw of 10 becomes 4 after Walk,
// then 1 after Idle, which is below Sit's 3, so the cat sits.
Move DrawMove() {
  int total = 0;
  for (const auto& m : kMoves) total += m.weight;
  int r = Rng().Range(0, total);
  for (const auto& m : kMoves) {
    if (r < m.weight) return m.move;
    r -= m.weight;
  }
  return Move::Idle;
}

}  // namespace

// The area is flat: its y values bound the world's z. The height of `p` is kept.
engine::Vec3 GardenCats::Inside(engine::Vec3 p) const {
  p.x = std::clamp(p.x, areaMin.x, areaMax.x);
  p.z = std::clamp(p.z, areaMin.y, areaMax.y);
  return p;
}

engine::Vec3 GardenCats::RandomPoint() const {
  return {Rng().Range(areaMin.x, areaMax.x), 0.0f, Rng().Range(areaMin.y, areaMax.y)};
}

// Returns null, with neither list grown, when the prefab is absent or has no CatModel. Later code
// may therefore find fewer cats than were asked for.
CatModel* GardenCats::Spawn(const Apparence& looks, engine::Vec3 position) {
  const Interface* registry = Interface::Instance();
  if (!registry || !registry->catPrefab) return nullptr;
  const engine::Quat facing = engine::FromEulerDegrees({0.0f, Rng().Range(0.0f, 360.0f), 0.0f});
  engine::SceneObject* made = engine::Create(*registry->catPrefab, position, facing);
  CatModel* model = made ? made->Find<CatModel>() : nullptr;
  if (!model) {
    engine::Log::Error("Garden: the registry's catPrefab has no CatModel");
    return nullptr;
  }
  if (auto* onScreen = made->FindInChildren<BarOnScreen>(true)) onScreen->keepBelow = barsBelow;
  auto cat = std::make_shared<Cat>(looks, 0.0);
  cat->State = Item::STATE::GARDEN;
  model->Init(cat);
  model->Refresh();
  model->Select(false);
  _cats.emplace_back(model);
  // Added right after the cat to keep the indices matched. The random first wait of 0.5 to 2
  // seconds keeps the cats from all moving at once.
  _turns.push_back({world().time().time() + Rng().Range(0.5f, 2.0f), false});
  return model;
}

void GardenCats::OnStart() {
  _food = std::make_shared<GardenFood>();
  const Interface* registry = Interface::Instance();
  if (!registry || !registry->catPrefab) {
    engine::Log::Error("Garden: no registry \"Interface\" with a catPrefab, so no cats");
    return;
  }
  const float width = areaMax.x - areaMin.x;
  // At least 1, because place() divides by it.
  const int total = std::max(1, families * 3 + strays);
  int index = 0;
  // Spread the cats along the area, a little apart from each other.
  auto place = [&] {
    // Each call takes the middle of the next equal slice. Seven cats on a width of 14 from x = -7
    // stand at -6, -4 and so on up to 6, so a family spawned in a row stands together.
    const float x = areaMin.x + width * (static_cast<float>(index++) + 0.5f) / static_cast<float>(total);
    return engine::Vec3(x, 0.0f, Rng().Range(areaMin.y, areaMax.y));
  };
  for (int f = 0; f < families; ++f) {
    Apparence papa = Apparence::GetRandom(Rng().Value() > 0.5f);
    Apparence maman = Apparence::GetRandom(Rng().Value() > 0.5f);
    // Overrides the drawn sexes so that every pair has one of each, before the kitten is made from
    // them.
    papa.male = true;
    maman.male = false;
    const Apparence kitten(papa, maman, false);
    engine::Log::Info("Garden: " + papa.ToString() + " and " + maman.ToString() +
                      " have a kitten: " + kitten.ToString());
    Spawn(papa, place());
    Spawn(maman, place());
    Spawn(kitten, place());
  }
  for (int s = 0; s < strays; ++s) {
    Apparence stray = Apparence::GetRandom(s % 2 == 0);
    // Draws again until the stray has a shape with an alpha of at least 0.4. After 100 tries the
    // last draw is taken as it is, so the loop cannot hang.
    for (int tries = 0; tries < 100 && (stray.shape == CAT_SHAPE::NONE || stray.shapeAlpha < 0.4f); ++tries)
      stray = Apparence::GetRandom(s % 2 == 0);
    Spawn(stray, place());
  }
  KeepApart(32);
  // A negative or too large index selects no cat.
  if (selectOnStart >= 0 && selectOnStart < static_cast<int>(_cats.size()))
    SelectOnly(_cats[static_cast<std::size_t>(selectOnStart)].get());
}

// Passing null just closes the open selection. The others are let go first, so two cats are not
// left selected together.
void GardenCats::SelectOnly(CatModel* chosen) {
  for (const auto& model : _cats) {
    if (!model || model.get() == chosen || !model->Selected()) continue;
    model->Select(false);
    // Back to its own life once its bar closes.
    if (model->State == CAT_STATE::MENU) model->SetState(CAT_STATE::IDLE, 1.0f);
  }
  if (!chosen || chosen->Selected()) return;
  // A selected cat sits still under its bar, unless it sleeps or is dead.
  if (chosen->State != CAT_STATE::SLEEP && chosen->State != CAT_STATE::DEAD) {
    // Must come before SetState, which replaces TAKING, the state by which a held cat is known.
    if (chosen->State == CAT_STATE::TAKING) chosen->Release();
    chosen->SetState(CAT_STATE::MENU, CatModel::kNoLimit);
  }
  chosen->Select(true);
  // The bar only ever hides buttons: show them all again and let it hide
  // what this cat's state does not allow.
  if (chosen->menuBar)
    if (auto* faces = chosen->menuBar->object().Find<BarFaceSwitch>()) faces->ShowActions();
}

void GardenCats::Wake(CatModel& model) {
  if (model.State != CAT_STATE::SLEEP) return;
  if (model.Selected()) {
    // Still under its bar, the cat waits there without limit instead of going back to its turns.
    model.SetState(CAT_STATE::MENU, CatModel::kNoLimit);
  } else {
    model.SetState(CAT_STATE::IDLE, Rng().Range(1.0f, 3.0f));
    // The turn lasts as long as the idle state, so the cat stays awake for 1 to 3 seconds before
    // its next move is drawn.
    if (Turn* turn = TurnOf(model)) turn->until = model.alarm;
  }
  // Cleared so that the next endless sleep gets a nap time of its own.
  if (Turn* turn = TurnOf(model)) turn->napping = false;
}

// Null for a cat that is not in this garden, so callers test the result. Do not keep the pointer
// across a Spawn, which adds to `_turns`.
GardenCats::Turn* GardenCats::TurnOf(const CatModel& model) {
  for (std::size_t i = 0; i < _cats.size(); ++i)
    if (_cats[i].get() == &model) return &_turns[i];
  return nullptr;
}

// Tests up to 12 points against the other cats. If all are taken, a thirteenth is returned
// untested, and KeepApart has to deal with the crowding.
engine::Vec3 GardenCats::FreePoint(const CatModel& walker) const {
  engine::Vec3 point = RandomPoint();
  for (int tries = 0; tries < 12; ++tries) {
    const bool free = std::none_of(_cats.begin(), _cats.end(), [&](const engine::Ref<CatModel>& other) {
      return other && other.get() != &walker && Flat(other->node().position() - point) < spacing;
    });
    if (free) break;
    point = RandomPoint();
  }
  return point;
}

void GardenCats::Walk(CatModel& model, Turn& turn, float frameTime) {
  engine::SceneNode& self = model.node();
  // Noted before any move, since OnUpdate measures this frame's real progress from here.
  turn.walkedFrom = self.position();
  engine::Vec3 to = model.destination - self.position();
  to.y = 0.0f;
  const float left = glm::length(to);
  if (left < 0.05f) {
    Arrive(model, turn);
    return;
  }
  // Never steps past the destination. The early return above also keeps `left` well away from 0
  // for the division below.
  const float step = std::min(left, walkSpeed * frameTime);
  self.position(self.position() + to / left * step);
}

// The walk ends where the cat stands: its walk plays only while it moves.
void GardenCats::Arrive(CatModel& model, Turn& turn) {
  const float seconds = Rng().Range(1.5f, 3.5f);
  // The state and the turn get the same seconds, so they end together.
  model.SetState(CAT_STATE::IDLE, seconds);
  turn.until = world().time().time() + seconds;
}

// Pushing one pair apart can press a cat against a third, so the passes repeat until one moves
// nothing or `passes` runs out.
void GardenCats::KeepApart(int passes) {
  const auto firm = [](const CatModel& m) {
    return m.Selected() || m.State == CAT_STATE::DEAD || m.State == CAT_STATE::TAKING || m.State == CAT_STATE::MENU;
  };
  for (int pass = 0; pass < passes; ++pass) {
    bool moved = false;
    for (std::size_t i = 0; i < _cats.size(); ++i)
      for (std::size_t j = i + 1; j < _cats.size(); ++j) {
        CatModel* a = _cats[i].get();
        CatModel* b = _cats[j].get();
        if (!a || !b) continue;
        engine::Vec3 apart = b->node().position() - a->node().position();
        apart.y = 0.0f;
        const float d = glm::length(apart);
        if (d >= spacing) continue;
        // Two cats on one spot part along a fixed direction of their own.
        const float angle = static_cast<float>(i * 7 + j) * 2.39996f;
        const engine::Vec3 away = d > 1e-4f ? apart / d : engine::Vec3(std::cos(angle), 0.0f, std::sin(angle));
        // The one that walks makes way; a resting pair shares the move.
        float shareA = firm(*a) ? 0.0f : 0.5f;
        float shareB = firm(*b) ? 0.0f : 0.5f;
        const bool walkA = a->State == CAT_STATE::WALKING, walkB = b->State == CAT_STATE::WALKING;
        if (shareA > 0.0f && shareB > 0.0f && walkA != walkB) {
          shareA = walkA ? 1.0f : 0.0f;
          shareB = walkB ? 1.0f : 0.0f;
        }
        // Two firm cats stay as they are, however close; this also avoids dividing by 0 below.
        if (shareA + shareB == 0.0f) continue;
        // Scales the shares to sum to 1, so the pair always covers the full gap. With a spacing of
        // 1 and a distance of 0.6 the gap is 0.401: two resting cats move 0.2005 each, but beside
        // a firm cat the other moves all 0.401.
        const float scale = 1.0f / (shareA + shareB);
        // The small extra keeps rounding from leaving the pair just under the spacing and pushed
        // again on the next pass.
        const float gap = spacing - d + 1e-3f;
        // Clamping to the area can undo part of a push at the edge, which a later pass may make up
        // by moving the pair again.
        a->node().position(Inside(a->node().position() - away * (gap * shareA * scale)));
        b->node().position(Inside(b->node().position() + away * (gap * shareB * scale)));
        moved = true;
      }
    if (!moved) break;
  }
}

void GardenCats::NextMove(CatModel& model, Turn& turn) {
  const double now = world().time().time();
  // Draws a length, sets the turn's end by it and returns it for SetState, so that both run
  // equally long.
  auto hold = [&](float lo, float hi) {
    const float seconds = Rng().Range(lo, hi);
    turn.until = now + seconds;
    return seconds;
  };
  switch (DrawMove()) {
    case Move::Walk:
      model.destination = FreePoint(model);
      model.MoveRandom();
      // An upper limit: Walk ends the turn sooner if the cat arrives, and a cat still on its way
      // by then gets a new move.
      turn.until = model.alarm;
      break;
    case Move::Idle: model.SetState(CAT_STATE::IDLE, hold(2.0f, 4.0f)); break;
    case Move::Sit: model.SetState(CAT_STATE::SIT, hold(3.0f, 6.0f)); break;
    case Move::Sleep: model.SetState(CAT_STATE::SLEEP, hold(4.0f, 8.0f)); break;
    case Move::Eat:
      model.ApplyEffect(*_food);
      turn.until = now + 4.0;
      break;
    case Move::Pose:
      // POSE and PUKE fall back to IDLE by themselves; the turn waits for it.
      model.SetState(CAT_STATE::POSE, 2.5f);
      turn.until = now + 3.0;
      break;
    case Move::Puke:
      model.SetState(CAT_STATE::PUKE, 1.5f);
      turn.until = now + 2.0;
      break;
    case Move::Take:
      model.Take();
      model.node().position(model.node().position() + engine::Vec3(0.0f, 0.5f, 0.0f));
      turn.until = now + 1.5;
      // Makes the end of this turn put the cat down instead of drawing a move.
      turn.releasePending = true;
      break;
    case Move::Beauty: model.SetState(CAT_STATE::BEAUTY, hold(2.0f, 4.0f)); break;
    case Move::Game: model.SetState(CAT_STATE::GAME, hold(2.0f, 4.0f)); break;
    case Move::Read: model.SetState(CAT_STATE::READ, hold(2.0f, 4.0f)); break;
    case Move::Buzz: model.SetState(CAT_STATE::BUZZ, hold(2.0f, 4.0f)); break;
    case Move::Ange: model.SetState(CAT_STATE::ANGE, hold(2.0f, 4.0f)); break;
  }
}

void GardenCats::OnUpdate() {
  const double now = world().time().time();
  const float dt = world().time().frameTime();
  // Happens once at most, to the cat spawned last, and not at all when deathAfter is 0 or less.
  if (deathAfter > 0.0f && !_deathDone && now >= deathAfter && !_cats.empty()) {
    _deathDone = true;
    if (CatModel* last = _cats.back().get()) {
      // Let go first, so that the dead cat does not stay selected.
      if (last->Selected()) SelectOnly(nullptr);
      // A held cat is put down first, so its tomb stands on the lawn.
      if (last->State == CAT_STATE::TAKING) {
        last->Release();
        _turns.back().releasePending = false;
      }
      last->Kill(false);
    }
  }
  for (std::size_t i = 0; i < _cats.size(); ++i) {
    CatModel* model = _cats[i].get();
    if (!model) continue;
    const CAT_STATE state = model->State;
    // A selected cat does what its bar tells it, and stays under its bar.
    if (state == CAT_STATE::DEAD || state == CAT_STATE::MENU || model->Selected()) continue;
    Turn& turn = _turns[i];
    if (now >= turn.until) {
      if (turn.releasePending) {
        // If a selection already ended the hold, only the flag is cleared. The turn's end stays in
        // the past, so the next frame draws a move.
        turn.releasePending = false;
        if (state == CAT_STATE::TAKING) {
          model->Release();
          turn.until = model->alarm;
        }
      } else if (state == CAT_STATE::SLEEP && model->alarm > now + 1e6 && !turn.napping) {
        // Sent to sleep from its bar, with no end: it naps a while, then wakes.
        turn.napping = true;
        // The alarm of an endless sleep lies far beyond any timed one of 4 to 8 seconds, which is
        // how the two are told apart. With `napping` set, the next expiry skips this branch and
        // draws a move.
        turn.until = now + Rng().Range(napSeconds.x, napSeconds.y);
      } else {
        turn.napping = false;
        NextMove(*model, turn);
      }
    }
    // Reads the state afresh rather than from `state`, so a walk drawn just now starts in this
    // frame.
    if (model->State == CAT_STATE::WALKING) Walk(*model, turn, dt);
  }
  // Runs after all the walks, so the pushes work on this frame's final places.
  KeepApart(4);
  // A walker that the others held back this frame stops rather than tread.
  for (std::size_t i = 0; i < _cats.size(); ++i) {
    CatModel* model = _cats[i].get();
    if (!model || model->State != CAT_STATE::WALKING || model->Selected()) continue;
    engine::Vec3 moved = model->node().position() - _turns[i].walkedFrom;
    moved.y = 0.0f;
    // Less than half a full step counts as blocked: at speed 1 and a frame of 0.02 seconds,
    // anything under 0.01 stops the cat.
    if (glm::length(moved) < 0.5f * walkSpeed * dt) Arrive(*model, _turns[i]);
  }
}
