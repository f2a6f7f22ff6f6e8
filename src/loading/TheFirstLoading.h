#pragma once
// A row of dots that appear one by one every 0.5 s while the screen is shown; all are shown for
// 0.5 s, then none for 0.5 s, and the cycle starts again (game time).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Object;
}

class TheFirstLoading : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> Dot;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Dots();
  void HideAll();
};
