#pragma once
// Shared by the render layer's JSON readers (glTF, animator controllers):
// the way a refused value is described in a message. Pointers are built with
// PointerStep (engine/json/json_error.h).

#include <string>

#include <nlohmann/json.hpp>

namespace engine::json_errors {

// "a string", "an array", "null", "true", "42", ...
std::string Describe(const nlohmann::json& value);

// Thrown inside a reader and caught at its entry point, which turns it into
// the reader's error text (a JsonError's Text()).
struct Failure {
  std::string message;
};

}  // namespace engine::json_errors
