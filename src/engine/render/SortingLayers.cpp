/*
 * Keeps one process-wide list of names whose positions serve as sort indices; replacing the list
 * can change what an index stands for, so look indices up again after Set.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> l{"Background", "Default", "Foreground", "UI", "Effects"};
  return l;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  // IndexOf falls back on this entry; without it an unknown name would get an index one past the
  // end.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

int SortingLayers::IndexOf(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
  return int(it - l.begin());
}

}  // namespace engine
