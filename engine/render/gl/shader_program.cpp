#include "engine/render/gl/shader_program.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return "(the driver gave no log)";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

GLuint Compile(GLenum stage, std::string_view source, const std::string& name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    error = "Shader \"" + name + "\": the " + stageName + " stage failed to compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string name, std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vertex) return nullptr;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, kPositionSlot, "aPosition");
  glBindAttribLocation(program, kNormalSlot, "aNormal");
  glBindAttribLocation(program, kUvSlot, "aUv");
  glBindAttribLocation(program, kColorSlot, "aColor");
  glLinkProgram(program);
  // The program keeps what it needs; the stages can go at once.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "Shader \"" + name + "\": the program failed to link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::move(name), program));
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Use() const { glUseProgram(program_); }

GLint ShaderProgram::Location(std::string_view uniform) const {
  std::string key(uniform);
  auto it = locations_.find(key);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_, key.c_str());
  locations_.emplace(std::move(key), location);
  return location;
}

void ShaderProgram::Set(std::string_view uniform, int value) const { glUniform1i(Location(uniform), value); }
void ShaderProgram::Set(std::string_view uniform, float value) const { glUniform1f(Location(uniform), value); }
void ShaderProgram::Set(std::string_view uniform, Vec2 value) const {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, Vec3 value) const {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, Vec4 value) const {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Mat4& value) const {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
