#include "engine/render/json_errors.h"

namespace engine::json_errors {

std::string Step(const std::string& pointer, std::string_view key) {
  std::string out = pointer + "/";
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string Step(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

std::string Describe(const nlohmann::json& value) {
  using nlohmann::json;
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return value.dump();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return value.dump();
    default: return "an unreadable value";
  }
}

}  // namespace engine::json_errors
