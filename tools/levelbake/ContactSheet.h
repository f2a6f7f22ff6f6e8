#pragma once
// One PNG showing every picture the way a parent would judge it: per picture a row with the
// finished picture, each outline on the blank page with its path's anchors (start in green), and
// each region alone in its true colour.
#include <string>
#include <vector>

#include "LevelSource.h"

namespace levelbake {

void WriteContactSheet(const std::vector<LevelSource>& pictures, const std::string& pngPath);

}  // namespace levelbake
