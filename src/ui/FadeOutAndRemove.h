#pragma once
// Ends a short-lived piece of UI, such as a floating word of praise: after Delay seconds its
// canvas group fades out over FadeSeconds, then the object goes (through TextEffect::Destroy when
// it has one, so the word's own tweens stop with it). Without it such words would pile up.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace VXO::UIExtend {

class FadeOutAndRemove : public engine::Component {
 public:
  float Delay = 2.0f;
  float FadeSeconds = 0.6f;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Run();
};

}  // namespace VXO::UIExtend
