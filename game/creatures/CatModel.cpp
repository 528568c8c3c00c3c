/*
 * Drives the body of one cat. Looks and behaviour are separate paths: Refresh and Apply copy the
 * appearance of the cat given to Init into materials and blend shapes, while SetState moves the
 * behaviour from one state to the next. SetState sets the alarm, undoes what the old state had set
 * up and starts the new animation. OnUpdate watches that alarm and ends the states that have a
 * timed exit. Partners point at each other, so both links are cut when a pair breaks up.
 */
#include "game/creatures/CatModel.h"

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/creatures/Interface.h"
#include "game/creatures/MenuBar.h"

namespace {

struct StateAnimation {
  CAT_STATE state;
  const char* name;
  // A multiple of the length of the state being left, not a time: 0.2 while a state of length 1.5
  // plays gives a fade of 0.3.
  float duration;
};

// The animation of each state that plays a single one.
constexpr StateAnimation kAnimations[] = {
    {CAT_STATE::IDLE, "Idle", 0.2f},         {CAT_STATE::WALKING, "Walk2", 0.2f},
    {CAT_STATE::SEDUCE, "SEDUCTION", 0.2f},  {CAT_STATE::FUCK, "Cat_Hug_1", 0.2f},
    {CAT_STATE::EAT, "Cat_Eat", 0.2f},       {CAT_STATE::TAKING, "grab", 0.2f},
    {CAT_STATE::SLEEP, "SLEEP", 0.5f},       {CAT_STATE::SHIT, "SHIT", 0.2f},
    {CAT_STATE::PUKE, "VOMI", 0.2f},         {CAT_STATE::FORCE, "FORCE", 0.2f},
    {CAT_STATE::SHOT, "SHOTTARGET", 0.2f},   {CAT_STATE::BUZZ, "BUZZIDLE", 0.2f},
    {CAT_STATE::BEAUTY, "BEAUTY", 0.2f},     {CAT_STATE::GAME, "GAME", 0.2f},
    {CAT_STATE::READ, "READ", 0.2f},         {CAT_STATE::ANGE, "ANGE", 0.2f},
    {CAT_STATE::MUTATION, "MUTATION", 0.2f}, {CAT_STATE::DEAD, "DEAD", 0.2f},
};

engine::Quat Yaw(float degrees) { return engine::FromEulerDegrees({0.0f, degrees, 0.0f}); }

// The material a renderer draws now, as a new own copy.
std::shared_ptr<engine::Material> CopyOfCurrent(const engine::SkinnedMeshRenderer* renderer) {
  // A missing renderer, or one without a material, yields a default material, so the painting code
  // has something to write to.
  const engine::Material* current = renderer ? renderer->material() : nullptr;
  return current ? std::make_shared<engine::Material>(*current) : std::make_shared<engine::Material>();
}

void Give(const engine::Ref<engine::SkinnedMeshRenderer>& renderer, const std::shared_ptr<engine::Material>& m) {
  if (renderer) renderer->AdoptMaterial(m);
}

void Weight(const engine::Ref<engine::SkinnedMeshRenderer>& renderer, int index, float weight) {
  if (renderer) renderer->SetBlendShapeWeight(index, weight);
}

}  // namespace

float CatModel::Now() const { return static_cast<float>(world().time().time()); }

void CatModel::ShowModel(bool shown) {
  if (model) model->active(shown);
}

void CatModel::Init(std::shared_ptr<::Cat> rabbit) {
  Cat = std::move(rabbit);
  if (!animator && model) animator = model->FindInChildren<engine::Animator>(true);
}

void CatModel::Refresh() {
  engine::Log::Info("CatModel.Refresh()");
  Apply();
}

void CatModel::Apply() {
  ApplyMaterials();
  ApplyBlendshapes();
}

void CatModel::ApplyMaterials() {
  engine::Log::Info("ApplyMaterials()");
  // The copies are made on the first call only; later calls repaint them. Body, head, legs and
  // tails share one material, so a single change recolours the whole coat.
  if (!material) {
    engine::Log::Info("NULL Mat");
    material = CopyOfCurrent(skinnedMeshBody.get());
    for (const auto* part : {&skinnedMeshBody, &skinnedMeshHead, &skinnedMeshLegs, &skinnedMeshBalls})
      Give(*part, material);
    for (const auto& tail : skinnedMeshTails) Give(tail, material);
  }
  if (!truffeMaterial) {
    truffeMaterial = CopyOfCurrent(skinnedMeshTruffe.get());
    Give(skinnedMeshTruffe, truffeMaterial);
  }
  if (!eyesMaterial) {
    eyesMaterial = CopyOfCurrent(skinnedMeshEyes.get());
    Give(skinnedMeshEyes, eyesMaterial);
  }
  // This test comes after the copies are made, so the renderers have their own materials even
  // before a cat is given.
  if (!Cat) {
    engine::Log::Error("ApplyMaterials: Cat or Cat.Apparence is null");
    return;
  }
  const Apparence& looks = Cat->Apparence;
  material->color(Cat::GetColor(looks.color));
  material->SetFloat("_BaseRatio", looks.baseRatio);

  const Interface* registry = Interface::Instance();
  const engine::Texture* zoneTexture = nullptr;
  if (!registry) {
    engine::Log::Error("ApplyMaterials: Interface.Instance is null");
  } else {
    zoneTexture = registry->GetZoneTexture(looks.zone);
    if (!zoneTexture) engine::Log::Warning("ApplyMaterials: zone texture is null for zone " + KitName(looks.zone));
  }
  // Written on every pass, null included, so the zone of an earlier appearance is replaced.
  material->SetTexture("_ZoneShape", zoneTexture);
  // The coat's detail takes the nose colour, the same value that paints the nose below.
  material->SetColor("_DetailColor", Cat::GetColor(looks.truffeColor));

  // Without the registry there is no pattern texture to paint, so the coat
  // is painted plain (the missing registry was reported above).
  const bool patterned = looks.shape != CAT_SHAPE::NONE && looks.shape != CAT_SHAPE::INVALID;
  if (patterned && registry) {
    material->SetFloat("_ShapeAlpha", looks.shapeAlpha);
    material->SetTexture("_TexShape", registry->GetShapeTexture(looks.shape));
  } else {
    // The material is reused between calls, so a plain coat must clear the pattern a previous
    // appearance left.
    material->SetFloat("_ShapeAlpha", 0.0f);
    material->SetTexture("_TexShape", nullptr);
  }
  truffeMaterial->SetColor("_Color", Cat::GetColor(looks.truffeColor));
  eyesMaterial->SetColor("_FresnelColor", Cat::GetColor(looks.eyesColor));
}

void CatModel::ApplyBlendshapes() {
  if (!Cat) return;
  const Apparence& looks = Cat->Apparence;
  const float m = looks.morpho;
  // One signed number drives two opposite shapes: 0.5 gives the first 50 and the second 0, -0.3
  // gives 0 and 30. The unused side is written as 0 because weights persist between calls. On the
  // head the pair sits at 4 and 5.
  if (m > 0.0f) {
    Weight(skinnedMeshBody, 0, 100.0f * m);
    Weight(skinnedMeshBody, 1, 0.0f);
    Weight(skinnedMeshHead, 4, 100.0f * m);
    Weight(skinnedMeshHead, 5, 0.0f);
    Weight(skinnedMeshLegs, 0, 100.0f * m);
    Weight(skinnedMeshLegs, 1, 0.0f);
  } else {
    Weight(skinnedMeshBody, 0, 0.0f);
    Weight(skinnedMeshBody, 1, -100.0f * m);
    Weight(skinnedMeshHead, 4, 0.0f);
    Weight(skinnedMeshHead, 5, -100.0f * m);
    Weight(skinnedMeshLegs, 0, 0.0f);
    Weight(skinnedMeshLegs, 1, -100.0f * m);
  }
  // A tail number outside the list matches no index and hides them all.
  for (std::size_t i = 0; i < Tails.size(); ++i)
    if (Tails[i]) Tails[i]->active(static_cast<int>(i) == looks.tail);
  if (Testiboules) Testiboules->active(looks.male);
}

void CatModel::LetPartnerGo() {
  if (!partenaire) return;
  // The partner's link is cut before its state changes. Otherwise, if it is in FUCK too, leaving
  // that state would call this method on its side and set this cat walking as well.
  partenaire->partenaire.reset();
  partenaire->SetState(CAT_STATE::WALKING, kNoLimit);
}

void CatModel::SetState(CAT_STATE value, float delay) {
  engine::Log::Info("CatModel.SetState(" + KitName(value) + ")");
  // The alarm moves even when the state stays the same, so repeating a state extends it. With
  // kNoLimit the sum rounds back to the largest float, which game time does not pass.
  alarm = Now() + delay;
  if (value == State) return;
  switch (State) {
    case CAT_STATE::SEDUCE:
      // Going on to FUCK keeps the pair together; any other way out of SEDUCE unlinks both cats
      // but leaves the partner's state alone.
      if (value != CAT_STATE::FUCK && partenaire) {
        partenaire->partenaire.reset();
        partenaire.reset();
      }
      break;
    case CAT_STATE::FUCK: LetPartnerGo(); break;
    case CAT_STATE::TAKING: {
      // Upright, keeping only the turn about the vertical axis.
      const engine::Vec3 forward = node().forward();
      const engine::Vec3 level(forward.x, 0.0f, forward.z);
      // A cat facing straight up or down has no level direction, and normalizing a zero vector
      // would divide by zero, so it gets the identity rotation.
      node().rotation(glm::dot(level, level) > 0.0f ? engine::LookRotation(glm::normalize(level))
                                                    : engine::IdentityRotation());
      takenRotate = 0.0f;
      break;
    }
    // The model must be visible again before UpdateAnimation runs, since that skips an animator
    // that is inactive in the tree.
    case CAT_STATE::HIDE: ShowModel(true); break;
    default: break;
  }
  State = value;
  UpdateAnimation(value);
}

// The fade lasts `passes` of the state playing now.
void CatModel::BlendToPose(std::string_view state, float passes) {
  // Needs an animator; UpdateAnimation tests for one before it calls this.
  animator->BlendTo(state, passes * animator->currentState().length);
}

void CatModel::UpdateAnimation(CAT_STATE state) {
  // A skipped call leaves previousState alone, so the state does not count as animated.
  if (!animator || state == previousState || !animator->object().activeInTree()) return;
  previousState = state;
  engine::Log::Info("UpdateAnimation " + KitName(state));
  if (static_cast<int>(state) > static_cast<int>(CAT_STATE::HIDE)) return;
  auto& rng = engine::CurrentRandom();
  switch (state) {
    case CAT_STATE::SIT:
    case CAT_STATE::MENU: BlendToPose(rng.Value() > 0.5f ? "Sit" : "Sit2", 0.2f); return;
    case CAT_STATE::POSE: {
      static constexpr const char* kPoses[] = {"POSE_1", "POSE_2", "POSE_3"};
      // The draw must stay within 0 to 2, the indices of the three poses.
      BlendToPose(kPoses[rng.Range(0, 3)], 0.5f);
      return;
    }
    case CAT_STATE::HIDE:
      ShowModel(false);
      if (selection) selection->active(false);
      if (menuBar) menuBar->object().active(false);
      return;
    default:
      for (const StateAnimation& a : kAnimations)
        if (a.state == state) BlendToPose(a.name, a.duration);
      return;
  }
}

void CatModel::UpdateSize() {
  node().localScale(engine::Vec3(1.0f));
  if (!Cat) return;
  // A taken cat or one in the menu may be held off the ground, so its height is left alone.
  if (State != CAT_STATE::TAKING && State != CAT_STATE::MENU) {
    engine::Vec3 p = node().localPosition();
    p.y = 0.0f;
    node().localPosition(p);
  }
  previousAge = Cat->Age();
}

void CatModel::Update1Sec() {
  if (State != CAT_STATE::DEAD) UpdateSize();
}

void CatModel::MoveRandom() {
  const engine::Vec3 to = destination - node().position();
  // At the destination itself there is no direction to look in, so the cat keeps its facing.
  if (glm::dot(to, to) > 0.0f) node().LookAt(destination, engine::Vec3(0.0f, 1.0f, 0.0f));
  SetState(CAT_STATE::WALKING, engine::CurrentRandom().Range(3.0f, 10.0f));
}

void CatModel::Kill(bool withBlood) {
  (void)withBlood;
  // When these 10 s of game time are up, OnUpdate calls BecameTomb.
  SetState(CAT_STATE::DEAD, 10.0f);
}

void CatModel::BecameTomb() {
  SetState(CAT_STATE::DEAD, 10.0f);
  // Set before the template is checked, so a cat without one is not entombed again, with the error
  // logged again, when the alarm next runs out.
  _entombed = true;
  if (tombPrefab) {
    // The tomb hangs under the cat's object and not under the model, so it turns with the random
    // yaw below and stays visible when the model is hidden.
    tombModel = engine::Create(*tombPrefab, node().position(), node().rotation(), &object());
    if (tombModel) tombModel->node().localPosition({0.0f, 1.6f, 0.0f});
  } else {
    engine::Log::Error("CatModel on \"" + object().name() + "\" has no tombPrefab: the dead cat gets no tomb");
  }
  node().rotation(Yaw(engine::CurrentRandom().Range(-45.0f, 45.0f)));
  ShowModel(false);
}

void CatModel::Take() { SetState(CAT_STATE::TAKING, kNoLimit); }

void CatModel::Release() {
  takenRotate = 0.0f;
  // Leaving TAKING here levels the cat, and UpdateSize below then no longer sees a taken cat.
  SetState(CAT_STATE::IDLE, engine::CurrentRandom().Range(5.0f, 10.0f));
  engine::Vec3 p = node().localPosition();
  p.y = 0.0f;
  node().localPosition(p);
  if (model) {
    model->node().localRotation(engine::IdentityRotation());
    model->node().localPosition(engine::Vec3(0.0f));
  }
  UpdateSize();
}

void CatModel::Select(bool select) {
  if (selection) selection->active(select);
  if (!menuBar) return;
  menuBar->object().active(select);
  if (select) {
    // The bar's Refresh reads both the cat and the face, so they are set before it is called.
    menuBar->rabbitModel = this;
    menuBar->State(MenuBar::STATE::ACTIONS);
    menuBar->Refresh();
  }
}

bool CatModel::Selected() const { return selection && selection->active(); }

void CatModel::Destroy(float delay) {
  // The partner is sent walking and both links are cut at once, so neither cat refers to the other
  // during the delay.
  LetPartnerGo();
  partenaire.reset();
  world().Destroy(object(), delay);
}

bool CatModel::BeginApply(const Item* item) {
  if (!item) engine::Log::Error("Cannot eat NULL item");
  return false;
}

void CatModel::ApplyEffect(const Item& item) {
  if (!item.IsEat()) {
    SetState(CAT_STATE::IDLE, 2.0f);
    return;
  }
  SetState(CAT_STATE::EAT, 2.0f);
  const int meal = ++_meal;
  // OnUpdate has no exit for EAT, so this call ends the meal. Fed at 0 s and again at 1 s, the cat
  // ignores the first call at 2 s, because the meal number is now 2, and turns IDLE at 3 s.
  Invoke(
      [this, meal] {
        if (State == CAT_STATE::EAT && meal == _meal) SetState(CAT_STATE::IDLE, 2.0f);
      },
      2.0f);
}

CatModel* CatModel::GetNearestCat(float& distance) const {
  // No search is made: the result is null, with the largest distance, so a caller looking for
  // something nearer finds nothing.
  distance = std::numeric_limits<float>::max();
  return nullptr;
}

void CatModel::ForeTPose() {
  for (auto* renderer : object().FindAllInChildren<engine::SkinnedMeshRenderer>(true)) {
    engine::Mesh baked;
    renderer->BakeMesh(baked);
  }
}

void CatModel::OnUpdate() {
  // In the menu both the size update and the state alarm stand still.
  if (State == CAT_STATE::MENU) return;
  const auto real = static_cast<float>(world().time().realTime());
  if (inField && alarmSec < real) {
    Update1Sec();
    // Counted from now and not from the previous alarm, so a long frame causes one update and no
    // catching up.
    alarmSec = real + 1.0f;
  }
  // Past this point the time is up, but only the states listed below react; an expired IDLE or
  // WALKING simply goes on.
  if (alarm >= Now()) return;
  switch (State) {
    case CAT_STATE::PUKE:
    case CAT_STATE::POSE: SetState(CAT_STATE::IDLE, 0.5f); break;
    case CAT_STATE::DEAD:
      if (!tombModel && !_entombed) BecameTomb();
      break;
    case CAT_STATE::HIDE:
      // Hiding switches off only the model, a child object, so this update keeps running and can
      // bring the cat back.
      ShowModel(true);
      SetState(CAT_STATE::IDLE, kNoLimit);
      break;
    default: break;
  }
}
