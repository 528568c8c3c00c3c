#pragma once
// Shared by the render layer's JSON readers (glTF, animator controllers):
// how a refusal leaves a reader. Values are named with DescribeJsonValue
// (engine/json/json_value_text.h), pointers built with PointerStep
// (engine/json/json_error.h).

#include <string>

namespace engine::json_errors {

// Thrown inside a reader and caught at its entry point, which turns it into
// the reader's error text (a JsonError's Text()).
struct Failure {
  std::string message;
};

}  // namespace engine::json_errors
