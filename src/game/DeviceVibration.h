#pragma once
// The scene's entry to the device's vibration: one short pop per call.
#include "engine/core/Component.h"

class DeviceVibration : public engine::Component {
 public:
  void TapPopVibrate();
};
