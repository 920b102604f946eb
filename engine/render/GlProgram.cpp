/*
 * Compiles a vertex and a fragment shader and links them into one GL program that the object owns.
 * Build sends both stages through Compile, and ThrowIfFailed checks each compile and the link in
 * the same way. Build must succeed before Uniform and Use have a program to work on.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/Gl.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Throws with the driver's log when a compile or link step failed; the failed object is deleted first.
template <class GetStatus, class GetLog, class Delete>
void ThrowIfFailed(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, Delete remove,
                   const std::string& what) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return;
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  remove(object);
  throw std::runtime_error(what + log);
}

GLuint Compile(const char* name, GLenum stage, const std::string& source, bool gles) {
  // GLSL wants the version directive ahead of any other code. ES also has no default precision for
  // floats in fragment shaders or for shadow samplers.
  std::string full =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
  full += source;
  GLuint shader = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  ThrowIfFailed(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): "));
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Build(const char* name, const std::string& vertex, const std::string& fragment, bool gles) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, gles);
  GLuint fs = 0;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles);
  } catch (...) {
    // Compile has already deleted the failed fragment shader, so the vertex shader is what remains
    // to free.
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders live on until the program goes, so this just ties their lifetime to it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  ThrowIfFailed(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                std::string("shader ") + name + " (link): ");
  // Reached only after a good link, so a failed rebuild keeps the previous program usable.
  if (id_) glDeleteProgram(id_);
  id_ = program;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace engine
