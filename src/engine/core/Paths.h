#pragma once
// Where the baked assets live: <root>/Scenes/<name>.scene.json and <root>/Resources/...
// The root is TRACETINT_ASSETS_DIR, else "assets" beside the executable, else ./assets.
#include <string>

namespace engine {

class Paths {
 public:
  static const std::string& AssetsRoot();
  static void SetAssetsRoot(std::string root);
  static std::string ScenePath(const std::string& sceneName);
  static std::string ResourcesRoot();
};

}  // namespace engine
