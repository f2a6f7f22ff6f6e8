/*
 * Registers the fieldless collider marker with the engine's component registry.
 */
#include "game/ColliderStep.h"

#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(ColliderStep);
