/*
 * Registers the component and exposes its ID to field visitors.
 */
#include "play/PenReceive.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(PenReceive);

void PenReceive::Fields(engine::FieldVisitor& v) { v("ID", ID); }
