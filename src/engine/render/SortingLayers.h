#pragma once
// Named sorting layers in drawing order (back to front). "Default" is always present; an unknown
// name sorts as "Default".
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  static void Set(std::vector<std::string> namesBackToFront);
  static const std::vector<std::string>& Names();
  static int IndexOf(const std::string& name);
};

}  // namespace engine
