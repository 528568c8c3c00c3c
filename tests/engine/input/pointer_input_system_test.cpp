/*
 * Feeds timed pointer events through the input system and checks which messages reach which
 * object, in which frame and in what order. InputRun ties a scripted source, the system and a
 * journaling object together; stepping frames then delivers the events that have come due. Raw
 * positions count y from the top and messages count it from the bottom, so on the 600 px screen an
 * expected y is 600 minus the raw one. Later tests record events to a file and play them back, and
 * the last one drives the source alone, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/screen.h"
#include "engine/input/pointer_input.h"
#include "engine/input/pointer_input_system.h"
#include "engine/input/pointer_recorder.h"
#include "engine/input/pointer_script_file.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "message_journal.h"

namespace {

using engine::PointerActionType;
using engine::PointerDevice;
using engine::TimedPointerEvent;
using inputtest::Journal;
using inputtest::MessageJournal;

constexpr auto kMove = PointerActionType::Move;
constexpr auto kPress = PointerActionType::Press;
constexpr auto kRelease = PointerActionType::Release;

// The defaults describe a scripted event with button 0; tests about bindings pass the device and,
// for mouse presses, the button.
TimedPointerEvent At(double t, PointerActionType type, float x, float y, PointerDevice device = PointerDevice::Script,
                     int button = 0) {
  return {t, {type, {x, y}, device, button}};
}

// A world with the input system, one scripted source and a cursor-like
// object that journals the three messages.
struct InputRun {
  // Declared first because the system is built on its world, and so destroyed after it. Frames
  // last 0.1 s: frame n delivers events with times up to n * 0.1.
  engine::testing::HeadlessWorld headless{1, 0.1};
  engine::PointerInputSystem system{headless.world()};
  engine::ScriptedPointerSource source;
  Journal journal;
  engine::SceneObject* cursor = nullptr;

  // The system refers to source and the attached component to journal, so an InputRun must stay
  // where it was built.
  explicit InputRun(std::vector<TimedPointerEvent> events) : source(std::move(events)) {
    system.AddSource(source);
    cursor = &headless.Create("GameCursor");
    cursor->Attach<engine::PointerInput>();
    cursor->Attach<MessageJournal>(journal);
  }
};

// The screen is 800x600 for the y flip.
class PointerInputWorld : public ::testing::Test {
protected:
  void SetUp() override {
    // The screen size is global state, so the old one is saved here and put back in TearDown for
    // tests that follow.
    savedWidth_ = engine::Screen::width();
    savedHeight_ = engine::Screen::height();
    engine::Screen::SetSize(800, 600);
  }
  void TearDown() override { engine::Screen::SetSize(savedWidth_, savedHeight_); }

private:
  int savedWidth_ = 0;
  int savedHeight_ = 0;
};

Journal Replay(const std::filesystem::path& file, int frames) {
  const auto script = engine::ReadPointerScriptFile(file);
  // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(script.ok()) << script.error;
  // Builds a new world per call, so two replays share nothing but the file.
  InputRun run(script.events);
  run.headless.StepFrames(frames);
  // Shows that the given number of frames was enough to deliver the whole script.
  EXPECT_TRUE(run.source.finished());
  return run.journal;
}

TEST_F(PointerInputWorld, AScriptedFileReplaysIntoTheFramesItNamesTheSameEveryRun) {
  const engine::testing::TempDir scratch{"pointer-replay-test"};
  const std::filesystem::path& dir = scratch.path();
  const auto file = dir / "stroke.jsonl";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Replay opens it.
  std::ofstream(file) << R"({"t": 0.05, "type": "move", "x": 100, "y": 100})"
                         "\n"
                         R"({"t": 0.15, "type": "press", "x": 100, "y": 100})"
                         "\n"
                         R"({"t": 0.25, "type": "move", "x": 150, "y": 120})"
                         "\n"
                         R"({"t": 0.28, "type": "move", "x": 160.5, "y": 130})"
                         "\n"
                         R"({"t": 0.5, "type": "release", "x": 170, "y": 140})"
                         "\n"
                         R"({"t": 0.6, "type": "press", "x": 300, "y": 0})"
                         "\n"
                         R"({"t": 0.6, "type": "release", "x": 300, "y": 0})"
                         "\n";

  const Journal first = Replay(file, 8);
  // An event lands in the first frame whose time reaches it: 0.15 goes to frame 2 (0.2 s), while
  // 0.25 and 0.28 share frame 3 (0.3 s). Both moves of frame 3 are kept, not merged into the last
  // one.
  const Journal expected = {
      "1 OnPointerPosition (100, 500)",  // top-left y 100 on a 600 px screen
      "2 OnPointerPress 1",              // same place: no position repeated
      "3 OnPointerPosition (150, 480)",
      "3 OnPointerPosition (160.5, 470)",
      "5 OnPointerPosition (170, 460)",  // released elsewhere: position first
      "5 OnPointerRelease 0",
      "6 OnPointerPosition (300, 600)",  // a tap with no motion before it
      "6 OnPointerPress 1",
      "6 OnPointerRelease 0",
  };
  EXPECT_EQ(first, expected);
  EXPECT_EQ(Replay(file, 8), first);
}

TEST_F(PointerInputWorld, EveryEventOfAFrameReachesComponentsThenListenersInOrder) {
  InputRun run({At(0.0, kMove, 10, 10), At(0.01, kPress, 20, 30), At(0.02, kRelease, 20, 30), At(0.03, kMove, 40, 50)});
  // The handle has to be kept in a variable, as the subscription ends with it.
  const engine::Subscription listener = run.system.actions().Subscribe([&run](const engine::PointerAction& a) {
    run.journal.push_back(fmt::format("listener {} ({}, {}) t={}", engine::PointerActionTypeName(a.type), a.position.x,
                                      a.position.y, a.time));
  });
  // All four events fall into frame 1; the second frame shows that none is delivered twice.
  run.headless.StepFrames(2);
  // Listeners get one action per event, stamped with the frame's time instead of the event's own.
  // The component gets an extra position message before the press because (20, 30) differs from
  // the last position (10, 10).
  EXPECT_EQ(run.journal, (Journal{
                             "1 OnPointerPosition (10, 590)",
                             "listener move (10, 590) t=0.1",
                             "1 OnPointerPosition (20, 570)",
                             "1 OnPointerPress 1",
                             "listener press (20, 570) t=0.1",
                             "1 OnPointerRelease 0",
                             "listener release (20, 570) t=0.1",
                             "1 OnPointerPosition (40, 550)",
                             "listener move (40, 550) t=0.1",
                         }));
}

TEST_F(PointerInputWorld, OnlyActiveEnabledComponentsReceiveUnderTheirOwnMessageNames) {
  // With 0.1 s frames these land in frames 1, 2 and 3, which lets the test change components
  // between them.
  InputRun run({At(0.0, kPress, 1, 2), At(0.15, kRelease, 3, 4), At(0.25, kPress, 3, 4)});
  Journal other;
  auto& renamed = run.headless.Create("Renamed");
  auto& input = renamed.Attach<engine::PointerInput>();
  input.positionMessage = "Where";
  input.pressMessage = "";
  input.releaseMessage = "Up";
  // Also listens for the default names, so a message sent under one of them by mistake would show
  // up.
  renamed.Attach<MessageJournal>(
      other, std::vector<std::string>{"Where", "Up", "OnPointerPress", "OnPointerRelease", "OnPointerPosition"});
  Journal hidden;
  auto& hiddenObject = run.headless.Create("Hidden");
  hiddenObject.Attach<engine::PointerInput>();
  hiddenObject.Attach<MessageJournal>(hidden);
  hiddenObject.active(false);

  run.headless.StepFrames(1);
  // Disabled for frame 2 only, so the cursor misses the release and its new position.
  run.cursor->Find<engine::PointerInput>()->enabled(false);
  run.headless.StepFrames(1);
  run.cursor->Find<engine::PointerInput>()->enabled(true);
  run.headless.StepFrames(1);

  EXPECT_EQ(run.journal, (Journal{"1 OnPointerPosition (1, 598)", "1 OnPointerPress 1",
                                  // re-enabled: the position is sent again before the press
                                  "3 OnPointerPosition (3, 596)", "3 OnPointerPress 1"}));
  // No position in frame 3: this receiver stayed enabled and already had (3, 596) from the release
  // in frame 2.
  EXPECT_EQ(other, (Journal{"1 Where (1, 598)", "2 Where (3, 596)", "2 Up 0"}));
  EXPECT_TRUE(hidden.empty());
}

// On its object's first press, makes a new receiver and destroys another.
class ReceiverSwap : public engine::Component {
public:
  ReceiverSwap(Journal& journal, engine::SceneObject& victim) : journal_(&journal), victim_(&victim) {}
  void OnCreate() override {
    OnMessage("OnPointerPress", [this](const engine::MessageValue&) {
      if (done_) return;
      done_ = true;
      // Adds a receiver while the press is still being handed out, so the set of receivers changes
      // in the middle of a frame.
      auto& fresh = world().CreateObject("Fresh");
      fresh.Attach<engine::PointerInput>();
      fresh.Attach<MessageJournal>(*journal_);
      // Destroy waits for the end of the frame, unlike DestroyNow, so the victim still hears the
      // rest of frame 1.
      world().Destroy(*victim_);
    });
  }

private:
  Journal* journal_;
  // Not owned. The done_ flag keeps it from being used again after the victim is destroyed.
  engine::SceneObject* victim_;
  bool done_ = false;
};

TEST_F(PointerInputWorld, ReceiversFollowCreationAndDestructionAndStayInTheirOwnWorld) {
  // Frame 1: press, release; frame 2: a move.
  InputRun run({At(0.0, kPress, 1, 2), At(0.0, kRelease, 1, 2), At(0.15, kMove, 5, 6)});
  Journal victimJournal;
  auto& victim = run.headless.Create("Victim");
  victim.Attach<engine::PointerInput>();
  victim.Attach<MessageJournal>(victimJournal);
  Journal freshJournal;
  run.cursor->Attach<ReceiverSwap>(freshJournal, victim);
  // A world of its own, with a receiver but no input system: nothing of the first reaches it.
  engine::testing::HeadlessWorld elsewhere{1, 0.1};
  Journal elsewhereJournal;
  auto& stranger = elsewhere.Create("Stranger");
  stranger.Attach<engine::PointerInput>();
  stranger.Attach<MessageJournal>(elsewhereJournal);

  run.headless.StepFrames(2);
  // Stepped as well, so that its empty journal is not just the result of a world that never ran.
  elsewhere.StepFrames(2);

  // The new receiver takes the release that follows the press that made it.
  EXPECT_EQ(freshJournal,
            (Journal{"1 OnPointerPosition (1, 598)", "1 OnPointerRelease 0", "2 OnPointerPosition (5, 594)"}));
  // Destroyed at the end of frame 1: it has the whole frame and nothing after.
  EXPECT_EQ(victimJournal, (Journal{"1 OnPointerPosition (1, 598)", "1 OnPointerPress 1", "1 OnPointerRelease 0"}));
  EXPECT_TRUE(elsewhereJournal.empty());
  EXPECT_EQ(run.journal.back(), "2 OnPointerPosition (5, 594)");
}

TEST_F(PointerInputWorld, BindingsChooseTheDeviceAndTheMouseButton) {
  struct Case {
    std::string name;
    bool useMouse;
    int mouseButton;
    bool useTouch;
    Journal expected;
  };
  // The x value tells the sources apart in the expected lines: 1 is the mouse, 2 touch and 3 the
  // script. All are due in frame 1.
  const std::vector<TimedPointerEvent> events = {
      At(0.0, kMove, 1, 0, PointerDevice::Mouse),     At(0.0, kPress, 1, 0, PointerDevice::Mouse, 3),
      At(0.0, kPress, 1, 0, PointerDevice::Mouse, 1), At(0.0, kPress, 2, 0, PointerDevice::Touch),
      At(0.0, kRelease, 3, 0, PointerDevice::Script),
  };
  // The mouse presses differ only in their button, so a case accepts one of them or neither. The
  // scripted release arrives in all three cases, as neither the mouse nor the touch setting holds
  // it back.
  const std::vector<Case> cases = {
      {"defaults: left button and touch",
       true,
       1,
       true,
       {"1 OnPointerPosition (1, 600)", "1 OnPointerPress 1", "1 OnPointerPosition (2, 600)", "1 OnPointerPress 1",
        "1 OnPointerPosition (3, 600)", "1 OnPointerRelease 0"}},
      {"right button, no touch",
       true,
       3,
       false,
       {"1 OnPointerPosition (1, 600)", "1 OnPointerPress 1", "1 OnPointerPosition (3, 600)", "1 OnPointerRelease 0"}},
      {"touch only",
       false,
       1,
       true,
       {"1 OnPointerPosition (2, 600)", "1 OnPointerPress 1", "1 OnPointerPosition (3, 600)", "1 OnPointerRelease 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run per case, because a receiver remembers the last position it sent and would leave
    // out a repeated one.
    InputRun run(events);
    auto* input = run.cursor->Find<engine::PointerInput>();
    // The bindings are set before the first frame, which delivers all the events.
    input->useMouse = c.useMouse;
    input->mouseButton = c.mouseButton;
    input->useTouch = c.useTouch;
    run.headless.StepFrames(1);
    EXPECT_EQ(run.journal, c.expected);
  }
}

TEST_F(PointerInputWorld, APositionThatIsNotFiniteIsDroppedWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One event has a bad x, one a bad y and the last is sound: hence two warnings, one recorded
  // event and messages for the last one only.
  InputRun run(
      {At(0.0, kMove, nan, 5), At(0.0, kPress, 5, std::numeric_limits<float>::infinity()), At(0.0, kPress, 5, 5)});
  std::ostringstream recording;
  engine::PointerRecorder recorder(recording);
  run.system.SetRecorder(&recorder);
  run.headless.StepFrames(1);
  EXPECT_EQ(run.journal, (Journal{"1 OnPointerPosition (5, 595)", "1 OnPointerPress 1"}));
  EXPECT_EQ(run.headless.log().Count(engine::LogLevel::Warning, "Pointer event dropped: its position is not finite"),
            2u);
  // The recorder sees only what passed the check, so a recording holds no position that would be
  // dropped on replay.
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(PointerInputWorld, ARecordingReadsBackAsTheEventsSeenAndReplaysIntoTheSameMessages) {
  // The times fall between frames on purpose: 0.12 and 0.13 are both delivered at 0.2, and 0.31 at
  // 0.4. A recording made from these cannot simply return the original times.
  const std::vector<TimedPointerEvent> live = {
      At(0.03, kMove, 10.25f, 20.75f, PointerDevice::Mouse),
      At(0.12, kPress, 10.25f, 20.75f, PointerDevice::Mouse, 1),
      At(0.13, kPress, 11, 21, PointerDevice::Mouse, 3),  // not bound: recorded, but no message
      At(0.31, kMove, 400.5f, 300.125f, PointerDevice::Touch),
      At(0.31, kRelease, 401, 301, PointerDevice::Touch),
      At(0.44, kPress, 7, 8),
  };
  const engine::testing::TempDir scratch{"pointer-record-test"};
  const std::filesystem::path& dir = scratch.path();
  // The nested folder is not made here, so opening the recorder has to create it.
  const auto file = dir / "nested" / "recording.jsonl";

  Journal liveJournal;
  {
    // This block destroys the recorder before the file is read back.
    InputRun run(live);
    engine::PointerRecorder recorder(file);
    ASSERT_TRUE(recorder.isOpen());
    run.system.SetRecorder(&recorder);
    run.headless.StepFrames(6);
    // Copied out because the run and its journal end with the block.
    liveJournal = run.journal;
    // Counts all six events, including the press of button 3 that leads to no message.
    EXPECT_EQ(recorder.count(), live.size());
  }

  const auto script = engine::ReadPointerScriptFile(file);
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.events.size(), live.size());
  // Each event comes back with the time of the frame that delivered it.
  const std::vector<double> frameTimes = {0.1, 0.2, 0.2, 0.4, 0.4, 0.5};
  for (std::size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(i);
    // The recorded event equals the raw input, with y still counted from the top. Were it stored
    // flipped, a replay would flip it a second time.
    EXPECT_EQ(script.events[i].event, live[i].event);
    EXPECT_NEAR(script.events[i].time, frameTimes[i], 1e-9);
  }

  // The recorded frame times put each event back into the frame that first delivered it, so even
  // the frame numbers in the journal match.
  InputRun replay(script.events);
  replay.headless.StepFrames(6);
  EXPECT_EQ(replay.journal, liveJournal);
  // One position and one press from the mouse, then one position for the touch move and two
  // messages each for the last release and press, which both happen at a new place: 1 + 1 + 1 + 2
  // + 2 = 7.
  EXPECT_EQ(liveJournal.size(), 7u);
}

TEST_F(PointerInputWorld, ARecorderThatCannotOpenItsFileSaysSoAndRecordsNothing) {
  // The recorder is given no world, yet its error is looked up in this world's log, so the world
  // is set up before the recorder tries its file.
  engine::testing::HeadlessWorld headless;
  const engine::testing::TempDir scratch{"pointer-unwritable-test"};
  const std::filesystem::path& dir = scratch.path();
  // The path is an existing directory, which cannot be opened as a file for writing.
  engine::PointerRecorder recorder(dir);
  EXPECT_FALSE(recorder.isOpen());
  // Recording without an open file is allowed and leaves the count at zero.
  recorder.Record(0.0, {});
  EXPECT_EQ(recorder.count(), 0u);
  EXPECT_TRUE(headless.log().Contains(
      engine::LogLevel::Error,
      fmt::format("Input recording '{}' cannot be written: the file cannot be opened", dir.string())));
}

TEST_F(PointerInputWorld, TheSystemIsTheWorldsServiceUntilDestroyed) {
  engine::testing::HeadlessWorld headless;
  // Declared outside the block so that it outlives the system and can be asked afterwards whether
  // it was read.
  engine::ScriptedPointerSource source;
  source.Add(0.5, kPress, {1, 1});
  Journal journal;
  auto& cursor = headless.Create("GameCursor");
  cursor.Attach<engine::PointerInput>();
  cursor.Attach<MessageJournal>(journal);
  {
    engine::PointerInputSystem system(headless.world());
    system.AddSource(source);
    EXPECT_EQ(headless.world().Service<engine::PointerInputSystem>(), &system);
  }
  EXPECT_EQ(headless.world().Service<engine::PointerInputSystem>(), nullptr);
  // Runs well past the event's 0.5 s. With the system gone nothing collects from the source, so
  // the press stays in it and finished stays false.
  headless.StepSeconds(1.0);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(source.finished());
}

TEST(ScriptedPointerSource, AddedEventsKeepTimeOrderAndNeverJumpBehindDeliveredOnes) {
  engine::ScriptedPointerSource source;
  // Sorted by time on adding, with equal times kept in the order added: x runs 1, 3, 4.
  source.Add(0.3, kMove, {3, 0}).Add(0.1, kMove, {1, 0}).Add(0.3, kMove, {4, 0});
  std::vector<engine::RawPointerEvent> out;
  source.Collect(0.1 - 1e-7, out);  // within rounding of the frame that reaches 0.1
  ASSERT_EQ(out.size(), 1u);
  source.Add(0.0, kMove, {0, 0});  // late: goes after what was delivered
  // Delivers the late event, since its time of 0.0 has long passed. Collect appends to out, so the
  // list keeps what earlier calls delivered.
  source.Collect(0.2, out);
  source.Collect(0.3, out);
  std::vector<float> xs;
  for (const auto& e : out) xs.push_back(e.windowPosition.x);
  // 1 was delivered first, the late 0 follows it, and 3 and 4 come when 0.3 is reached.
  EXPECT_EQ(xs, (std::vector<float>{1, 0, 3, 4}));
  EXPECT_TRUE(source.finished());
}

}  // namespace
