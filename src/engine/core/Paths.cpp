/*
 * Works out the assets root on first use and builds the scene and resource paths from it.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
// The lambda runs once, so later changes to the environment have no effect. An empty variable
// counts as unset, and ec turns a failed lookup into the fallback.
std::string& Root() {
  static std::string root = [] {
    if (const char* env = std::getenv("TRACETINT_ASSETS_DIR"); env && *env) return std::string(env);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      auto beside = exe.parent_path() / "assets";
      if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return std::string("assets");
  }();
  return root;
}
}  // namespace

const std::string& Paths::AssetsRoot() { return Root(); }
void Paths::SetAssetsRoot(std::string root) { Root() = std::move(root); }
std::string Paths::ScenePath(const std::string& sceneName) { return Root() + "/Scenes/" + sceneName + ".scene.json"; }
std::string Paths::ResourcesRoot() { return Root() + "/Resources"; }

}  // namespace engine
