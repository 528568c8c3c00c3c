#pragma once
// The component on a cat's 3D object. It shows one Cat on a rigged, skinned
// body: paints the coat, nose and eye materials from the cat's appearance,
// sets the body-morph blend shapes, shows the cat's tail and its male part,
// runs the cat's behaviour state with an alarm per state, plays the state's
// animation by name, keeps the model on the ground, turns a dead cat into a
// tomb, and opens the cat's action bar when it is selected.
//
// Two clocks: state alarms run on scaled game time, the once-a-second size
// update on real time.

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/creatures/Cat.h"
#include "game/creatures/CatEnums.h"

namespace engine {
class Animator;
class Material;
class SkinnedMeshRenderer;
class Template;
class Texture;
}  // namespace engine

class MenuBar;

class CatModel : public engine::Component {
public:
  static constexpr bool debug = false;
  // Not used here: the model's scale is always 1.
  static constexpr float CAT_SIZE = 0.8f;
  // The delay of a state entered with no time limit: its alarm never comes.
  static constexpr float kNoLimit = std::numeric_limits<float>::max();

  std::shared_ptr<::Cat> Cat;
  const engine::Texture* texture = nullptr;
  engine::Ref<engine::Animator> animator;
  const engine::Template* tombPrefab = nullptr;
  engine::Ref<engine::SceneObject> tombModel;
  // Where MoveRandom faces.
  engine::Vec3 destination{0.0f};
  float alarmShit = -1.0f;
  float shitDelay = 0.2f;
  double previousAge = -1.0;
  float takenRotate = 0.0f;
  // Real time of the next size update.
  float alarmSec = -1.0f;
  bool inField = true;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshBody;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshHead;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshLegs;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshBalls;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshTails;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshEyes;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshTruffe;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshSurcils;
  // One object per tail variant; only the cat's `tail` is shown.
  std::vector<engine::Ref<engine::SceneObject>> Tails;
  // The male body part.
  engine::Ref<engine::SceneObject> Testiboules;
  // Game time at which the current state's time is up.
  float alarm = -1.0f;
  engine::Ref<engine::SceneObject> selection;
  engine::Ref<MenuBar> menuBar;
  engine::Ref<CatModel> partenaire;
  // The visible model, a child of the cat's object.
  engine::Ref<engine::SceneObject> model;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Material> eyesMaterial;
  std::shared_ptr<engine::Material> truffeMaterial;
  CAT_STATE State = CAT_STATE::IDLE;
  // The last state whose animation was started.
  CAT_STATE previousState = CAT_STATE::INVALID;

  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("animator", animator);
    v("tombPrefab", tombPrefab);
    v("destination", destination);
    v("alarmShit", alarmShit);
    v("shitDelay", shitDelay);
    v("inField", inField);
    v("skinnedMeshBody", skinnedMeshBody);
    v("skinnedMeshHead", skinnedMeshHead);
    v("skinnedMeshLegs", skinnedMeshLegs);
    v("skinnedMeshBalls", skinnedMeshBalls);
    v("skinnedMeshTails", skinnedMeshTails);
    v("skinnedMeshEyes", skinnedMeshEyes);
    v("skinnedMeshTruffe", skinnedMeshTruffe);
    v("skinnedMeshSurcils", skinnedMeshSurcils);
    v("Tails", Tails);
    v("Testiboules", Testiboules);
    v("selection", selection);
    v("menuBar", menuBar);
    v("model", model);
  }
  template <class V>
  void Methods(V& v) {
    v("Refresh", &CatModel::Refresh);
    v("Apply", &CatModel::Apply);
    v("MoveRandom", &CatModel::MoveRandom);
    v("Kill", &CatModel::Kill);
    v("BecameTomb", &CatModel::BecameTomb);
    v("Take", &CatModel::Take);
    v("Release", &CatModel::Release);
    v("Select", &CatModel::Select);
    v("Destroy", &CatModel::Destroy);
    v("ForeTPose", &CatModel::ForeTPose);
  }

  // Takes the cat; finds the animation controller on `model` when none is set.
  void Init(std::shared_ptr<::Cat> rabbit);
  // Logs "CatModel.Refresh()", then paints and sets the blend shapes.
  void Refresh();
  void Apply();
  void ApplyMaterials();
  void ApplyBlendshapes();
  // Logs "CatModel.SetState(STATE)", moves the alarm to now + delay, and on a
  // change leaves the old state and starts the new state's animation.
  void SetState(CAT_STATE value, float delay);
  void UpdateAnimation(CAT_STATE state);
  void BlendToPose(std::string_view state, float passes);
  // Scale 1; a cat that is neither taken nor in the menu stands at height 0.
  void UpdateSize();
  void Update1Sec();
  // Faces `destination`, then walks for 3 to 10 s.
  void MoveRandom();
  void Kill(bool withBlood);
  void BecameTomb();
  void Take();
  void Release();
  // Shows or hides the selection marker and the action bar; selecting hands
  // this cat to the bar on its actions face.
  void Select(bool select);
  bool Selected() const;
  // Lets the partner go, then destroys the cat's object after `delay`.
  void Destroy(float delay);
  bool BeginApply(const Item* item);
  bool CanApply(const Item* item) const { return (void)item, false; }
  // Food leaves the cat in EAT for 2 s, then IDLE for 2 s; anything else
  // sets IDLE for 2 s at once.
  void ApplyEffect(const Item& item);
  bool CheckFuck() const { return false; }
  CatModel* GetNearestCat(float& distance) const;
  bool IsObjective(bool remove) const { return (void)remove, false; }
  bool CheckItem() const { return true; }
  // Bakes the current pose of every skinned mesh below and keeps none.
  void ForeTPose();

  void OnUpdate() override;

private:
  float Now() const;
  void ShowModel(bool shown);
  void LetPartnerGo();

  // Counts meals, so a meal's end only returns the cat to IDLE if no later
  // state replaced it meanwhile.
  int _meal = 0;
  // Set once the cat has turned into its tomb (or tried to, without a template).
  bool _entombed = false;
};
