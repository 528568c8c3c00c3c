/*
 * Names a JSON value by its type for a message, adding the content of scalars and the element
 * count of arrays.
 */
#include "engine/json/json_value_text.h"

#include <fmt/format.h>

namespace engine {

std::string DescribeJsonValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "object";
    case nlohmann::json::value_t::array: return fmt::format("array of {}", value.size());
    case nlohmann::json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      constexpr std::size_t kShown = 40;
      if (s.size() <= kShown) return "string " + value.dump();
      // The cut counts bytes, so it can split a UTF-8 sequence; the replace handler then writes
      // U+FFFD where the default one would throw. The three dots land after the closing quote.
      return "string " +
             nlohmann::json(s.substr(0, kShown)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "...";
    }
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "boolean true" : "boolean false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "number " + value.dump();
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: break;
  }
  return "a value of no JSON type";
}

}  // namespace engine
