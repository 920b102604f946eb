#pragma once
#include <string>

namespace engine {

// A linked GLSL program. Sources are written to the subset that GL 3.3 core
// and GLES 3.0 share; the version line is added for the context in use.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Throws std::runtime_error with the driver's log when a stage fails.
  void Build(const char* name, const std::string& vertex, const std::string& fragment, bool gles);
  unsigned id() const { return id_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace engine
