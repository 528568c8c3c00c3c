/*
 * Runs a cat from the garden template through its painting, states, death, handling, meals,
 * pairing and selection. Most tests call Place, which loads a small scene, hands the cat an
 * appearance, refreshes the model and clears the log; the test then changes a state, steps the
 * world and looks at the animator, the alarm or the log. The alarm is a moment on the world's
 * clock, not a duration, so it is compared with Now() plus a number of seconds. Tests of a model
 * without a cat or registry load the scene themselves.
 */
#include "game/creatures/CatModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/creatures/Interface.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenFood.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;

// One cat from the Garden's cat template, alone on a lawn.
class CatModelTest : public kittest::KitContentTest {
protected:
  void SetUp() override {
    KitContentTest::SetUp();
    CopyShippedContent();
    // The scene refers to the garden/cat template, and its single cat is the one that FindFirst
    // returns in the tests.
    content.Write("scenes/CatLab.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "rotation": [20, 0, 0],
       "components": [{"type": "Camera"}]},
      {"template": "garden/cat", "name": "Cat", "position": [1, 0, 2]}]})");
  }

  // Loads the scene and hands the cat an appearance, as a garden would.
  CatModel& Place(const Apparence& looks) {
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // reference; EXPECT records the failure instead.
    EXPECT_TRUE(LoadScene("CatLab"));
    model = w.world().FindFirst<CatModel>();
    EXPECT_NE(model, nullptr);
    model->Init(std::make_shared<Cat>(looks, 0.0));
    model->Refresh();
    // The first Refresh has already made the material copies and logged it. Clearing here lets a
    // test count just the messages it causes itself.
    w.log().Clear();
    return *model;
  }

  // The state the animator plays, or fades to.
  bool Plays(std::string_view state) const {
    // During a fade the current state is the one being left, so it counts only when no transition
    // is running; the state being faded to counts at once.
    const auto* animator = model->animator.get();
    return animator && (animator->nextState().IsName(state) ||
                        (!animator->IsInTransition() && animator->currentState().IsName(state)));
  }

  float Now() { return static_cast<float>(w.world().time().time()); }

  CatModel* model = nullptr;
};

Apparence Striped() {
  Apparence a(CAT_COLOR::SPLASH_BLUE);
  a.shape = CAT_SHAPE::ZEBRE;
  a.zone = CAT_ZONE::ZONE03;
  a.shapeAlpha = 0.8f;
  a.baseRatio = 0.7f;
  a.eyesColor = CAT_EYES_COLOR::DARK_GREEN;
  a.truffeColor = CAT_TRUFFE_COLOR::BROWN;
  a.tail = 2;
  a.male = false;
  a.morpho = -0.5f;
  return a;
}

TEST_F(CatModelTest, PaintsItsCoatEyesAndNoseAndShapesItsBody) {
  CatModel& cat = Place(Striped());
  const Interface& kit = *Interface::Instance();
  ASSERT_NE(cat.material, nullptr);
  EXPECT_EQ(cat.material->color(), Cat::GetColor(CAT_COLOR::SPLASH_BLUE));
  // The lists are indexed by pattern and zone: ZEBRE finds its texture at 7 and ZONE03 at 3.
  EXPECT_EQ(cat.material->GetTexture("_TexShape"), kit.shapeTextureList[7]);
  EXPECT_EQ(cat.material->GetTexture("_ZoneShape"), kit.zoneTextureList[3]);
  EXPECT_FLOAT_EQ(cat.material->GetFloat("_ShapeAlpha"), 0.8f);
  EXPECT_FLOAT_EQ(cat.material->GetFloat("_BaseRatio"), 0.7f);
  // The nose colour goes to two places, the coat's detail colour and the nose's own material, and
  // both have to follow a repaint.
  EXPECT_EQ(cat.material->GetColor("_DetailColor"), Cat::GetColor(CAT_TRUFFE_COLOR::BROWN));
  EXPECT_EQ(cat.truffeMaterial->GetColor("_Color"), Cat::GetColor(CAT_TRUFFE_COLOR::BROWN));
  EXPECT_EQ(cat.eyesMaterial->GetColor("_FresnelColor"), Cat::GetColor(CAT_EYES_COLOR::DARK_GREEN));
  // Every body part and tail draws the one coat.
  for (const auto* part : {&cat.skinnedMeshBody, &cat.skinnedMeshHead, &cat.skinnedMeshLegs, &cat.skinnedMeshBalls})
    EXPECT_EQ((*part)->material(), cat.material.get());
  for (const auto& tail : cat.skinnedMeshTails) EXPECT_EQ(tail->material(), cat.material.get());

  // A morph of -0.5: the second shape of each set at 50, the first at 0.
  EXPECT_FLOAT_EQ(cat.skinnedMeshBody->GetBlendShapeWeight(0), 0.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshBody->GetBlendShapeWeight(1), 50.0f);
  // The head keeps its pair of morph shapes at 4 and 5, the body and legs at 0 and 1. The weight
  // is the size of the morph times 100, and its sign picks the shape of the pair.
  EXPECT_FLOAT_EQ(cat.skinnedMeshHead->GetBlendShapeWeight(4), 0.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshHead->GetBlendShapeWeight(5), 50.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshLegs->GetBlendShapeWeight(0), 0.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshLegs->GetBlendShapeWeight(1), 50.0f);
  ASSERT_EQ(cat.Tails.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cat.Tails[static_cast<std::size_t>(i)]->active(), i == 2) << "tail " << i;
  EXPECT_FALSE(cat.Testiboules->active());

  // Repainted as a plain fat male: no pattern, the first shapes, its part shown.
  Apparence plain(CAT_COLOR::TANGY_RED);
  plain.morpho = 0.75f;
  plain.tail = 0;
  cat.Cat->Apparence = plain;
  cat.Refresh();
  EXPECT_EQ(w.log().Count(LogLevel::Info, "CatModel.Refresh()"), 1u);
  // Place's own Refresh made the copies before the log was cleared, so a message now would mean
  // that the coat had been made a second time.
  EXPECT_EQ(w.log().Count(LogLevel::Info, "NULL Mat"), 0u) << "the coat is made once";
  EXPECT_EQ(cat.material->GetTexture("_TexShape"), nullptr);
  EXPECT_FLOAT_EQ(cat.material->GetFloat("_ShapeAlpha"), 0.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshBody->GetBlendShapeWeight(0), 75.0f);
  EXPECT_FLOAT_EQ(cat.skinnedMeshHead->GetBlendShapeWeight(4), 75.0f);
  // The shape used before must go back from 50 to 0, or the old morph would stay mixed into the
  // new one.
  EXPECT_FLOAT_EQ(cat.skinnedMeshHead->GetBlendShapeWeight(5), 0.0f);
  EXPECT_TRUE(cat.Tails[0]->active());
  EXPECT_TRUE(cat.Testiboules->active());
  for (const auto& record : w.log().records()) EXPECT_NE(record.level, LogLevel::Error) << record.message;
}

TEST_F(CatModelTest, APatternedCatWithoutTheRegistryIsPaintedPlainWithOneError) {
  // The record has to go before the scene loads, so that no Interface instance exists when the cat
  // is painted. Place is not used because its Refresh would paint the cat before the log is
  // cleared.
  std::filesystem::remove(content.path() / "records" / "Interface.json");
  ASSERT_TRUE(LoadScene("CatLab"));
  model = w.world().FindFirst<CatModel>();
  model->Init(std::make_shared<Cat>(Striped(), 0.0));
  w.log().Clear();
  model->ApplyMaterials();
  EXPECT_EQ(w.log().Count(LogLevel::Error, "ApplyMaterials: Interface.Instance is null"), 1u);
  std::size_t errors = 0;
  for (const auto& record : w.log().records()) errors += record.level == LogLevel::Error;
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(model->material->color(), Cat::GetColor(CAT_COLOR::SPLASH_BLUE));
  // The look asks for an alpha of 0.8, but without the registry there are no textures to show, so
  // the pattern is turned off while the body colour stays.
  EXPECT_FLOAT_EQ(model->material->GetFloat("_ShapeAlpha"), 0.0f);
  EXPECT_EQ(model->material->GetTexture("_TexShape"), nullptr);
  EXPECT_EQ(model->material->GetTexture("_ZoneShape"), nullptr);
}

TEST_F(CatModelTest, WithoutACatOnlyItsMaterialCopiesAreMade) {
  ASSERT_TRUE(LoadScene("CatLab"));
  model = w.world().FindFirst<CatModel>();
  w.log().Clear();
  // Init was not called, so the model has no cat. Refresh makes its three material copies before
  // it reports that, and they exist afterwards all the same.
  model->Refresh();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "NULL Mat"));
  EXPECT_EQ(w.log().Count(LogLevel::Error, "ApplyMaterials: Cat or Cat.Apparence is null"), 1u);
  EXPECT_NE(model->material, nullptr);
  EXPECT_NE(model->eyesMaterial, nullptr);
  EXPECT_NE(model->truffeMaterial, nullptr);
  EXPECT_FALSE(model->BeginApply(nullptr));
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Cannot eat NULL item"));
}

TEST_F(CatModelTest, StatesKeepTheirTimeOrFallBackWhenItIsUp) {
  struct Case {
    CAT_STATE state;
    const char* animation;    // null: none checked
    CAT_STATE after;          // the state 0.25 s past the alarm
    float nextAlarmFromThen;  // the alarm set by the fallback, from the moment it ran; < 0: none
  };
  const float none = -1.0f;
  // The first five rows outlive their 3 s alarm, which by itself does not move them on. PUKE and
  // POSE fall back to IDLE with a short new alarm, HIDE to IDLE without limit. EAT stays here,
  // while a meal started by ApplyEffect ends after two seconds.
  const Case cases[] = {
      {CAT_STATE::WALKING, "Walk2", CAT_STATE::WALKING, none},
      {CAT_STATE::SLEEP, "SLEEP", CAT_STATE::SLEEP, none},
      {CAT_STATE::EAT, "Cat_Eat", CAT_STATE::EAT, none},
      {CAT_STATE::READ, "READ", CAT_STATE::READ, none},
      {CAT_STATE::MUTATION, "MUTATION", CAT_STATE::MUTATION, none},
      {CAT_STATE::PUKE, "VOMI", CAT_STATE::IDLE, 0.5f},
      {CAT_STATE::POSE, nullptr, CAT_STATE::IDLE, 0.5f},
      {CAT_STATE::HIDE, nullptr, CAT_STATE::IDLE, CatModel::kNoLimit},
  };
  CatModel& cat = Place(Apparence(CAT_COLOR::GOLDEN_PEACH));
  for (const Case& c : cases) {
    SCOPED_TRACE(KitName(c.state));
    // Going through IDLE makes the next call a real change of state; setting the state a cat is
    // already in would just move its alarm.
    cat.SetState(CAT_STATE::IDLE, CatModel::kNoLimit);
    w.StepFrames(2);
    w.log().Clear();
    cat.SetState(c.state, 3.0f);
    EXPECT_TRUE(w.log().Contains(LogLevel::Info, "CatModel.SetState(" + KitName(c.state) + ")"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Info, "UpdateAnimation " + KitName(c.state)));
    EXPECT_NEAR(cat.alarm, Now() + 3.0f, 1e-3f);
    w.StepFrames(1);
    if (c.animation) {
      EXPECT_TRUE(Plays(c.animation));
    }
    if (c.state == CAT_STATE::POSE) {
      EXPECT_TRUE(Plays("POSE_1") || Plays("POSE_2") || Plays("POSE_3"));
    }
    if (c.state == CAT_STATE::HIDE) {
      EXPECT_FALSE(cat.model->active());
      EXPECT_FALSE(cat.selection->active());
      EXPECT_FALSE(cat.menuBar->object().active());
    }
    w.StepSeconds(2.75);
    EXPECT_EQ(cat.State, c.state) << "still before the alarm";
    w.StepSeconds(0.5);
    EXPECT_EQ(cat.State, c.after);
    if (c.nextAlarmFromThen == CatModel::kNoLimit) {
      EXPECT_EQ(cat.alarm, CatModel::kNoLimit);
    } else if (c.nextAlarmFromThen > 0.0f) {
      // The fallback ran about 0.25 s ago and set an alarm 0.5 s ahead, so roughly 0.25 s must be
      // left. The tighter bound is checked after the loop.
      EXPECT_GT(cat.alarm, Now());
    }
    if (c.state == CAT_STATE::HIDE) {
      EXPECT_TRUE(cat.model->active());
    }
  }
  // A pose's fallback lasts 0.5 s, then IDLE keeps no timed rule.
  cat.SetState(CAT_STATE::POSE, 3.0f);
  w.StepSeconds(3.1);
  ASSERT_EQ(cat.State, CAT_STATE::IDLE);
  // Set to 0.5 s when the pose's time ran out, a little before now.
  EXPECT_GT(cat.alarm, Now());
  EXPECT_LE(cat.alarm, Now() + 0.5f);
  w.StepSeconds(2.0);
  EXPECT_EQ(cat.State, CAT_STATE::IDLE);
}

TEST_F(CatModelTest, TheSameStateOnlyMovesTheAlarmAndSittingPicksASitEachTime) {
  CatModel& cat = Place(Apparence(CAT_COLOR::GOLDEN_PEACH));
  cat.SetState(CAT_STATE::SIT, 5.0f);
  w.StepFrames(1);
  EXPECT_TRUE(Plays("Sit") || Plays("Sit2"));
  w.log().Clear();
  cat.SetState(CAT_STATE::SIT, 20.0f);
  EXPECT_NEAR(cat.alarm, Now() + 20.0f, 1e-3f);
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "CatModel.SetState(SIT)"));
  // A restart would also log UpdateAnimation, so a single record shows that the second SIT went no
  // further than the alarm.
  EXPECT_EQ(w.log().records().size(), 1u) << "no animation restarts";
  cat.SetState(CAT_STATE::MENU, 5.0f);
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "UpdateAnimation MENU"));
  w.StepFrames(1);
  EXPECT_TRUE(Plays("Sit") || Plays("Sit2"));
}

TEST_F(CatModelTest, ADeadCatBecomesOneTombAfterTenSeconds) {
  CatModel& cat = Place(Apparence(CAT_COLOR::GREY_MIST));
  cat.Kill(true);
  w.StepFrames(1);
  EXPECT_TRUE(Plays("DEAD"));
  w.StepSeconds(9.8);
  // One frame and 9.8 s are just short of the ten seconds; the next 0.4 s go past them.
  EXPECT_FALSE(cat.tombModel);
  EXPECT_TRUE(cat.model->active());
  w.StepSeconds(0.4);
  ASSERT_TRUE(cat.tombModel);
  EXPECT_EQ(cat.tombModel->parent(), &cat.object());
  const engine::Vec3 local = cat.tombModel->node().localPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_NEAR(local.y, 1.6f, 1e-4f);
  EXPECT_NEAR(local.z, 0.0f, 1e-4f);
  EXPECT_FALSE(cat.model->active());
  const engine::Vec3 euler = engine::ToEulerDegrees(cat.node().rotation());
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
  // Euler angles may come back as 0 to 360, so a turn of -30 can read as 330. Folding it to -180
  // to 180 lets one bound cover both directions.
  const float yaw = euler.y > 180.0f ? euler.y - 360.0f : euler.y;
  EXPECT_LE(std::abs(yaw), 45.0f + 1e-3f);
  EXPECT_EQ(cat.State, CAT_STATE::DEAD);
  // More than two further spans of ten seconds pass, so a rule that ran again would leave a second
  // tomb.
  w.StepSeconds(25.0);
  EXPECT_EQ(cat.object().FindAllInChildren<engine::Animator>(true).size(), 1u);
  int tombs = 0;
  for (engine::SceneNode* child : cat.node().children()) tombs += child->object().name() == "Tomb";
  EXPECT_EQ(tombs, 1);
}

TEST_F(CatModelTest, TakenCatsStayUpAndComeDownWhenReleased) {
  CatModel& cat = Place(Apparence(CAT_COLOR::BLACK));
  cat.Take();
  EXPECT_EQ(cat.alarm, CatModel::kNoLimit);
  cat.node().position({1.0f, 0.8f, 2.0f});
  cat.node().rotation(engine::FromEulerDegrees({30.0f, 40.0f, 10.0f}));
  // The cat is lifted and tilted and its inner model is shifted, so the checks after Release can
  // see each of these being undone.
  cat.model->node().localPosition({0.1f, 0.2f, 0.3f});
  w.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(cat.node().position().y, 0.8f) << "the size update leaves a taken cat's height alone";
  cat.Release();
  EXPECT_EQ(cat.State, CAT_STATE::IDLE);
  EXPECT_GE(cat.alarm, Now() + 5.0f - 1e-3f);
  EXPECT_LE(cat.alarm, Now() + 10.0f + 1e-3f);
  EXPECT_FLOAT_EQ(cat.node().position().y, 0.0f);
  EXPECT_EQ(cat.model->node().localPosition(), engine::Vec3(0.0f));
  EXPECT_EQ(cat.model->node().localRotation(), engine::IdentityRotation());
  // Leaving TAKING stood the cat upright, keeping its heading.
  const engine::Vec3 up = cat.node().up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  // Back on the ground, the once-a-second update keeps it there.
  cat.node().position({1.0f, 0.5f, 2.0f});
  // 1.2 s is longer than the one-second interval, so at least one update must have run.
  w.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(cat.node().position().y, 0.0f);
}

TEST_F(CatModelTest, FoodLeavesTheCatEatingForItsTwoSeconds) {
  CatModel& cat = Place(Apparence(CAT_COLOR::BLACK));
  const GardenFood carrot;
  cat.ApplyEffect(carrot);
  EXPECT_EQ(cat.State, CAT_STATE::EAT);
  w.StepSeconds(1.9);
  EXPECT_EQ(cat.State, CAT_STATE::EAT);
  w.StepSeconds(0.2);
  EXPECT_EQ(cat.State, CAT_STATE::IDLE);
  // IDLE began about 0.1 s ago with two seconds to go, so the alarm is near Now() + 1.9; the
  // tolerance of 0.2 covers that.
  EXPECT_NEAR(cat.alarm, Now() + 2.0f, 0.2f);

  // A state set meanwhile is not cut short by the end of the meal.
  cat.ApplyEffect(carrot);
  // The meal would have ended at two seconds. Its end must find that the cat is no longer eating
  // and leave the new state alone.
  cat.SetState(CAT_STATE::SLEEP, CatModel::kNoLimit);
  w.StepSeconds(2.5);
  EXPECT_EQ(cat.State, CAT_STATE::SLEEP);

  // Applying another cat starts no meal: the cat goes straight to IDLE with an alarm two seconds
  // ahead.
  Cat other(Apparence(CAT_COLOR::BLACK), 0.0);
  cat.ApplyEffect(other);
  EXPECT_EQ(cat.State, CAT_STATE::IDLE);
  EXPECT_NEAR(cat.alarm, Now() + 2.0f, 1e-3f);
}

TEST_F(CatModelTest, PartnersAreLetGoWhenCourtshipEnds) {
  ASSERT_TRUE(LoadScene("CatLab"));
  CatModel& a = *w.world().FindFirst<CatModel>();
  engine::SceneObject* second =
      engine::Create(*db.FindTemplate("garden/cat"), {3.0f, 0.0f, 2.0f}, engine::IdentityRotation());
  CatModel& b = *second->Find<CatModel>();
  a.partenaire = &b;
  b.partenaire = &a;
  a.SetState(CAT_STATE::SEDUCE, 5.0f);
  a.SetState(CAT_STATE::FUCK, 5.0f);
  EXPECT_EQ(a.partenaire.get(), &b) << "courting into mating keeps the pair";
  // Leaving mating clears the link on the partner's side and sends that cat walking without limit.
  // Leaving courtship for SIT, further down, clears both sides.
  a.SetState(CAT_STATE::IDLE, 5.0f);
  EXPECT_EQ(b.partenaire.get(), nullptr);
  EXPECT_EQ(b.State, CAT_STATE::WALKING);
  EXPECT_EQ(b.alarm, CatModel::kNoLimit);
  EXPECT_EQ(a.partenaire.get(), &b) << "the cat that mated keeps its own link";

  // The first cat still points to the second, so restoring this one link makes the pair mutual
  // again.
  b.partenaire = &a;
  a.SetState(CAT_STATE::SEDUCE, 5.0f);
  a.SetState(CAT_STATE::SIT, 5.0f);
  EXPECT_EQ(a.partenaire.get(), nullptr);
  EXPECT_EQ(b.partenaire.get(), nullptr);

  float distance = 0.0f;
  // Null together with the largest float is the answer when no cat is found.
  EXPECT_EQ(a.GetNearestCat(distance), nullptr);
  EXPECT_EQ(distance, std::numeric_limits<float>::max());
  a.Destroy(0.5f);
  w.StepSeconds(0.6);
  EXPECT_EQ(w.world().FindAll<CatModel>().size(), 1u);
}

TEST_F(CatModelTest, SelectingOpensTheActionBarOnItsActionsFace) {
  CatModel& cat = Place(Apparence(CAT_COLOR::BLACK));
  EXPECT_FALSE(cat.Selected());
  cat.Select(true);
  EXPECT_TRUE(cat.Selected());
  ASSERT_TRUE(cat.menuBar);
  EXPECT_TRUE(cat.menuBar->object().active());
  // The bar points back to the cat that opened it. Deselecting switches the bar's object off but
  // keeps the link to it, which is why it can still be checked at the end.
  EXPECT_EQ(cat.menuBar->rabbitModel.get(), &cat);
  EXPECT_EQ(cat.menuBar->State(), MenuBar::STATE::ACTIONS);
  cat.Select(false);
  EXPECT_FALSE(cat.Selected());
  EXPECT_FALSE(cat.menuBar->object().active());
}

}  // namespace
