/*
 * Parses JSON text under stricter rules than nlohmann's parser and reports faults as a JsonError.
 * ReadCheckedJson checks the size, loads the file and passes its text to ParseCheckedJson, which
 * rules out oversized text and NUL bytes before parsing. During the parse a ParseWatch receives
 * the parser's events and keeps the first fault it finds with its pointer; that fault takes
 * precedence over a syntax error further on.
 */
#include "engine/json/checked_json.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

using nlohmann::json;

// Follows the parse to know where it is, so duplicate keys and excessive
// nesting can be reported with a pointer.
class ParseWatch {
public:
  bool OnEvent(json::parse_event_t event, const json& parsed) {
    // Returning false makes the parser drop the value but read on, so events keep coming after a
    // fault. The first fault is kept, and frames_ is not followed further.
    if (!fault.empty()) return false;
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start: {
        // Counted in the enclosing array before the depth check and the push, since Pointer relies
        // on that count.
        CountElement();
        if (static_cast<int>(frames_.size()) >= kMaxJsonNesting) {
          fault = fmt::format("nesting deeper than {} levels", kMaxJsonNesting);
          pointer = Pointer();
          return false;
        }
        frames_.push_back(Frame{event == json::parse_event_t::array_start, 0, {}, {}});
        return true;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        return true;
      case json::parse_event_t::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) {
          fault = fmt::format("duplicate key \"{}\"", top.key);
          pointer = Pointer();
          return false;
        }
        return true;
      }
      case json::parse_event_t::value: CountElement(); return true;
    }
    return true;
  }

  std::string fault;
  std::string pointer;

private:
  struct Frame {
    bool array;
    std::size_t next;  // index the next array element gets
    std::string key;
    std::set<std::string> keys;
  };

  void CountElement() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
  }

  // The pointer of the value being read: each frame contributes its current
  // key or element index.
  std::string Pointer() const {
    std::string out;
    // An array's `next` is already one past the element being read, hence the - 1. For {"a": [1,
    // {"b": 1, "b": 2}]} the second "b" finds `next` at 2 and gives /a/1/b. Every open array has
    // counted an element by the time this runs, so the subtraction cannot wrap.
    for (const Frame& f : frames_) out = f.array ? PointerStep(out, f.next - 1) : PointerStep(out, f.key);
    return out;
  }

  std::vector<Frame> frames_;
};

// Line and column (both from 1) of the byte at 1-based offset `byte`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, end - lineStart + 1};
}

// nlohmann's message without its "[json.exception...] parse error at line
// L, column C: " preamble; the position is given separately.
std::string Reason(const std::string& what) {
  // Messages without a position, such as "[json.exception.out_of_range.406] number overflow
  // parsing '1e999'", lose just the bracketed part.
  const std::size_t column = what.find("column ");
  if (column != std::string::npos) {
    const std::size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

std::string TooLarge() { return fmt::format("the file is larger than {} bytes", kMaxJsonFileBytes); }

}  // namespace

std::optional<json> ParseCheckedJson(std::string_view text, const std::string& file, JsonError& error) {
  if (text.size() > kMaxJsonFileBytes) {
    error = {file, "", TooLarge()};
    return std::nullopt;
  }
  // The parser takes a NUL for the end of the text and would not read on.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, nul + 1);
    error = {file, "", fmt::format("a NUL byte at line {}, column {}: JSON text holds none", line, column)};
    return std::nullopt;
  }
  ParseWatch watch;
  json result;
  try {
    result = json::parse(
        text.begin(), text.end(),
        [&watch](int, json::parse_event_t event, json& parsed) { return watch.OnEvent(event, parsed); }, true, false);
  } catch (const json::parse_error& e) {
    if (!watch.fault.empty()) {
      error = {file, watch.pointer, watch.fault};
      return std::nullopt;
    }
    const auto [line, column] = LineAndColumn(text, e.byte);
    error = {file, "", fmt::format("JSON syntax error at line {}, column {}: {}", line, column, Reason(e.what()))};
    return std::nullopt;
  } catch (const json::exception& e) {
    // Number overflow: find the literal for its position.
    std::string reason = Reason(e.what());
    const std::size_t quote = reason.find('\'');
    const std::size_t endQuote = quote == std::string::npos ? quote : reason.find('\'', quote + 1);
    if (endQuote != std::string::npos) {
      const std::size_t at = text.find(reason.substr(quote + 1, endQuote - quote - 1));
      if (at != std::string_view::npos) {
        const auto [line, column] = LineAndColumn(text, at + 1);
        error = {file, "", fmt::format("JSON number out of range at line {}, column {}: {}", line, column, reason)};
        return std::nullopt;
      }
    }
    error = {file, "", fmt::format("JSON value refused: {}", reason)};
    return std::nullopt;
  }
  // A fault alone doesn't make the parser throw, so a document with good syntax arrives here with
  // values dropped from `result`.
  if (!watch.fault.empty()) {
    error = {file, watch.pointer, watch.fault};
    return std::nullopt;
  }
  return result;
}

std::optional<json> ReadCheckedJson(const std::filesystem::path& path, const std::string& file, JsonError& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = {file, "", "the file couldn't be read"};
    return std::nullopt;
  }
  // Refused by size before reading, so a huge file isn't loaded first; ParseCheckedJson checks
  // again for text that its callers pass directly.
  if (size > kMaxJsonFileBytes) {
    error = {file, "", TooLarge()};
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = {file, "", "the file couldn't be read"};
    return std::nullopt;
  }
  std::ostringstream buffer;
  // An empty file leaves the text empty, and ParseCheckedJson reports that as a syntax error.
  buffer << in.rdbuf();
  if (in.bad()) {
    error = {file, "", "the file couldn't be read"};
    return std::nullopt;
  }
  return ParseCheckedJson(buffer.str(), file, error);
}

}  // namespace engine
