#pragma once
// Shared by the render layer's JSON readers (glTF, animator controllers):
// JSON pointers and the way a refused value is described in a message.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_errors {

// The pointer one key or index deeper, with '~' and '/' escaped.
std::string Step(const std::string& pointer, std::string_view key);
std::string Step(const std::string& pointer, std::size_t index);

// "a string", "an array", "null", "true", "42", ...
std::string Describe(const nlohmann::json& value);

// Thrown inside a reader and caught at its entry point, which turns it into
// the reader's error text.
struct Failure {
  std::string message;
};

}  // namespace engine::json_errors
