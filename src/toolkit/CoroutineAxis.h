#pragma once

// The components of a 3-component property that an animation writes.
enum class CoroutineAxis : int { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };
