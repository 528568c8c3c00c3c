#pragma once
// What the current GL context is, and the check that it is good enough for
// this backend (OpenGL ES 3.0 or later). Needs a current context.

#include <string>

namespace engine::gl {

struct ContextInfo {
  std::string version;   // GL_VERSION as the driver gives it
  std::string renderer;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  std::string vendor;
  int major = 0;
  int minor = 0;
  bool es = false;
};

// Reads the current (SDL-made) context; every field is empty or zero
// without one.
ContextInfo QueryContext();

// True for a GL ES 3.0+ context; otherwise false with the reason in `error`.
bool SupportsBackend(const ContextInfo& info, std::string& error);

// Makes libepoxy's first use of each GL function cheap under EGL. Before
// resolving a function epoxy asks whether a GLX context is current, which it
// learns by looking for an already loaded libGL (dlopen with RTLD_NOLOAD,
// which searches the library path every time it finds nothing). Nothing
// loads libGL under EGL, so a start paid about 200 such searches, some 10 ms.
// With libGL loaded the first look finds it and epoxy keeps the handle; it
// then sees no GLX context and goes on to EGL as before. Harmless where libGL
// is missing (nothing changes) or already loaded (GLX). In the browser there
// is no epoxy, and nothing to do.
void LetEpoxyFindLibGl();

// Every pending GL error as text ("GL_INVALID_ENUM, GL_OUT_OF_MEMORY"), or
// empty when there is none; reading clears them.
std::string TakeErrors();

}  // namespace engine::gl
