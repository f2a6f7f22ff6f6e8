#pragma once
// Renders a recipe into mono samples in -1..1.
#include <vector>

#include "Recipe.h"

namespace soundbake {

std::vector<float> Render(const Recipe& r);

}  // namespace soundbake
