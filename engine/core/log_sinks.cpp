/*
 * Turns log records into text or JSON lines and delivers them to stderr, a file, a caller's stream
 * or memory. The file-backed sinks open their file once, on construction, through OpenForAppend;
 * if that fails, their Write returns without output. FileSink, JsonLinesSink and CaptureSink hold
 * their own mutex for a whole Write, while StderrSink relies on a single fwrite per line.
 * LogCapture ties a CaptureSink's registration with Log to its own lifetime.
 */
#include "engine/core/log_sinks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <system_error>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes
// there are not one (bad lead byte, missing or bad continuation, overlong
// form, surrogate, or beyond U+10FFFF).
std::size_t ValidUtf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // The second byte's range is narrowed for four leads, which rules out overlong forms, surrogates
  // and values past U+10FFFF: E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80
  // would be the surrogate U+D800.
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text counts as invalid.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = ValidUtf8Length(text, i);
      if (length == 0) {
        // Only one byte is skipped, so the next is judged afresh: E2 82 41 gives two replacements
        // and then a plain A.
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

void ReportOpenFailure(const std::filesystem::path& path, int error) {
  const std::string line =
      FormatLogLine({LogLevel::Warning, "Cannot open log file " + path.string() + ": " + std::strerror(error)});
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Opens for appending, creating missing folders; reports a failure on stderr.
void OpenForAppend(std::ofstream& file, const std::filesystem::path& path) {
  std::error_code ignored;
  // A bare file name has no parent to create. A folder that cannot be made shows up as the failed
  // open below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  // Cleared so that an error left by an earlier call is not reported as this one's cause.
  errno = 0;
  file.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!file.is_open()) ReportOpenFailure(path, errno != 0 ? errno : ENOENT);
}

}  // namespace

std::string FormatLogLine(const LogRecord& record) {
  std::string line;
  // Ten covers the longest prefix, "[warning] ".
  line.reserve(record.message.size() + 10);
  line += '[';
  line += LogLevelName(record.level);
  line += "] ";
  line += record.message;
  return line;
}

std::string FormatJsonLogLine(const LogRecord& record) {
  std::string line;
  // 32 is exactly the frame around a warning's message; escapes can still make the line grow.
  line.reserve(record.message.size() + 32);
  line += "{\"level\":";
  AppendJsonString(line, LogLevelName(record.level));
  line += ",\"message\":";
  AppendJsonString(line, record.message);
  line += '}';
  return line;
}

void StderrSink::Write(const LogRecord& record) {
  std::string line = FormatLogLine(record);
  line += '\n';
  // One call per line keeps records from different threads whole.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The body must use path_, as the parameter has been moved from.
FileSink::FileSink(std::filesystem::path path) : path_(std::move(path)) { OpenForAppend(file_, path_); }

void FileSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  if (!file_.is_open()) return;
  file_ << FormatLogLine(record) << '\n';
  file_.flush();
}

JsonLinesSink::JsonLinesSink(const std::filesystem::path& path) {
  OpenForAppend(file_, path);
  // Stays null after a failed open, which is what isOpen and Write test.
  if (file_.is_open()) out_ = &file_;
}

JsonLinesSink::JsonLinesSink(std::ostream& stream) : out_(&stream) {}

void JsonLinesSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  if (out_ == nullptr) return;
  *out_ << FormatJsonLogLine(record) << '\n';
  out_->flush();
}

void CaptureSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

// Returns a copy made under the lock, so callers can walk it while other threads log.
std::vector<LogRecord> CaptureSink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> CaptureSink::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(records_.size());
  for (const LogRecord& r : records_) result.push_back(r.message);
  return result;
}

// Takes no lock itself: Count locks mutex_, which one thread cannot lock twice.
bool CaptureSink::Contains(LogLevel level, std::string_view exactMessage) const {
  return Count(level, exactMessage) > 0;
}

std::size_t CaptureSink::Count(LogLevel level, std::string_view exactMessage) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.message == exactMessage;
  }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

LogCapture::LogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }

// Runs before sink_ is released, so the address still names a live sink.
LogCapture::~LogCapture() { Log::RemoveSink(sink_.get()); }

}  // namespace engine
