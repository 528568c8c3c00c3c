#pragma once
// Silences the standard error stream while it lives. Drivers probed on the
// way to a window or an audio device (Wayland and X11 without a display,
// ALSA without a sound card) print their own complaints there; SDL's error,
// which the caller reports, says what counts.

namespace engine {

class QuietStderr {
public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  int saved_ = -1;
};

}  // namespace engine
