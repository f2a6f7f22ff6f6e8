#pragma once
// A gallery button's thumbnail: the pieces not yet coloured, next region first, and the colour
// each one takes, in the same order. It has no behaviour; its button colours the pieces.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class PictureLevelBonusBtn : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> PieceImage;
  std::vector<engine::Color> ColorPieceImage;

  void Fields(engine::FieldVisitor& v) override;
};
