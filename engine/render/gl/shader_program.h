#pragma once
// A linked GL program made from GLSL ES source. Building never throws: a
// stage that does not compile or a program that does not link gives no
// program and an error naming the shader, the stage and the driver's log.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace engine::gl {

// Attribute slots every built-in program binds before linking, so one vertex
// array layout serves them all.
enum AttributeSlot : GLuint {
  kPositionSlot = 0,
  kNormalSlot = 1,
  kUvSlot = 2,
  kColorSlot = 3,
};

struct ShaderSource {
  std::string_view name;
  std::string vertex;
  std::string fragment;
};

class ShaderProgram {
public:
  // Needs a current context. On failure returns nullptr and sets `error` to
  // e.g. `Shader "Lit": the fragment stage failed to compile: 0:3(1): error: ...`.
  static std::unique_ptr<ShaderProgram> Build(std::string name, std::string_view vertexSource,
                                              std::string_view fragmentSource, std::string& error);
  // Builds them all in one batch: every stage is handed to the driver before
  // the first result is asked for, so a driver that compiles in the
  // background does them side by side. One program per source, in order;
  // empty, with the first failure in `error`, when any fails.
  static std::vector<std::unique_ptr<ShaderProgram>> BuildAll(std::span<const ShaderSource* const> sources,
                                                              std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  const std::string& name() const { return name_; }
  GLuint id() const { return program_; }
  void Use() const;

  // -1 for a uniform the program does not have (or the compiler removed);
  // setting one is then a no-op, as in GL.
  GLint Location(std::string_view uniform) const;
  bool Has(std::string_view uniform) const { return Location(uniform) >= 0; }
  // The program must be in use.
  void Set(std::string_view uniform, int value) const;
  void Set(std::string_view uniform, float value) const;
  void Set(std::string_view uniform, Vec2 value) const;
  void Set(std::string_view uniform, Vec3 value) const;
  void Set(std::string_view uniform, Vec4 value) const;
  void Set(std::string_view uniform, const glm::mat3& value) const;
  void Set(std::string_view uniform, const Mat4& value) const;

private:
  ShaderProgram(std::string name, GLuint program) : name_(std::move(name)), program_(program) {}

  std::string name_;
  GLuint program_ = 0;
  // Looked up by the caller's view, without making a string each time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine::gl
