#pragma once
// The browser's OpenGL ES 3 (WebGL 2), under the header and the two queries
// the renderer takes from libepoxy on the desktop: every function is there
// at link time, so nothing is looked up at run time.

#include <GLES3/gl3.h>

// The extensions' header needs the core types above: it goes second.
#include <GLES2/gl2ext.h>

// WebGL 2 is OpenGL ES 3.0.
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
