#pragma once
// The tracing pen of one pen skin: its skin id and its two tinted parts. The tracing itself is
// DrawOutLine's; this component gives the pen in use a fresh resting tilt whenever a tracing pen
// is hidden, so the pen never comes back at the heading it had on the last line.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class PenOutline : public engine::Component {
 public:
  int32_t ID = 0;
  engine::Ref<engine::Image> Color1, Color2;

  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;
};
