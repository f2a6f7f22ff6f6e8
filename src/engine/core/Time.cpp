/*
 * Forwards static time calls to the current World, which holds the clock; World::Get asserts that
 * one exists, so make a World before calling these.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() { return World::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return World::Get().unscaledDeltaTime(); }
float Time::time() { return World::Get().time(); }
float Time::unscaledTime() { return World::Get().unscaledTime(); }
float Time::timeScale() { return World::Get().timeScale(); }
void Time::SetTimeScale(float s) { World::Get().SetTimeScale(s); }
int64_t Time::frameCount() { return World::Get().frameCount(); }

}  // namespace engine
