/*
 * Picks the wording for a refused JSON value: booleans and numbers show what was written, while
 * strings, arrays and objects are named by kind only, so long content never floods the message.
 */
#include "engine/render/json_errors.h"

namespace engine::json_errors {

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
