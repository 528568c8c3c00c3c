/*
 * Turns the state of the current GL context into plain values and text for starting the backend
 * and for error messages. QueryContext fills a ContextInfo, and SupportsBackend judges that struct
 * without calling GL, so a missing context reaches it as an empty version string.
 * LetEpoxyFindLibGl is of use only ahead of the first GL calls, and QueryContext already makes
 * some.
 */
#include "engine/render/gl/gl_context.h"

#include <dlfcn.h>

#include <epoxy/gl.h>

#include "engine/platform/sdl/sdl_threads.h"

namespace engine::gl {
namespace {

std::string ReadString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString gives null on failure, and building a std::string from null is undefined.
  return text ? std::string(text) : std::string();
}

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "GL error";
  }
}

}  // namespace

void LetEpoxyFindLibGl() {
#if !defined(__EMSCRIPTEN__)
  // Loaded once and kept for the process, as epoxy keeps its handle.
  [[maybe_unused]] static void* const libGl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
#endif
}

ContextInfo QueryContext() {
  ContextInfo info;
  // GL calls without a current context are undefined (epoxy may abort).
  if (!HasCurrentGlContext()) return info;
  info.version = ReadString(GL_VERSION);
  info.renderer = ReadString(GL_RENDERER);
  info.vendor = ReadString(GL_VENDOR);
  if (info.version.empty()) return info;
  info.es = !epoxy_is_desktop_gl();
  // epoxy gives ten times the major number plus the minor: 32 becomes major 3, minor 2.
  const int version = epoxy_gl_version();
  info.major = version / 10;
  info.minor = version % 10;
  return info;
}

bool SupportsBackend(const ContextInfo& info, std::string& error) {
  if (info.version.empty()) {
    error = "no current GL context";
    return false;
  }
  if (!info.es || info.major < 3) {
    error = "OpenGL ES 3.0 or later is needed; the context is \"" + info.version + "\"";
    return false;
  }
  return true;
}

std::string TakeErrors() {
  std::string text;
  // Bounded: a lost context may report an error on every call.
  for (int i = 0; i < 16; ++i) {
    // GL may hold several error flags and each call clears one, hence the loop.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    if (!text.empty()) text += ", ";
    text += ErrorName(error);
  }
  return text;
}

}  // namespace engine::gl
