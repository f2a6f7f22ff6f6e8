#pragma once
// Typed loading from the resource folder, through the engine's asset cache: loading one name twice
// gives the same asset. A missing asset gives null (the cache logs which).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Sprite.h"

namespace VXO::Common {

class LoadSource {
 public:
  template <class T> static std::shared_ptr<T> LoadObject(const std::string& path) {
    return engine::Resources::Load<T>(path);
  }

  // A settings record holding a list of sprites.
  struct SpriteArr {
    std::vector<engine::SpriteRef> spriteArr;
    void Fields(engine::FieldVisitor& v) { v("spriteArr", spriteArr); }
  };
};

}  // namespace VXO::Common
