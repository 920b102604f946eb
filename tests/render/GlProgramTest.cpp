/*
 * Builds one good shader program, then tries three broken ones on the same GlProgram object. Each
 * failure has to throw a message naming the step that failed, followed by the driver's log, and
 * leave the first program's id in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "RenderFixture.h"
#include "engine/render/GlProgram.h"

using engine::GlProgram;

namespace {

// Neither source has a #version line. The same text goes to Build for both kinds of context, with
// `gles` telling it which one is in use.
const char* kVertex = "layout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
const char* kFragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

using GlProgramTest = RenderTest;

// The message a failed build throws, or "" when it builds.
std::string BuildError(GlProgram& program, const char* vertex, const char* fragment, bool gles) {
  try {
    program.Build("probe", vertex, fragment, gles);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST_F(GlProgramTest, EachFailingStepIsNamedWithTheDriversLogAndTheLastGoodProgramStays) {
  GlProgram program;
  ASSERT_EQ(BuildError(program, kVertex, kFragment, gles()), "");
  unsigned good = program.id();
  // Zero is OpenGL's name for no program, so without this check the later comparisons could pass
  // with nothing built.
  ASSERT_NE(good, 0u);

  struct Case {
    const char* vertex;
    const char* fragment;
    const char* step;
  };
  const Case cases[] = {
      {"void main() { gl_Position = undeclared; }\n", kFragment, "shader probe (vertex): "},
      {kVertex, "out vec4 fragColor;\nvoid main() { fragColor = 1.0 + ; }\n", "shader probe (fragment): "},
      // Both stages compile; they declare one uniform with two types.
      {"layout(location = 0) in vec3 aPosition;\nuniform vec3 uShared;\n"
       "void main() { gl_Position = vec4(aPosition + uShared, 1.0); }\n",
       "uniform vec4 uShared;\nout vec4 fragColor;\nvoid main() { fragColor = uShared; }\n", "shader probe (link): "},
  };
  for (const Case& c : cases) {
    std::string error = BuildError(program, c.vertex, c.fragment, gles());
    // Searching backwards from position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(error.rfind(c.step, 0), 0u) << error;
    // The message has to go on past the prefix: "shader probe (link): " has 21 characters, so at
    // least 22 are needed.
    EXPECT_GT(error.size(), std::string(c.step).size()) << "no driver log in: " << error;
    EXPECT_EQ(program.id(), good) << c.step;
  }
}

}  // namespace
