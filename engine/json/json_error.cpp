/*
 * Formats a JSON fault as one line of text and builds the pointers that go in it, one step at a
 * time.
 */
#include "engine/json/json_error.h"

namespace engine {

std::string JsonError::Text() const {
  std::string out;
  if (!file.empty()) {
    out = file;
    if (!pointer.empty()) {
      out += " at ";
      out += pointer;
    }
    out += ": ";
  } else if (!pointer.empty()) {
    out = pointer + ": ";
  }
  out += message;
  return out;
}

std::string PointerStep(std::string_view pointer, std::string_view key) {
  std::string out(pointer);
  out += '/';
  // Escaped in a single pass, so the "~" of an escape isn't escaped again: "a/b~c" becomes
  // "/a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PointerStep(std::string_view pointer, std::size_t index) {
  return std::string(pointer) + '/' + std::to_string(index);
}

}  // namespace engine
