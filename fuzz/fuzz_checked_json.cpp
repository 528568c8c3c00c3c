// The checked JSON reader of every content file: records, templates, scenes,
// materials, animators and glTF documents all go through it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/checked_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::JsonError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::ParseCheckedJson(text, "fuzz.json", error);
  return 0;
}
