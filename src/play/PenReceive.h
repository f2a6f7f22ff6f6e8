#pragma once
// The picture of one pen skin that can still be offered, as the new-pen panel shows it: a copy is
// placed on the panel when a level offers the skin, and ID is the skin it grants.
#include <cstdint>

#include "engine/core/Component.h"

class PenReceive : public engine::Component {
 public:
  int32_t ID = 0;

  void Fields(engine::FieldVisitor& v) override;
};
