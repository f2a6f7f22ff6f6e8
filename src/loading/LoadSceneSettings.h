#pragma once
// The scene loader's settings asset ("Load scene settings"): where its overlay sorts and which
// template is the default loading animation.
#include <cstdint>
#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO {

struct LoadSceneSettings {
  static constexpr const char* AssetName = "Load scene settings";

  std::string layer = "Default";
  int32_t orderInLayer = 0;
  engine::AssetReference loadSceneAnimDefault;

  const std::string& Layer() const { return layer; }
  int32_t OrderInLayer() const { return orderInLayer; }
  const engine::AssetReference& LoadSceneAnimDefault() const { return loadSceneAnimDefault; }

  void Fields(engine::FieldVisitor& v) {
    v("layer", layer);
    v("orderInLayer", orderInLayer);
    v("loadSceneAnimDefault", loadSceneAnimDefault);
  }
};

}  // namespace VXO
