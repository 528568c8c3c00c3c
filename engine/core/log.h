#pragma once
// The engine's log: three levels, any number of process-wide sinks. Sinks
// may be added or removed from inside a sink while a message is written.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string message;
};

class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

class Log {
public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const LogSink* sink);
  static void ClearSinks();
  // True when no sink is installed; such messages go to stderr so nothing is lost.
  static bool HasSinks();
};

// Work done on a thread of its own while the main thread goes on: while a
// hold lives, the messages its thread writes are kept in it, in order,
// instead of reaching the sinks, so the main thread can write them out where
// they belong (Replay) or drop them when that work's result is not wanted.
class LogHold {
public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;

  // The messages kept so far; the hold goes on with none.
  std::vector<LogRecord> Take();
  // Writes records to the sinks as if written now, in order.
  static void Replay(const std::vector<LogRecord>& records);

private:
  friend class Log;
  std::vector<LogRecord> records_;
  LogHold* outer_;
};

}  // namespace engine

ENGINE_ENUM_NAME_TABLE(engine::LogLevel, {Info, "info"}, {Warning, "warning"}, {Error, "error"});
