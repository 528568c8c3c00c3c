// The least a windowed frame of the game can cost: one flat fill of the whole
// window, straight into it, with the depth and stencil buffer the game's
// window has (cleared each frame, as the game clears them), swapped and
// finished. Nothing is copied: the game draws its frames straight into the
// window too. `--frames N` draws N frames (default 600), then it logs the
// line the game logs after its last frame and ends as the game ends.
//
// Timed from outside against a windowed run of the same number of frames;
// BM_FillFloorFrame (window_frame_bench.cpp) is the same frame inside a
// benchmark, beside BM_WindowedLevelFrame.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <epoxy/gl.h>

#include "engine/platform/process_end.h"
#include "engine/platform/sdl/window.h"

namespace {

bool ReadFrames(int argc, char** argv, long& frames) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") != 0 || i + 1 == argc) return false;
    char* end = nullptr;
    frames = std::strtol(argv[++i], &end, 10);
    if (end == argv[i] || *end != '\0' || frames < 1) return false;
  }
  return true;
}

GLuint Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok == GL_TRUE ? shader : 0;
}

// A program that paints every pixel one colour, from one triangle that
// covers the viewport.
bool UseFill() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)");
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.32, 0.52, 0.3, 1.0); }
)");
  if (!vertex || !fragment) return false;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, 0, "aPosition");
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) return false;
  glUseProgram(program);
  const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
  GLuint vertexArray = 0, buffer = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 600;
  if (!ReadFrames(argc, argv, frames)) {
    std::fprintf(stderr, "usage: fill_floor [--frames N]\n");
    return 2;
  }
  std::string error;
  engine::WindowOptions options;
  options.vsync = false;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "fill_floor: no window: %s\n", error.c_str());
    return 1;
  }
  if (!UseFill()) {
    std::fprintf(stderr, "fill_floor: the fill program was refused\n");
    return 1;
  }
  glViewport(0, 0, window->drawableWidth(), window->drawableHeight());
  // As the game does, each frame waits until the frame two before it is drawn,
  // so the rasteriser never queues more than that.
  GLsync drawn[2] = {nullptr, nullptr};
  for (long i = 0; i < frames; ++i) {
    GLsync& twoBefore = drawn[i % 2];
    if (twoBefore) {
      glClientWaitSync(twoBefore, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
      glDeleteSync(twoBefore);
    }
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window->Present();
    twoBefore = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }
  // Drawn, as the game's last frame is before it says it stopped.
  glFinish();
  std::fprintf(stderr, "[info] Stopped after %ld frames\n", frames);
  engine::EndProcessNow(0);
}
