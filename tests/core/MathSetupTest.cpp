// GLM first, before any engine header: it must still be set up the engine's way.
#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/Math.h"

namespace {

template <class V>
constexpr bool HasColourNames = requires(V v) {
  v.r;
};

TEST(MathSetupTest, GlmHasOnlyTheXyzwNamesEvenWhenIncludedBeforeTheEngine) {
  static_assert(!HasColourNames<glm::vec3>, "GLM_FORCE_XYZW_ONLY must come from the build");
  engine::Vector3 v{1, 2, 3};
  EXPECT_EQ(v.x + v.y + v.z, 6);
}

}  // namespace
