#pragma once
// Screen directions and axes, as designers pick them for drag hints.
#include <cstdint>

namespace VXO::Common {

enum class Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class Orientation : int32_t { Horizontal = 0, Vertical = 1 };

}  // namespace VXO::Common
