#pragma once
// Shows the no-network panel while the device has no network: checked once a second of real
// time. The object survives scene loads.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Common {

class CheckInternet : public engine::Component {
 public:
  engine::Ref<engine::Object> NointernetPanel;

  void Awake() override;
  void Start() override;
  void ClosePanel();
  void Fields(engine::FieldVisitor& v) override { v("NointernetPanel", NointernetPanel); }

 private:
  engine::Routine Watch();
};

}  // namespace VXO::Common
