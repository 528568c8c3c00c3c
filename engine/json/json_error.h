#pragma once
// Where a JSON document was refused and why, in the one form every reader
// reports: "FILE at POINTER: what was expected" ("FILE: ..." for the whole
// document).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonError {
  std::string file;     // "records/enemies/blob.json"; empty for faults outside any file
  std::string pointer;  // "/speed"; empty for the whole document
  std::string message;  // "expected float, found string \"fast\""

  bool empty() const { return message.empty(); }
  // "records/enemies/blob.json at /speed: expected float, found string \"fast\""
  std::string Text() const;
};

// RFC 6901 pointer steps: "~" and "/" inside a key are escaped.
std::string PointerStep(std::string_view pointer, std::string_view key);
std::string PointerStep(std::string_view pointer, std::size_t index);

}  // namespace engine
