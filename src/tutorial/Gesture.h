#pragma once
// What the tutorial hand (or its turning arrow) demonstrates.
#include <cstdint>

namespace VXO::Tutorial {

enum class Gesture : int32_t { Hold = 0, Click = 1, PointAt = 2, Spin = 3, SpinFlat = 4 };

}  // namespace VXO::Tutorial
