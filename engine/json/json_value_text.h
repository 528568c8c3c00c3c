#pragma once
// The one way a refused JSON value is named in a message, whichever reader
// refused it: "string \"fast\"", "number 2.5", "boolean true", "null",
// "object", "array of 2". Long strings are cut after 40 characters.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

std::string DescribeJsonValue(const nlohmann::json& value);

}  // namespace engine
