#pragma once
// A level's step content, held by its controller: each list in step order (outline steps first,
// then fill steps) and consumed from the front as steps are done.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Sprite.h"

class LevelPrefs {
 public:
  std::vector<engine::SpriteRef> SpriteFillColor;             // one per step: the reveal surface's picture
  std::vector<engine::Ref<engine::Object>> ImageCard;         // one per step: the layer uncovered
  std::vector<engine::Ref<engine::Object>> OutLineShow;       // one per outline step: the faint guide
  std::vector<engine::Ref<engine::Transform>> PointFirstPressPen;  // one per fill step: the fill pen's wait
  std::vector<engine::Color> TrueColor;                       // one per fill step: the correct colour
  std::vector<engine::Color> RandomColors;                    // the other palette colours are drawn from these

  void Fields(engine::FieldVisitor& v) {
    v("SpriteFillColor", SpriteFillColor);
    v("ImageCard", ImageCard);
    v("OutLineShow", OutLineShow);
    v("PointFirstPressPen", PointFirstPressPen);
    v("TrueColor", TrueColor);
    v("RandomColors", RandomColors);
  }
};
