#pragma once
// Writes the pointer events the input system takes from its sources, one line
// each in the input-file format (pointer_script_file.h), so that replaying the
// file delivers the same events in the same frames. Each line is flushed as it
// is written, so a crash loses nothing recorded before it.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>

#include "engine/input/pointer_action.h"

namespace engine {

class PointerRecorder {
public:
  // Creates or empties the file (and creates its folders). When it cannot be
  // opened an error is logged and isOpen() is false; Record then does nothing.
  explicit PointerRecorder(const std::filesystem::path& path);
  // Writes to a stream the caller keeps alive for the recorder's lifetime.
  explicit PointerRecorder(std::ostream& out);
  PointerRecorder(const PointerRecorder&) = delete;
  PointerRecorder& operator=(const PointerRecorder&) = delete;

  bool isOpen() const { return out_ != nullptr; }
  // Lines written so far.
  std::size_t count() const { return count_; }

  // `time`: the unscaled time of the frame that delivers the event. A failed
  // write is logged once as an error.
  void Record(double time, const RawPointerEvent& event);

private:
  std::string name_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  std::size_t count_ = 0;
  bool failed_ = false;
};

}  // namespace engine
