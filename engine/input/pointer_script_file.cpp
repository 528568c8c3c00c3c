/*
 * Reads and writes pointer events as JSON lines. ReadPointerScriptFile opens a file and hands it
 * to ParsePointerScript, which takes one line at a time from ReadLine, skips blank ones and has
 * ParseLine check the rest. The time of an accepted line becomes the lower limit for the next, and
 * the first fault empties the event list and leaves only an error. FormatPointerScriptLine goes
 * the other way and omits what ParseLine fills in by default.
 */
#include "engine/input/pointer_script_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/shortest_text.h"

namespace engine {

namespace {

using nlohmann::json;

// Returns nothing and sets `error` when the key is absent or not a number; `error` is left alone
// on success, so ParseLine can share one string across its calls.
std::optional<double> Number(const json& line, const char* key, std::string& error) {
  const auto it = line.find(key);
  if (it == line.end()) {
    error = fmt::format("missing \"{}\"", key);
    return std::nullopt;
  }
  if (!it->is_number()) {
    error = fmt::format("\"{}\" must be a number", key);
    return std::nullopt;
  }
  return it->get<double>();
}

// Positions are floats; a larger number would become infinite.
std::optional<float> Coordinate(const json& line, const char* key, std::string& error) {
  const auto value = Number(line, key, error);
  if (!value) return std::nullopt;
  if (std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
    error = fmt::format("\"{}\" is out of range", key);
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

// The line as a JSON value, or a discarded value; `duplicate` names the
// first key that an object of the line gives twice.
json ParseJson(std::string_view text, std::string& duplicate) {
  // One set of keys per open object, innermost last, so {"t": 1, "a": {"t": 2}} has no duplicate
  // while {"t": 1, "t": 2} has one. The parser itself would keep one value and say nothing, which
  // is why the keys are watched here.
  std::vector<std::set<std::string, std::less<>>> openObjects;
  const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      openObjects.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      if (!openObjects.empty()) openObjects.pop_back();
    } else if (event == json::parse_event_t::key && !openObjects.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!openObjects.back().insert(key).second && duplicate.empty()) duplicate = key;
    }
    return true;
  };
  // The last argument turns exceptions off, so bad syntax, trailing text or a number too large for
  // a double gives a discarded value.
  return json::parse(text.begin(), text.end(), noteKeys, false);
}

// Fills `out` from one non-blank line, or says what is wrong with it.
std::string ParseLine(std::string_view text, double previousTime, TimedPointerEvent& out) {
  // Checked before the parse, because nlohmann's lexer takes a NUL for the end of input and would
  // ignore what follows it.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    return fmt::format("a NUL byte at column {}", nul + 1);
  std::string duplicate;
  const json line = ParseJson(text, duplicate);
  if (line.is_discarded()) return "not valid JSON";
  if (!duplicate.empty()) return fmt::format("\"{}\" is given twice", duplicate);
  if (!line.is_object()) return "expected a JSON object";
  for (const auto& [key, value] : line.items()) {
    (void)value;
    // Unknown keys are refused so that a misspelt optional key, such as "buton", isn't silently
    // read as its default.
    if (key != "t" && key != "type" && key != "x" && key != "y" && key != "device" && key != "button" && key != "wheel")
      return fmt::format("unknown key \"{}\"", key);
  }

  std::string error;
  const auto t = Number(line, "t", error);
  if (!t) return error;
  if (*t < 0.0) return "\"t\" must not be negative";
  // Equal times pass, so a press and a release can share one moment; they keep the order of their
  // lines.
  if (*t < previousTime) return fmt::format("\"t\" {} is earlier than the line before ({})", *t, previousTime);

  const auto type = line.find("type");
  if (type == line.end()) return "missing \"type\"";
  const auto parsedType =
      type->is_string() ? ParsePointerActionType(type->get_ref<const std::string&>()) : std::nullopt;
  if (!parsedType) return "\"type\" must be \"move\", \"press\", \"release\" or \"wheel\"";

  const auto x = Coordinate(line, "x", error);
  if (!x) return error;
  const auto y = Coordinate(line, "y", error);
  if (!y) return error;

  PointerDevice device = PointerDevice::Script;
  if (const auto d = line.find("device"); d != line.end()) {
    const auto parsed = d->is_string() ? ParsePointerDevice(d->get_ref<const std::string&>()) : std::nullopt;
    if (!parsed) return "\"device\" must be \"mouse\", \"touch\" or \"script\"";
    device = *parsed;
  }
  int button = 0;
  if (const auto b = line.find("button"); b != line.end()) {
    // 1.0 is refused, as is_number_integer takes no floating-point value. An unsigned value too
    // large for int64_t comes out negative and fails the lower bound.
    if (!b->is_number_integer() || b->get<std::int64_t>() < 0 || b->get<std::int64_t>() > 255)
      return "\"button\" must be a whole number from 0 to 255";
    button = static_cast<int>(b->get<std::int64_t>());
  }

  // A wheel line says how far the wheel turned; no other line may.
  float wheel = 0.0f;
  if (*parsedType == PointerActionType::Wheel) {
    const auto turn = Coordinate(line, "wheel", error);
    if (!turn) return error;
    wheel = *turn;
  } else if (line.contains("wheel")) {
    return "\"wheel\" belongs to a \"wheel\" line only";
  }

  out.time = *t;
  out.event.type = *parsedType;
  out.event.wheel = {0.0f, wheel};
  out.event.windowPosition = {*x, *y};
  out.event.device = device;
  out.event.button = button;
  return {};
}

enum class LineRead { Line, End, TooLong };

// One line without its line break ("\n", or "\r\n"), reading at most one
// byte past the limit so an endless line is never held whole.
LineRead ReadLine(std::istream& in, std::string& text) {
  text.clear();
  std::streambuf* buffer = in.rdbuf();
  using Traits = std::char_traits<char>;
  for (;;) {
    const Traits::int_type c = buffer->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      break;
    }
    if (Traits::to_char_type(c) == '\n') break;
    text += Traits::to_char_type(c);
    // One more byte may still be the "\r" of a "\r\n".
    if (text.size() > kMaxPointerScriptLine + 1) return LineRead::TooLong;
  }
  // A line of 65536 bytes ended by "\r\n" stands here with 65537 and loses the "\r"; one of 65537
  // bytes ended by "\n" alone keeps its length and is refused.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.size() > kMaxPointerScriptLine) return LineRead::TooLong;
  // A last line with no line break still comes back as Line; the next call then finds no bytes and
  // returns End. An empty line in mid-file has not set eofbit, so it is a Line too.
  if (text.empty() && in.eof()) return LineRead::End;
  return LineRead::Line;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

template <class T>
std::string Shortest(T value) {
  return ShortestText(value);
}

}  // namespace

PointerScript ParsePointerScript(std::istream& in, std::string_view sourceName) {
  PointerScript script;
  std::string text;
  int lineNumber = 0;
  double previousTime = 0.0;
  for (LineRead read; (read = ReadLine(in, text)) != LineRead::End;) {
    ++lineNumber;
    if (read == LineRead::TooLong) {
      script.events.clear();
      script.error =
          fmt::format("{}:{}: the line is longer than {} bytes", sourceName, lineNumber, kMaxPointerScriptLine);
      return script;
    }
    if (IsBlank(text)) continue;
    TimedPointerEvent event;
    const std::string error = ParseLine(text, previousTime, event);
    if (!error.empty()) {
      script.events.clear();
      script.error = fmt::format("{}:{}: {}", sourceName, lineNumber, error);
      return script;
    }
    previousTime = event.time;
    script.events.push_back(event);
  }
  if (in.bad()) {
    script.events.clear();
    script.error = fmt::format("{}: read error after line {}", sourceName, lineNumber);
  }
  return script;
}

PointerScript ReadPointerScriptFile(const std::filesystem::path& path) {
  std::error_code ec;
  // On some platforms a folder opens like a file and fails only when read. A missing path gives
  // false here and is reported by the open below.
  if (std::filesystem::is_directory(path, ec)) {
    PointerScript script;
    script.error = fmt::format("{}: is a folder, not an input file", path.string());
    return script;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    PointerScript script;
    script.error = fmt::format("{}: cannot be opened", path.string());
    return script;
  }
  return ParsePointerScript(in, path.string());
}

std::string FormatPointerScriptLine(const TimedPointerEvent& event) {
  const RawPointerEvent& e = event.event;
  std::string line =
      fmt::format(R"({{"t": {}, "type": "{}", "x": {}, "y": {})", Shortest(event.time), PointerActionTypeName(e.type),
                  Shortest(e.windowPosition.x), Shortest(e.windowPosition.y));
  // Left out when it equals ParseLine's default: a scripted press with button 0 has just t, type,
  // x and y.
  if (e.device != PointerDevice::Script) line += fmt::format(R"(, "device": "{}")", PointerDeviceName(e.device));
  if (e.button != 0) line += fmt::format(R"(, "button": {})", e.button);
  // ParseLine requires "wheel" on a wheel line and refuses it on any other, so it is written under
  // exactly that condition, even when it is 0.
  if (e.type == PointerActionType::Wheel) line += fmt::format(R"(, "wheel": {})", Shortest(e.wheel.y));
  line += "}";
  return line;
}

}  // namespace engine
