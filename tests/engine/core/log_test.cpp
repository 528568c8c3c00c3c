/*
 * Exercises the static Log and the sinks it hands records to. A message goes to each installed
 * sink in turn, or to stderr when none is installed, and the tests read the result back from
 * captured stderr, from a CaptureSink or from a file. The sink list is shared by the whole
 * process, so the fixture checks that it is empty before a test and clears it afterwards. The
 * later tests change that list from inside a write and from another thread, where the lifetime of
 * a sink and the delivery of each record matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/log_sinks.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that line endings are compared as they are on disk. A file that cannot be
// opened gives an empty string, which then fails the caller's comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test starts and ends with no sink installed, so the stderr fallback
// and the sink list are what the test itself made them.
class LogTest : public ::testing::Test {
protected:
  // A fatal failure here makes the test framework skip the test body, so a leftover sink cannot
  // distort the result.
  void SetUp() override { ASSERT_FALSE(Log::HasSinks()) << "a previous test left a sink installed"; }
  // Runs also when a test stopped early at a failed ASSERT, so its sinks do not reach the next
  // test.
  void TearDown() override { Log::ClearSinks(); }
};

using testing::TempDir;

TEST_F(LogTest, LevelNames) {
  EXPECT_EQ(LogLevelName(LogLevel::Info), "info");
  EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
  EXPECT_EQ(LogLevelName(LogLevel::Error), "error");
}

TEST_F(LogTest, WithoutSinksEveryLevelGoesToStderr) {
  ::testing::internal::CaptureStderr();
  Log::Info("Menu ready");
  // The accented letter checks that UTF-8 text passes through unchanged.
  Log::Warning("Niveau verrouillé");
  Log::Error("Cannot parse hex value #GG0000");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[info] Menu ready\n[warning] Niveau verrouillé\n[error] Cannot parse hex value #GG0000\n");
}

TEST_F(LogTest, InstalledSinkReplacesTheStderrFallback) {
  auto capture = std::make_shared<CaptureSink>();
  Log::AddSink(capture);
  ::testing::internal::CaptureStderr();
  Log::Info("to the sink only");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(capture->Contains(LogLevel::Info, "to the sink only"));

  // The sink is identified by its address. The test still owns it through the shared pointer, so
  // it can be queried after its removal.
  Log::RemoveSink(capture.get());
  EXPECT_FALSE(Log::HasSinks());
  ::testing::internal::CaptureStderr();
  Log::Info("back to stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] back to stderr\n");
  EXPECT_FALSE(capture->Contains(LogLevel::Info, "back to stderr"));
}

TEST_F(LogTest, StderrSinkWritesOneLinePerRecord) {
  Log::AddSink(std::make_shared<StderrSink>());
  ::testing::internal::CaptureStderr();
  Log::Warning("first");
  Log::Error("second");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] first\n[error] second\n");
}

TEST_F(LogTest, EverySinkReceivesEveryRecordInOrder) {
  auto first = std::make_shared<CaptureSink>();
  auto second = std::make_shared<CaptureSink>();
  Log::AddSink(first);
  Log::AddSink(second);
  Log::Info("a");
  Log::Error("b");
  for (const auto& sink : {first, second}) {
    // Takes a copy of the records, so the checks below work on a fixed list.
    const std::vector<LogRecord> records = sink->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, LogLevel::Info);
    EXPECT_EQ(records[0].message, "a");
    EXPECT_EQ(records[1].level, LogLevel::Error);
    EXPECT_EQ(records[1].message, "b");
  }
}

TEST_F(LogTest, AHoldKeepsItsThreadsMessagesUntilReplayed) {
  auto sink = std::make_shared<CaptureSink>();
  Log::AddSink(sink);
  std::vector<LogRecord> kept;
  std::thread worker([&] {
    // The hold applies only to the thread that made it: the main thread's message below reaches
    // the sink directly.
    LogHold hold;
    Log::Warning("from the worker");
    Log::Error("refused");
    // The messages must be taken before the hold ends with the lambda. The main thread reads them
    // only after join(), so no lock is needed.
    kept = hold.Take();
  });
  worker.join();
  Log::Info("from the main thread");
  ASSERT_EQ(sink->records().size(), 1u) << "the worker's messages reached the sink while held";
  // Replayed records go out now, in their original order and with their levels, so they land
  // behind the main thread's message.
  LogHold::Replay(kept);
  const std::vector<LogRecord> records = sink->records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].level, LogLevel::Warning);
  EXPECT_EQ(records[1].message, "from the worker");
  EXPECT_EQ(records[2].level, LogLevel::Error);
  EXPECT_EQ(records[2].message, "refused");

  // Once the hold is gone its thread writes to the sinks again.
  {
    // This hold ends without Take(), so its message is lost. That leaves four records in the sink:
    // the three above and "after".
    LogHold hold;
    Log::Info("dropped");
  }
  Log::Info("after");
  EXPECT_EQ(sink->records().back().message, "after");
  EXPECT_EQ(sink->records().size(), 4u);
}

TEST_F(LogTest, FileSinkAppendsAndFlushesEachRecord) {
  TempDir dir;
  const fs::path file = dir.path() / "logs" / "game.log";
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the earlier line is on disk
  // before the sink opens the file.
  std::ofstream(file) << "[info] earlier run\n";

  auto sink = std::make_shared<FileSink>(file);
  ASSERT_TRUE(sink->isOpen());
  Log::AddSink(sink);
  Log::Info("started");
  // Read while the sink is still open: each record must already be on disk.
  EXPECT_EQ(ReadFile(file), "[info] earlier run\n[info] started\n");
  Log::Warning("low memory");
  Log::Error("lost");
  EXPECT_EQ(ReadFile(file), "[info] earlier run\n[info] started\n[warning] low memory\n[error] lost\n");
}

TEST_F(LogTest, FileSinkCreatesMissingFolders) {
  TempDir dir;
  const fs::path file = dir.path() / "a" / "b" / "game.log";
  // Neither "a" nor "b" exists yet. The sink is used directly, without being added to Log.
  FileSink sink(file);
  sink.Write({LogLevel::Info, "hello"});
  EXPECT_EQ(ReadFile(file), "[info] hello\n");
}

TEST_F(LogTest, FileSinkThatCannotOpenWarnsOnStderrAndDropsRecords) {
  TempDir dir;
  // A folder where the file should be cannot be opened as a file, even by root.
  const fs::path file = dir.path() / "taken";
  fs::create_directory(file);

  ::testing::internal::CaptureStderr();
  auto sink = std::make_shared<FileSink>(file);
  // Nothing has been logged yet, so the warning comes from constructing the sink.
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sink->isOpen());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The reason that follows the colon is left open because its wording depends on the
  // system.
  EXPECT_EQ(warning.rfind("[warning] Cannot open log file " + file.string() + ": ", 0), 0u) << warning;
  EXPECT_EQ(warning.back(), '\n');

  Log::AddSink(sink);
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(Log::Info("dropped"));
  // An installed sink that cannot write still counts as a sink, so the record does not fall back
  // to stderr, and the warning is not repeated.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

struct JsonCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits or underscores.
  const char* name;
  std::string message;
  std::string expectedLine;
  // Set to false where the message has bytes that are replaced, since the original text cannot
  // then be read back from the JSON.
  bool validUtf8 = true;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonLinesEscaping : public LogTest, public ::testing::WithParamInterface<JsonCase> {};

TEST_P(JsonLinesEscaping, WritesOneValidObjectPerLine) {
  const JsonCase& c = GetParam();
  std::ostringstream out;
  auto sink = std::make_shared<JsonLinesSink>(out);
  Log::AddSink(sink);
  Log::Warning(c.message);

  const std::string text = out.str();
  EXPECT_EQ(text, c.expectedLine + "\n");
  ASSERT_FALSE(text.empty());
  // parse() throws on malformed input and on anything left over after the object, so passing shows
  // that the line holds exactly one object.
  const nlohmann::json parsed = nlohmann::json::parse(text.substr(0, text.size() - 1));
  EXPECT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed.at("level"), "warning");
  // Valid text must come back byte for byte.
  if (c.validUtf8) {
    EXPECT_EQ(parsed.at("message").get<std::string>(), c.message);
  }
}

// Characters below 0x20 must be escaped in JSON, but 0x7f need not be, so it is expected raw and
// spliced in between two raw literals. "OtherControls" passes its length as sizeof minus 1,
// because a string built from the bare pointer would end at the embedded zero byte. Invalid UTF-8
// is replaced byte by byte: the cut sequence e2 82 gives two replacement characters, the surrogate
// ed a0 80 three, and the overlong c0 af two.
INSTANTIATE_TEST_SUITE_P(
    Messages, JsonLinesEscaping,
    ::testing::Values(
        JsonCase{"Plain", "Level 3 unlocked", R"({"level":"warning","message":"Level 3 unlocked"})"},
        JsonCase{"QuotesAndBackslashes", R"(say "hi" \o/)", R"({"level":"warning","message":"say \"hi\" \\o/"})"},
        JsonCase{"NamedControls", "a\nb\tc\rd\be\ff", R"({"level":"warning","message":"a\nb\tc\rd\be\ff"})"},
        JsonCase{"OtherControls",
                 std::string("nul\0one\x01unit\x1f del\x7f", sizeof "nul\0one\x01unit\x1f del\x7f" - 1),
                 R"({"level":"warning","message":"nul\u0000one\u0001unit\u001f del)"
                 "\x7f"
                 R"("})"},
        JsonCase{"Utf8KeptAsIs", "Écran étoilé 漢字 😀", R"({"level":"warning","message":"Écran étoilé 漢字 😀"})"},
        JsonCase{"InvalidUtf8Replaced", "bad \xff byte, cut \xe2\x82",
                 R"({"level":"warning","message":"bad \ufffd byte, cut \ufffd\ufffd"})", false},
        JsonCase{"SurrogateAndOverlongReplaced", "\xed\xa0\x80 \xc0\xaf",
                 R"({"level":"warning","message":"\ufffd\ufffd\ufffd \ufffd\ufffd"})", false}),
    [](const ::testing::TestParamInfo<JsonCase>& tested) { return std::string(tested.param.name); });

TEST_F(LogTest, JsonLinesSinkAppendsToAFile) {
  TempDir dir;
  const fs::path file = dir.path() / "log.jsonl";
  std::ofstream(file) << "{\"level\":\"info\",\"message\":\"before\"}\n";
  {
    auto sink = std::make_shared<JsonLinesSink>(file);
    ASSERT_TRUE(sink->isOpen());
    Log::AddSink(sink);
    Log::Info("one");
    Log::Error("two");
    // Drops the log's share of the sink; the local pointer goes at the end of the block, so the
    // sink is destroyed before the file is read.
    Log::ClearSinks();
  }
  EXPECT_EQ(ReadFile(file),
            "{\"level\":\"info\",\"message\":\"before\"}\n"
            "{\"level\":\"info\",\"message\":\"one\"}\n"
            "{\"level\":\"error\",\"message\":\"two\"}\n");
}

TEST_F(LogTest, JsonLinesSinkThatCannotOpenWarnsAndDropsRecords) {
  TempDir dir;
  fs::create_directory(dir.path() / "taken");
  ::testing::internal::CaptureStderr();
  JsonLinesSink sink(dir.path() / "taken");
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sink.isOpen());
  // Only the start is compared, as the path and the system's reason vary.
  EXPECT_EQ(warning.rfind("[warning] Cannot open log file ", 0), 0u) << warning;
  EXPECT_NO_THROW(sink.Write({LogLevel::Info, "dropped"}));
}

TEST_F(LogTest, CaptureMatchesExactMessageAndLevel) {
  CaptureSink sink;
  sink.Write({LogLevel::Info, "Enemy hit: Tap"});
  sink.Write({LogLevel::Info, "Enemy hit: Tap"});
  sink.Write({LogLevel::Warning, "Enemy hit: Tap"});
  sink.Write({LogLevel::Error, "Enemy hit: Cut"});

  EXPECT_TRUE(sink.Contains(LogLevel::Info, "Enemy hit: Tap"));
  EXPECT_EQ(sink.Count(LogLevel::Info, "Enemy hit: Tap"), 2u);
  EXPECT_EQ(sink.Count(LogLevel::Warning, "Enemy hit: Tap"), 1u);
  // These three near misses are the right text at the wrong level, a mere prefix, and a trailing
  // space.
  EXPECT_FALSE(sink.Contains(LogLevel::Warning, "Enemy hit: Cut"));
  EXPECT_FALSE(sink.Contains(LogLevel::Info, "Enemy hit"));
  EXPECT_FALSE(sink.Contains(LogLevel::Info, "Enemy hit: Tap "));
  // messages() drops the levels but keeps the order of arrival and the duplicates.
  EXPECT_EQ(sink.messages(),
            (std::vector<std::string>{"Enemy hit: Tap", "Enemy hit: Tap", "Enemy hit: Tap", "Enemy hit: Cut"}));

  sink.Clear();
  EXPECT_TRUE(sink.records().empty());
  EXPECT_EQ(sink.Count(LogLevel::Info, "Enemy hit: Tap"), 0u);
}

TEST_F(LogTest, LogCaptureListensOnlyWhileAlive) {
  {
    LogCapture outer;
    Log::Info("one");
    {
      // Captures nest: the inner one hears only what is logged during its own life, while the
      // outer one goes on receiving everything, "two" included.
      LogCapture inner;
      Log::Warning("two");
      EXPECT_EQ(inner.messages(), std::vector<std::string>{"two"});
      EXPECT_TRUE(inner.Contains(LogLevel::Warning, "two"));
    }
    Log::Error("three");
    EXPECT_EQ(outer.messages(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(outer.Count(LogLevel::Error, "three"), 1u);
    outer.Clear();
    EXPECT_TRUE(outer.records().empty());
  }
  // The destructors removed both captures from the log.
  EXPECT_FALSE(Log::HasSinks());
}

// Records what it saw, and runs an action on the sink list from inside Write.
class ActingSink : public LogSink {
public:
  // The action is handed the sink itself, so it can remove it by address without owning it, which
  // would keep it alive. The flag behind destroyed is written by the destructor and must outlive
  // the sink.
  explicit ActingSink(std::function<void(ActingSink&)> action, bool* destroyed = nullptr)
      : action_(std::move(action)), destroyed_(destroyed) {}
  ~ActingSink() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  // Notes the message before and after the action. If the action throws, the " done" entry is
  // never added.
  void Write(const LogRecord& record) override {
    seen.push_back(record.message);
    if (action_) action_(*this);
    // Still alive here even if the action dropped the last owner.
    seen.push_back(record.message + " done");
  }
  std::vector<std::string> seen;

private:
  std::function<void(ActingSink&)> action_;
  bool* destroyed_;
};

TEST_F(LogTest, SinkMayRemoveItselfWhileWriting) {
  bool destroyed = false;
  // Starts as true so that the check below fails if the action never runs.
  bool destroyedDuringWrite = true;
  auto after = std::make_shared<CaptureSink>();
  {
    // The inner block gives up the test's own pointer, so the log is left as the last owner.
    auto self = std::make_shared<ActingSink>(
        [&](ActingSink& sink) {
          Log::RemoveSink(&sink);
          // Read straight after the removal: it must still be false, because the log has to keep
          // the sink alive until its Write returns.
          destroyedDuringWrite = destroyed;
        },
        &destroyed);
    Log::AddSink(self);
  }
  Log::AddSink(after);

  Log::Info("first");
  EXPECT_FALSE(destroyedDuringWrite);
  EXPECT_TRUE(destroyed) << "the log held the last owner and should release it after the write";
  // The sink after the removed one still got the record that was being written.
  EXPECT_TRUE(after->Contains(LogLevel::Info, "first"));
  Log::Info("second");
  EXPECT_EQ(after->messages(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(LogTest, SinkMayAddAndClearSinksWhileWriting) {
  auto added = std::make_shared<CaptureSink>();
  int writes = 0;
  auto adder = std::make_shared<ActingSink>([&](ActingSink&) {
    // Adds the sink on the first write only; otherwise the same sink would be added again with
    // "second".
    if (++writes == 1) Log::AddSink(added);
  });
  Log::AddSink(adder);

  Log::Info("first");
  // A sink added during a write hears from the next record on.
  EXPECT_TRUE(added->records().empty());
  Log::Info("second");
  EXPECT_EQ(added->messages(), std::vector<std::string>{"second"});

  auto clearer = std::make_shared<ActingSink>([](ActingSink&) { Log::ClearSinks(); });
  Log::AddSink(clearer);
  Log::Info("third");
  // Clearing the list from inside Write does not cut that write short. The adder stands before the
  // clearer in the list and has also finished the third record.
  EXPECT_EQ(clearer->seen, (std::vector<std::string>{"third", "third done"}));
  EXPECT_FALSE(Log::HasSinks());
  EXPECT_EQ(adder->seen.back(), "third done");
}

TEST_F(LogTest, ThrowingSinkDoesNotStopTheOthers) {
  auto thrower = std::make_shared<ActingSink>([](ActingSink&) -> void { throw std::runtime_error("disk full"); });
  auto capture = std::make_shared<CaptureSink>();
  // The thrower goes in first, so the capture gets the record only if delivery continues past the
  // exception.
  Log::AddSink(thrower);
  Log::AddSink(capture);
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(Log::Error("saved"));
  // The failure is reported on stderr even though sinks are installed.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] Log sink failed: disk full\n");
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "saved"));
}

TEST_F(LogTest, SinksChangingOnAnotherThreadLoseNoRecord) {
  auto steady = std::make_shared<CaptureSink>();
  Log::AddSink(steady);
  constexpr int kThreads = 4;
  constexpr int kMessages = 2000;
  std::atomic<bool> writing{true};
  std::thread churn([&] {
    // Keeps adding and removing a sink for as long as the writers run, so the list changes in the
    // middle of their deliveries.
    while (writing.load()) {
      auto passing = std::make_shared<CaptureSink>();
      Log::AddSink(passing);
      Log::RemoveSink(passing.get());
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([] {
      for (int i = 0; i < kMessages; ++i) Log::Info("tick");
    });
  for (std::thread& w : writers) w.join();
  // Cleared only after every writer has been joined, so the churn spans all of the writes.
  writing = false;
  churn.join();
  // 4 threads with 2000 messages each make 8000 records, and the sink that stayed installed must
  // have them all.
  EXPECT_EQ(steady->Count(LogLevel::Info, "tick"), static_cast<std::size_t>(kThreads * kMessages));
}

}  // namespace
}  // namespace engine
