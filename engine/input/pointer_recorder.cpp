/*
 * Writes one line per event to its own file or to a caller's stream, both reached through out_,
 * which stays null when the file cannot be opened.
 */
#include "engine/input/pointer_recorder.h"

#include <ostream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/pointer_script_file.h"

namespace engine {

PointerRecorder::PointerRecorder(const std::filesystem::path& path) : name_(path.string()) {
  std::error_code ec;
  // An error here is not examined; if the folder is missing, the open below fails and is reported.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (file_.is_open()) {
    out_ = &file_;
  } else {
    Log::Error(fmt::format("Input recording '{}' cannot be written: the file cannot be opened", name_));
  }
}

PointerRecorder::PointerRecorder(std::ostream& out) : name_("stream"), out_(&out) {}

void PointerRecorder::Record(double time, const RawPointerEvent& event) {
  if (!out_) return;
  *out_ << FormatPointerScriptLine({time, event}) << '\n';
  out_->flush();
  // The stream keeps its error state, so later calls end here too, uncounted.
  if (!*out_) {
    if (!failed_) Log::Error(fmt::format("Input recording '{}' failed: a line could not be written", name_));
    failed_ = true;
    return;
  }
  ++count_;
}

}  // namespace engine
