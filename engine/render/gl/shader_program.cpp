/*
 * Turns GLSL source text into linked GL programs and sets their uniforms. BuildAll works in
 * passes: start the compiles, check them and start the links, then collect the link results. A
 * `Pending` record owns the GL names of one program along the way, until a finished program is
 * handed to a ShaderProgram. Build is the same path with a single source. The first failure stops
 * the batch, and whatever was made up to then is deleted before returning. Uniform locations are
 * looked up on first use and remembered per program.
 */
#include "engine/render/gl/shader_program.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating NUL in the length, so 1 means an empty log just as 0 does.
  if (length <= 1) return "(the driver gave no log)";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

GLuint StartCompile(GLenum stage, std::string_view source) {
  const GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  // A string_view need not end in a NUL, so the length is passed along with the pointer.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  return shader;
}

// Asking for the compile status makes the driver finish that stage, so this is called after every
// stage has been started. `error` is written on failure only.
bool Compiled(GLuint shader, GLenum stage, std::string_view name, std::string& error) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  error =
      "Shader \"" + std::string(name) + "\": the " + stageName + " stage failed to compile: " + InfoLog(shader, false);
  return false;
}

// A program being built: its stages are compiling, then it is linking.
struct Pending {
  // A view into the caller's ShaderSource, valid for as long as BuildAll runs.
  std::string_view name;
  GLuint vertex = 0;
  GLuint fragment = 0;
  GLuint program = 0;
};

// A shader still attached to a program is only marked for deletion, so the stages are detached
// first. `program` itself is left alone.
void DeleteStages(Pending& p) {
  if (p.program) {
    if (p.vertex) glDetachShader(p.program, p.vertex);
    if (p.fragment) glDetachShader(p.program, p.fragment);
  }
  if (p.vertex) glDeleteShader(p.vertex);
  if (p.fragment) glDeleteShader(p.fragment);
  p.vertex = p.fragment = 0;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string name, std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& error) {
  const ShaderSource source{name, std::string(vertexSource), std::string(fragmentSource)};
  const ShaderSource* one[] = {&source};
  auto built = BuildAll(one, error);
  if (built.empty()) return nullptr;
  // BuildAll has copied the name out of `source` by now, so the string it viewed may be moved
  // from.
  built.front()->name_ = std::move(name);
  return std::move(built.front());
}

std::vector<std::unique_ptr<ShaderProgram>> ShaderProgram::BuildAll(std::span<const ShaderSource* const> sources,
                                                                    std::string& error) {
  std::vector<Pending> pending;
  pending.reserve(sources.size());
  for (const ShaderSource* source : sources)
    pending.push_back({source->name, StartCompile(GL_VERTEX_SHADER, source->vertex),
                       StartCompile(GL_FRAGMENT_SHADER, source->fragment), 0});

  bool ok = true;
  for (Pending& p : pending) {
    if (!Compiled(p.vertex, GL_VERTEX_SHADER, p.name, error) ||
        !Compiled(p.fragment, GL_FRAGMENT_SHADER, p.name, error)) {
      ok = false;
      // Later entries keep `program` at 0; the next loop still deletes their shaders.
      break;
    }
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    // Slot bindings take effect at link time, so they have to come before glLinkProgram.
    glBindAttribLocation(p.program, kPositionSlot, "aPosition");
    glBindAttribLocation(p.program, kNormalSlot, "aNormal");
    glBindAttribLocation(p.program, kUvSlot, "aUv");
    glBindAttribLocation(p.program, kColorSlot, "aColor");
    glLinkProgram(p.program);
  }

  std::vector<std::unique_ptr<ShaderProgram>> built;
  for (Pending& p : pending) {
    // The program keeps what it needs; the stages can go once it is linked.
    DeleteStages(p);
    if (!ok || !p.program) continue;
    GLint linked = GL_FALSE;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = "Shader \"" + std::string(p.name) + "\": the program failed to link: " + InfoLog(p.program, true);
      ok = false;
      // With `ok` false the remaining entries are only cleaned up, which keeps the first failure
      // in `error`.
      continue;
    }
    built.push_back(std::unique_ptr<ShaderProgram>(new ShaderProgram(std::string(p.name), p.program)));
    // The ShaderProgram owns the GL program now; a zero here keeps the loop below from deleting
    // it.
    p.program = 0;
  }
  for (Pending& p : pending)
    if (p.program) glDeleteProgram(p.program);
  if (!ok) built.clear();
  return built;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Use() const { glUseProgram(program_); }

GLint ShaderProgram::Location(std::string_view uniform) const {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  std::string key(uniform);
  const GLint location = glGetUniformLocation(program_, key.c_str());
  // A missing uniform's -1 is remembered too, so GL is asked once per name.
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
void ShaderProgram::Set(std::string_view uniform, const glm::mat3& value) const {
  // glm stores matrices column by column, as GL expects, hence no transpose.
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(std::string_view uniform, const Mat4& value) const {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
