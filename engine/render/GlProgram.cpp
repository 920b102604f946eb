#include "engine/render/GlProgram.h"

#include "engine/render/Gl.h"

#include <stdexcept>

namespace engine {
namespace {

GLuint Compile(const char* name, GLenum stage, const std::string& source, bool gles) {
  std::string full =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
  full += source;
  GLuint shader = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name +
                             (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
  }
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
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace engine
