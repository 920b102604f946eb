#pragma once

// Which values a transform animation reads and writes: world values, or the
// transform's own (local) values.
enum class Space : int { World = 0, Self = 1 };
