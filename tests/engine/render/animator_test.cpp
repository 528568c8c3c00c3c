/*
 * Checks an animation state machine that is described in JSON and poses a small tree of scene
 * nodes. One shared controller text is parsed by the fixture and attached to an enemy with a body
 * and a head. Tests set parameters or request states, step the world in frames of 0.125 s, then
 * read back the state, the node transforms and the log. As transitions fire during a step, a
 * parameter set by a test shows its effect only after stepping. The last part feeds the parser
 * faulty texts and compares its error messages in full or by their start.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// The graph runs Idle to Walk and back on "move", Walk to Jump on "Hop", Jump to Rest at its end,
// and Rest to Idle once "lives" is below 1, which its default of 3 prevents. Any state can go to
// Dead. Expected numbers below come from these keys: Walk moves Body by 2 in x and turns Head by
// 90 degrees in 1 s, Jump lifts Body by 4 in 1 s, and Die shrinks the object's own scale to 0 in
// 0.5 s.
constexpr const char* kEnemyController = R"({
  "parameters": [
    {"name": "Dead", "type": "trigger"},
    {"name": "Hop", "type": "trigger"},
    {"name": "move", "type": "bool"},
    {"name": "JumpSpeedMultiplier", "type": "float", "default": 1},
    {"name": "lives", "type": "int", "default": 3}
  ],
  "clips": [
    {"name": "Idle", "curves": [
      {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]},
    {"name": "Walk", "curves": [
      {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]},
      {"path": "Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]},
    {"name": "Die", "length": 0.5, "loop": false, "curves": [
      {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [0, 0, 0]}]}]},
    {"name": "Jump", "loop": false, "curves": [
      {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Walk", "clip": "Walk"},
    {"name": "Dead", "clip": "Die"},
    {"name": "Jump", "clip": "Jump", "speedParameter": "JumpSpeedMultiplier"},
    {"name": "Rest"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"anyState": true, "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}], "duration": 0,
     "canTransitionToSelf": false},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "move", "mode": "if"}], "duration": 0},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "move", "mode": "ifNot"}], "duration": 0.5},
    {"from": "Walk", "to": "Jump", "conditions": [{"parameter": "Hop", "mode": "if"}], "duration": 0},
    {"from": "Jump", "to": "Rest", "hasExitTime": true, "exitTime": 1, "duration": 0},
    {"from": "Rest", "to": "Idle", "conditions": [{"parameter": "lives", "mode": "less", "threshold": 1}], "duration": 0}
  ]
})";

// Records a failure but does not stop: the fixture's constructor needs a value, so a text that
// does not parse yields an empty controller.
AnimatorController ParseOrDie(const char* text) {
  std::string error;
  auto controller = AnimatorController::Parse(text, "enemy.json", error);
  EXPECT_TRUE(controller) << error;
  return controller ? *controller : AnimatorController{};
}

// An enemy with a body and a head; 0.125 s steps keep every time exact.
class AnimatorTest : public ::testing::Test {
protected:
  // The world comes first because the objects are created in it. Body hangs under Enemy and Head
  // under Body, matching the clip paths "Body" and "Body/Head", which are relative to the object
  // carrying the Animator.
  AnimatorTest()
      : w(1, 0.125),
        controller(ParseOrDie(kEnemyController)),
        enemy(w.Create("Enemy")),
        body(w.Create("Body", &enemy)),
        head(w.Create("Head", &body)),
        animator(enemy.Attach<Animator>()) {
    animator.runtimeAnimatorController(&controller);
  }

  // Tries the five state names of the shared controller in turn and gives "?" when none fits.
  // During a fade it still names the state being left.
  std::string State() const {
    for (const char* name : {"Idle", "Walk", "Dead", "Jump", "Rest"})
      if (animator.currentState(0).IsName(name)) return name;
    return "?";
  }
  float BodyX() const { return body.node().localPosition().x; }

  testing::HeadlessWorld w;
  AnimatorController controller;
  SceneObject& enemy;
  SceneObject& body;
  SceneObject& head;
  Animator& animator;
};

TEST(AnimatorHash, IsThe32BitFnv1aOfTheName) {
  // Compiles only if both functions can run at compile time and agree.
  static_assert(Animator::StringToHash("Dead") == AnimatorNameHash("Dead"));
  // With no characters the hash is the FNV offset basis 2166136261; less 2^32, that is the
  // negative number expected for a signed int.
  EXPECT_EQ(Animator::StringToHash(""), -2128831035);        // 0x811c9dc5
  EXPECT_EQ(Animator::StringToHash("a"), -468965076);        // 0xe40c292c
  EXPECT_EQ(Animator::StringToHash("foobar"), -1080231576);  // 0xbf9cf968
  EXPECT_NE(Animator::StringToHash("Dead"), Animator::StringToHash("dead"));
}

// Takes no step first, so the state and the defaults must be in place as soon as the controller is
// given. A bool without a default starts as false.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator.GetBool("move"));
  EXPECT_FLOAT_EQ(animator.GetFloat("JumpSpeedMultiplier"), 1.0f);
  EXPECT_EQ(animator.GetInteger("lives"), 3);
  EXPECT_TRUE(animator.HasParameter("Hop"));
  EXPECT_FALSE(animator.HasParameter("hop"));
}

TEST_F(AnimatorTest, ABoolDrivesTransitionsAndClipsPoseTheirNodesByPath) {
  animator.Set("move", true);
  // The frame in which a transition fires does not advance the new state, so Walk is counted from
  // the next frame on.
  w.StepFrames(1);  // the transition fires; Walk starts at 0
  EXPECT_EQ(State(), "Walk");
  EXPECT_FLOAT_EQ(BodyX(), 0.0f);
  w.StepFrames(3);  // 0.375 s into Walk
  // 0.375 s of a clip that moves 2 per second gives 0.75, and 0.375 of 90 degrees gives 33.75.
  EXPECT_FLOAT_EQ(BodyX(), 0.75f);
  EXPECT_NEAR(head.node().localEulerAngles().y, 33.75f, 1e-3f);
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 0.375f);

  w.StepFrames(6);  // 1.125 s: the looping clip wrapped
  // Nine frames make 1.125 s. The pose uses the wrapped 0.125 s, so x = 0.25, whereas the
  // normalized time goes on counting past 1.
  EXPECT_FLOAT_EQ(BodyX(), 0.25f);
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 1.125f);
}

TEST_F(AnimatorTest, ValuesNoPlayingClipKeysAreLeftToCode) {
  animator.Set("move", true);
  // Lets Walk pose the nodes before code changes them, so that the following frames could
  // overwrite the changes.
  w.StepFrames(2);
  body.node().localScale({3, 3, 3});
  enemy.node().position({5, 0, 7});
  w.StepFrames(2);
  // Walk keys Body's position and Head's rotation only. Body's scale and the enemy's own position
  // must stay as the code set them.
  EXPECT_EQ(body.node().localScale(), Vec3(3.0f));
  EXPECT_EQ(enemy.node().position(), Vec3(5, 0, 7));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesIt) {
  animator.Fire("Hop");  // only Walk leaves on Hop
  w.StepFrames(3);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator.IsTriggerSet("Hop"));
  animator.Set("move", true);
  // One transition per frame: this step goes from Idle to Walk on the bool and leaves the trigger
  // alone, and the next step uses it up on the way to Jump.
  w.StepFrames(1);
  EXPECT_EQ(State(), "Walk");
  EXPECT_TRUE(animator.IsTriggerSet("Hop"));
  w.StepFrames(1);
  EXPECT_EQ(State(), "Jump");
  EXPECT_FALSE(animator.IsTriggerSet("Hop"));

  animator.Fire("Hop");
  // Clears the trigger without a transition having taken it.
  animator.ResetTrigger("Hop");
  EXPECT_FALSE(animator.IsTriggerSet("Hop"));
}

TEST_F(AnimatorTest, AnAnyStateTriggerWinsAndCannotReenterItsOwnState) {
  static const int kDead = Animator::StringToHash("Dead");
  animator.Set("move", true);
  w.StepFrames(2);
  animator.Fire(kDead);
  w.StepFrames(1);
  EXPECT_EQ(State(), "Dead");
  EXPECT_FALSE(animator.IsTriggerSet("Dead"));
  // In the frame of the transition, Die stands at time 0, where its key still holds full scale.
  EXPECT_EQ(enemy.node().localScale(), Vec3(1.0f));
  w.StepFrames(2);  // 0.25 s of 0.5
  // Half of the way from 1 to 0.
  EXPECT_EQ(enemy.node().localScale(), Vec3(0.5f));

  animator.Fire(kDead);  // already dead: nothing takes it
  w.StepFrames(4);
  EXPECT_EQ(State(), "Dead");
  // The transition has canTransitionToSelf set to false, so nothing consumes the trigger while
  // Dead is the current state.
  EXPECT_TRUE(animator.IsTriggerSet("Dead"));
  // A clip that does not loop holds its last pose while time runs on.
  EXPECT_EQ(enemy.node().localScale(), Vec3(0.0f));
  // Six frames after entry are 0.75 s, which is 1.5 times the clip's 0.5 s.
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 1.5f);
  EXPECT_FALSE(animator.currentState().loop);
}

// Frames in which no transition can fire (the common case: a walker that
// is not hit) must not keep one from firing once something lets it: a
// parameter, a jump to another state or the end of a fade.
TEST_F(AnimatorTest, ATransitionThatCouldNotFireForFramesFiresOnceSomethingLetsIt) {
  // The two steps are plain function pointers, which the lambdas in the table convert to because
  // they capture nothing.
  struct Case {
    const char* what;
    void (*prepare)(Animator&);  // before the quiet frames
    void (*change)(Animator&);   // after them
    int frames;                  // until the state below is reached
    const char* state;
  };
  const Case cases[] = {
      {"a trigger", [](Animator&) {}, [](Animator& a) { a.Fire("Dead"); }, 1, "Dead"},
      {"a bool", [](Animator&) {}, [](Animator& a) { a.Set("move", true); }, 1, "Walk"},
      {"a bool set before, then the state that reads it",
       [](Animator& a) {
         a.Set("move", true);
         a.Play("Rest");
       },
       [](Animator& a) { a.Play("Idle"); }, 1, "Walk"},
      {"an int set before, then the state that reads it", [](Animator& a) { a.Set("lives", 0); },
       [](Animator& a) { a.Play("Rest"); }, 1, "Idle"},
      {"a fade into the state that reads it", [](Animator& a) { a.Set("lives", 0); },
       [](Animator& a) { a.BlendTo("Rest", 0.25f); }, 2, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back the default state and parameters, so one case cannot lean on what the last one
    // set.
    animator.Rebind();
    c.prepare(animator);
    w.StepFrames(4);
    // The state is noted after four quiet frames and compared after four more, which proves that
    // nothing fired before the change. It is Rest in the case that plays Rest, and Idle in the
    // others.
    const std::string quiet = State();
    w.StepFrames(4);
    EXPECT_EQ(State(), quiet);
    c.change(animator);
    w.StepFrames(c.frames);
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(AnimatorTest, BlendToBlendsBothStatesByTheFadesProgress) {
  animator.Set("move", true);      // so that Walk, once reached, stays
  animator.BlendTo("Walk", 0.5f);  // half of Idle's 1 s
  // 0.125 s of a 0.5 s fade is the progress of 0.25 expected below. The state being left remains
  // the current one, and the target is reported as the next.
  w.StepFrames(1);
  ASSERT_TRUE(animator.IsInTransition(0));
  EXPECT_FLOAT_EQ(animator.GetAnimatorTransitionInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(animator.GetAnimatorTransitionInfo(0).duration, 0.5f);
  EXPECT_TRUE(animator.nextState(0).IsName("Walk"));
  EXPECT_EQ(State(), "Idle");
  // Idle keys x = 0; Walk is 0.125 s in (x = 0.25); a quarter of the way.
  EXPECT_FLOAT_EQ(BodyX(), 0.0625f);

  w.StepFrames(1);
  // Walk is now 0.25 s in, at x = 0.5, and the fade is halfway: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(BodyX(), 0.25f);
  // Only Walk keys the head: it blends from the rest pose.
  EXPECT_NEAR(head.node().localEulerAngles().y, 11.25f, 1e-3f);

  // The fade ends after its fourth frame. Walk has been running since the fade began, so it stands
  // at 0.5 s with x = 1 and does not start over.
  w.StepFrames(2);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(State(), "Walk");
  EXPECT_FLOAT_EQ(BodyX(), 1.0f);
  // Outside a fade there is no next state, and the hash is 0.
  EXPECT_EQ(animator.nextState(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, AFadeBlendsTheOwnObjectBackToWhatItHadWhenFirstPosed) {
  // The second value shows that Rebind really takes a new rest scale; if the first were kept, the
  // last check would see 1.0 where 1.5 is due.
  for (float rest : {2.0f, 3.0f}) {
    SCOPED_TRACE(rest);
    enemy.node().localScale(Vec3(rest));
    animator.Rebind();  // takes the rest values anew
    animator.Play("Dead");
    w.StepFrames(4);  // Die's 0.5 s: scaled down to nothing, and held there
    EXPECT_EQ(enemy.node().localScale(), Vec3(0.0f));
    // Idle keys no scale: the fade blends to the scale of the first posing.
    animator.BlendTo("Idle", 0.5f);
    w.StepFrames(2);
    // Halfway through the fade the scale lies midway between Dead's 0 and the rest value: 1.0 for
    // a rest of 2, and 1.5 for 3.
    EXPECT_EQ(enemy.node().localScale(), Vec3(rest * 0.5f));
  }
}

TEST_F(AnimatorTest, ATransitionWithADurationFadesOverTheSourceStatesLength) {
  animator.Set("move", true);
  // One frame for the transition and four to advance.
  w.StepFrames(5);  // 0.5 s into Walk: x = 1
  animator.Set("move", false);
  // The fade starts at progress 0 in this frame, while Walk itself advances to 0.625 s.
  w.StepFrames(1);
  ASSERT_TRUE(animator.IsInTransition(0));
  EXPECT_FLOAT_EQ(animator.GetAnimatorTransitionInfo(0).duration, 0.5f);
  w.StepFrames(2);
  // Two frames of 0.125 s make half of the 0.5 s fade. Walk keeps running underneath, which is why
  // it is at 0.875 s.
  EXPECT_FLOAT_EQ(animator.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
  // Walk at 0.875 s (x = 1.75) halfway to Idle's x = 0.
  EXPECT_FLOAT_EQ(BodyX(), 0.875f);
  // Completes the fade; Idle becomes the current state and its key puts x back to 0.
  w.StepFrames(2);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(BodyX(), 0.0f);
}

TEST_F(AnimatorTest, ExitTimeAndASpeedParameter) {
  // Jump names this parameter as its speed, so each frame of 0.125 s counts as 0.25 s of the clip.
  animator.Set("JumpSpeedMultiplier", 2.0f);
  animator.Play("Jump");
  w.StepFrames(3);  // 0.75 of the jump at double speed
  EXPECT_EQ(State(), "Jump");
  // Three quarters of the rise to 4.
  EXPECT_FLOAT_EQ(body.node().localPosition().y, 3.0f);
  EXPECT_FLOAT_EQ(animator.currentState().speed, 2.0f);
  // The fourth frame brings the normalized time to 1, the exit time, and the state is left in that
  // same step although the transition has no condition.
  w.StepFrames(1);
  EXPECT_EQ(State(), "Rest");
  // The mode "less" is strict: 1 is not below the threshold 1, so Rest holds. Only 0 releases it.
  animator.Set("lives", 1);
  w.StepFrames(2);
  EXPECT_EQ(State(), "Rest");
  animator.Set("lives", 0);
  w.StepFrames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, PlayKeepsACurrentStateUnlessGivenATime) {
  animator.Play("Walk");
  w.StepFrames(2);
  // Asking for the state that is already current does not restart it: after three frames in all,
  // the time is 0.375 and not 0.125.
  animator.Play("Walk");
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 0.375f);
  // A given time does move the state: it jumps to 0.5, and the next frame adds 0.125.
  animator.Play("Walk", 0, 0.5f);
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 0.625f);
  animator.Play(Animator::StringToHash("Idle"));
  w.StepFrames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, NothingMovesAtTimeScaleZero) {
  animator.Set("move", true);
  // One frame for the transition and two that advance, so Walk stands at 0.25.
  w.StepFrames(3);
  const float x = BodyX();
  w.world().time().timeScale(0.0f);
  // Frames still run at time scale zero, yet each adds no time, so neither the pose nor the
  // normalized time may change.
  w.StepFrames(10);
  EXPECT_FLOAT_EQ(BodyX(), x);
  EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, RebindRestoresDefaultsAndTheDefaultState) {
  animator.Set("move", true);
  animator.Set("JumpSpeedMultiplier", 3.0f);
  w.StepFrames(2);
  // Works at once; the checks that follow do not step the world.
  animator.Rebind();
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator.GetBool("move"));
  EXPECT_FLOAT_EQ(animator.GetFloat("JumpSpeedMultiplier"), 1.0f);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreWarnedAboutAndIgnored) {
  animator.Set("nope", true);
  // The float argument selects the float overload for a bool parameter. The call is refused and
  // the value stays false.
  animator.Set("move", 1.0f);
  // An id is a hash that cannot be turned back into a name, so the warning shows the number.
  animator.Fire(12345);
  animator.BlendTo("Fly", 0.2f);
  animator.Play("Fly");
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Animator on \"Enemy\": no parameter \"nope\""));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Animator on \"Enemy\": parameter \"move\" is a bool, not a float"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Animator on \"Enemy\": no parameter with id 12345"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                               "Animator.BlendTo on \"Enemy\": no state \"Fly\" in controller \"enemy.json\""));
  EXPECT_TRUE(
      w.log().Contains(LogLevel::Warning, "Animator.Play on \"Enemy\": no state \"Fly\" in controller \"enemy.json\""));
  EXPECT_FALSE(animator.GetBool("move"));
  // Reading with the wrong type gives 0 and not a converted value.
  EXPECT_FLOAT_EQ(animator.GetFloat("move"), 0.0f);
  EXPECT_EQ(State(), "Idle");
}

TEST(Animator, WithoutAControllerItWarnsOnceAndDoesNothing) {
  testing::HeadlessWorld w;
  auto& animator = w.Create("Bare").Attach<Animator>();
  animator.Fire("Dead");
  animator.BlendTo("Idle", 0.2f);
  w.StepFrames(3);
  // Two calls and three frames all meet the missing controller, yet only one warning is logged, so
  // it cannot flood the log once per frame.
  EXPECT_EQ(w.log().Count(LogLevel::Warning, "Animator on \"Bare\" has no controller with states"), 1u);
  // A hash of 0 stands for having no state.
  EXPECT_EQ(animator.currentState().shortNameHash, 0);
}

struct BadController {
  // Used as the suffix of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* json;
  // Must match in full, including the JSON pointer to the faulty place:
  // "/clips/0/curves/0/keys/1/time" is the time of the second key in the first curve of the first
  // clip.
  const char* error;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

// Cases about clips and parameters still carry a state "A", so the lack of states is not what gets
// reported. Three cases sit at number limits. -1e39 is beyond a float's range of about 3.4e38.
// 18446744073709551615 is 2^64 - 1, which read as a signed 64-bit number would become -1 and pass
// a 32-bit check. 2147483648 is one above the largest int.
const BadController kBadControllers[] = {
    {"NotAnObject", "[]", "bad.json: expected an object, found array of 0"},
    {"UnknownMember", R"({"states": [{"name": "A"}], "layers": []})",
     "bad.json at /layers: unknown member \"layers\" (expected one of: parameters, clips, states, defaultState, "
     "transitions)"},
    {"NoStates", "{}", "bad.json: missing \"states\""},
    {"EmptyStates", R"({"states": []})", "bad.json at /states: expected at least one state"},
    {"UnknownClip", R"({"states": [{"name": "A", "clip": "Run"}]})",
     "bad.json at /states/0/clip: no clip named \"Run\""},
    {"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})",
     "bad.json at /states/1/name: a state named \"A\" already exists"},
    {"UnknownDefault", R"({"states": [{"name": "A"}], "defaultState": "Z"})",
     "bad.json at /defaultState: no state named \"Z\""},
    {"UnknownParameterType", R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})",
     "bad.json at /parameters/0/type: expected \"float\", \"int\", \"bool\" or \"trigger\", found \"vector\""},
    {"KeysOutOfOrder",
     R"({"clips": [{"name": "c", "curves": [{"property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]},
        {"time": 0.5, "value": [1, 1, 1]}]}]}], "states": [{"name": "A"}]})",
     "bad.json at /clips/0/curves/0/keys/1/time: keys must come in increasing time order"},
    {"ShortValue",
     R"({"clips": [{"name": "c", "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]}],
        "states": [{"name": "A"}]})",
     "bad.json at /clips/0/curves/0/keys/0/value: expected an array of 3 numbers, found array of 2"},
    {"UnknownProperty",
     R"({"clips": [{"name": "c", "curves": [{"property": "colour", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}],
        "states": [{"name": "A"}]})",
     "bad.json at /clips/0/curves/0/property: expected \"position\", \"rotation\" or \"scale\", found \"colour\""},
    {"UnknownTarget",
     R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [{"name": "A"}],
        "transitions": [{"from": "A", "to": "Fly", "conditions": [{"parameter": "go", "mode": "if"}]}]})",
     "bad.json at /transitions/0/to: no state named \"Fly\""},
    {"ModeForAnotherType",
     R"({"parameters": [{"name": "move", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "move", "mode": "greater", "threshold": 1}]}]})",
     "bad.json at /transitions/0/conditions/0/mode: \"greater\" does not apply to bool parameter \"move\""},
    {"MissingThreshold",
     R"({"parameters": [{"name": "speed", "type": "float"}], "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "speed", "mode": "greater"}]}]})",
     "bad.json at /transitions/0/conditions/0: missing \"threshold\""},
    {"FiresEveryFrame", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "bad.json at /transitions/0: a transition needs a condition or an exit time, or it would fire every frame"},
    {"FromAndAnyState",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "anyState": true, "to": "A", "hasExitTime": true}]})",
     "bad.json at /transitions/0: expected either \"from\" or \"anyState\": true"},
    {"TriggerDefault",
     R"({"parameters": [{"name": "t", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
     "bad.json at /parameters/0/default: a trigger has no default"},
    {"KeyValueBeyondAFloat",
     R"({"clips": [{"name": "c", "curves": [{"property": "position", "keys": [{"time": 0, "value": [0, -1e39, 0]}]}]}],
        "states": [{"name": "A"}]})",
     "bad.json at /clips/0/curves/0/keys/0/value/1: expected a finite number, found number -1e+39"},
    {"IntDefaultAboveTheLargestSigned64Bit",
     R"({"parameters": [{"name": "n", "type": "int", "default": 18446744073709551615}], "states": [{"name": "A"}]})",
     "bad.json at /parameters/0/default: expected a 32-bit whole number, found number 18446744073709551615"},
    {"IntDefaultAboveAnInt",
     R"({"parameters": [{"name": "n", "type": "int", "default": 2147483648}], "states": [{"name": "A"}]})",
     "bad.json at /parameters/0/default: expected a 32-bit whole number, found number 2147483648"},
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, IsRefusedWithTheFilePointerAndFault) {
  std::string error;
  // The file name passed here only labels the message; the text itself comes from memory.
  EXPECT_FALSE(AnimatorController::Parse(GetParam().json, "bad.json", error));
  EXPECT_EQ(error, GetParam().error);
}

// Gives one test per table row, so a new faulty text needs only a new row.
INSTANTIATE_TEST_SUITE_P(Cases, BadControllerTest, ::testing::ValuesIn(kBadControllers),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(AnimatorControllerParse, ReportsJsonSyntaxRepeatedKeysAndUnreadableFiles) {
  std::string error;
  // The text has 12 characters, so the fault lies at column 13, just past its end. Only the start
  // of the message is compared; the wording after the position is left open.
  EXPECT_FALSE(AnimatorController::Parse("{\"states\": [", "bad.json", error));
  EXPECT_EQ(error.rfind("bad.json: JSON syntax error at line 1, column 13: ", 0), 0u) << error;
  // A repeated key is an error, instead of one value silently winning over the other.
  EXPECT_FALSE(AnimatorController::Parse(R"({"states": [{"name": "A", "speed": 1, "speed": 2}]})", "bad.json", error));
  EXPECT_EQ(error, "bad.json at /states/0/speed: duplicate key \"speed\"");
  // The message names only the last part of the path, without its folder.
  EXPECT_FALSE(AnimatorController::Load("/nonexistent/fish.json", error));
  EXPECT_EQ(error, "fish.json: the file couldn't be read");
}

TEST(AnimatorControllerParse, AppliesTheDocumentedDefaults) {
  std::string error;
  // Leaves out everything optional: the default state, clip lengths and looping, the curve path of
  // "still", and the transition's exit time and duration.
  auto c = AnimatorController::Parse(R"({
    "parameters": [{"name": "go", "type": "trigger"}],
    "clips": [{"name": "still", "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]},
              {"name": "wave", "curves": [{"path": "Arm", "property": "rotation",
                                           "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]}]}],
    "states": [{"name": "A", "clip": "wave"}, {"name": "B", "clip": "still"}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "if"}]}]
  })",
                                     "defaults.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->defaultState(), 0) << "the first state";
  // "wave" has its last key at 2 s, which becomes its length. "still" is keyed only at 0, where
  // the same rule would give a length of zero, so it counts as 1 s.
  EXPECT_FLOAT_EQ(c->StateLength(0), 2.0f) << "the last key's time";
  EXPECT_FLOAT_EQ(c->StateLength(1), 1.0f) << "a clip keyed only at 0 lasts 1 s";
  EXPECT_TRUE(c->clips()[0].loop);
  const AnimatorTransition& t = c->transitions()[0];
  // Having a condition, the transition needs no exit time. The value 1 is filled in all the same,
  // while hasExitTime stays false.
  EXPECT_FALSE(t.hasExitTime);
  EXPECT_FLOAT_EQ(t.exitTime, 1.0f);
  EXPECT_FLOAT_EQ(t.duration, 0.25f);
  EXPECT_FALSE(t.fixedDuration);
  // States store the same hash that callers compute from a name, which is what lets them be
  // requested by id.
  EXPECT_EQ(c->states()[0].nameHash, Animator::StringToHash("A"));
}

}  // namespace
}  // namespace engine
