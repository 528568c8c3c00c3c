// The reader of input files (--input).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/input/pointer_script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const engine::PointerScript script = engine::ParsePointerScript(in, "fuzz.jsonl");
  // A refused file keeps no events.
  if (!script.ok() && !script.events.empty()) __builtin_trap();
  return 0;
}
