/*
 * Forwards each call to the engine's vibration service.
 */
#include "game/DeviceVibration.h"

#include "engine/platform/Vibration.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(DeviceVibration);

void DeviceVibration::TapPopVibrate() { engine::Vibration::Pop(); }
