#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/log_sinks.h"

namespace engine {
namespace {

using SinkList = std::vector<std::shared_ptr<LogSink>>;

// The list is replaced, never changed in place: a write walks the snapshot it
// took, so a sink may add or remove sinks (itself included) while it writes,
// and a removed sink stays alive until the writes that saw it are done.
struct SinkRegistry {
  std::mutex mutex;
  std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();

  std::shared_ptr<const SinkList> Snapshot() {
    std::lock_guard lock(mutex);
    return sinks;
  }

  template <class Change>
  void Update(Change change) {
    std::shared_ptr<const SinkList> previous;
    {
      std::lock_guard lock(mutex);
      auto next = std::make_shared<SinkList>(*sinks);
      change(*next);
      previous = std::exchange(sinks, std::move(next));
    }
    // A dropped sink is destroyed here, outside the lock, in case its destructor logs.
  }
};

// Never destroyed, so code that logs from static destructors still finds it.
SinkRegistry& Registry() {
  static auto* registry = new SinkRegistry;
  return *registry;
}

void WriteToStderr(const LogRecord& record) {
  static StderrSink sink;
  sink.Write(record);
}

// The innermost hold of this thread, if any.
thread_local LogHold* t_hold = nullptr;

void WriteGuarded(LogSink& sink, const LogRecord& record) {
  // A failing sink must not turn a log call into an exception in game code.
  try {
    sink.Write(record);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] Log sink failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[error] Log sink failed\n");
  }
}

}  // namespace

std::string_view LogLevelName(LogLevel level) { return EnumName(level); }

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogRecord record{level, std::string(message)};
  if (t_hold) {
    t_hold->records_.push_back(std::move(record));
    return;
  }
  const std::shared_ptr<const SinkList> sinks = Registry().Snapshot();
  if (sinks->empty()) {
    WriteToStderr(record);
    return;
  }
  for (const std::shared_ptr<LogSink>& sink : *sinks) WriteGuarded(*sink, record);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  if (!sink) return;
  Registry().Update([&](SinkList& list) { list.push_back(std::move(sink)); });
}

void Log::RemoveSink(const LogSink* sink) {
  Registry().Update(
      [&](SinkList& list) { std::erase_if(list, [&](const std::shared_ptr<LogSink>& s) { return s.get() == sink; }); });
}

void Log::ClearSinks() {
  Registry().Update([](SinkList& list) { list.clear(); });
}

bool Log::HasSinks() { return !Registry().Snapshot()->empty(); }

LogHold::LogHold() : outer_(std::exchange(t_hold, this)) {}

LogHold::~LogHold() { t_hold = outer_; }

std::vector<LogRecord> LogHold::Take() { return std::exchange(records_, {}); }

void LogHold::Replay(const std::vector<LogRecord>& records) {
  for (const LogRecord& record : records) Log::Write(record.level, record.message);
}

}  // namespace engine
