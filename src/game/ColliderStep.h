#pragma once
// Marks the object, below a fill step's card parent, that carries the step's colliders; its own
// content is the designer's. It has no fields or behaviour.
#include "engine/core/Component.h"

class ColliderStep : public engine::Component {};
