#pragma once
// Where log records go: stderr, a plain text file, a JSON-lines stream, or
// memory (for tests). Each sink serialises its own writes, so a record is
// never interleaved with another one inside a line.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// "[info] message", without the line break.
std::string FormatLogLine(const LogRecord& record);

// {"level":"info","message":"..."}, without the line break. Control characters
// are escaped, valid UTF-8 is kept as it is and each byte of an invalid
// sequence becomes U+FFFD, so every line is valid JSON.
std::string FormatJsonLogLine(const LogRecord& record);

class StderrSink : public LogSink {
public:
  void Write(const LogRecord& record) override;
};

// Appends one line per record and flushes it, so a crash loses nothing that
// was logged. A file that cannot be opened is reported on stderr once; the
// sink then drops records instead of throwing.
class FileSink : public LogSink {
public:
  explicit FileSink(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  bool isOpen() const { return file_.is_open(); }

  void Write(const LogRecord& record) override;

private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::ofstream file_;
};

class JsonLinesSink : public LogSink {
public:
  // Appends to the file, creating it (and its folders) when missing.
  explicit JsonLinesSink(const std::filesystem::path& path);
  // Writes to a stream the caller keeps alive for the sink's lifetime.
  explicit JsonLinesSink(std::ostream& stream);

  // False only when the file could not be opened.
  bool isOpen() const { return out_ != nullptr; }

  void Write(const LogRecord& record) override;

private:
  std::mutex mutex_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};

// Keeps every record, for tests to assert on exact messages.
class CaptureSink : public LogSink {
public:
  void Write(const LogRecord& record) override;

  std::vector<LogRecord> records() const;
  std::vector<std::string> messages() const;
  bool Contains(LogLevel level, std::string_view exactMessage) const;
  std::size_t Count(LogLevel level, std::string_view exactMessage) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// Captures the log for the lifetime of the object: installs a CaptureSink on
// construction and removes it on destruction. Other sinks keep receiving.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  CaptureSink& sink() { return *sink_; }

  std::vector<LogRecord> records() const { return sink_->records(); }
  std::vector<std::string> messages() const { return sink_->messages(); }
  bool Contains(LogLevel level, std::string_view exactMessage) const { return sink_->Contains(level, exactMessage); }
  std::size_t Count(LogLevel level, std::string_view exactMessage) const { return sink_->Count(level, exactMessage); }
  void Clear() { sink_->Clear(); }

private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
