/*
 * Registers the thumbnail component and lists its pieces and their colours for the field visitor.
 */
#include "bonus/PictureLevelBonusBtn.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(PictureLevelBonusBtn);

void PictureLevelBonusBtn::Fields(engine::FieldVisitor& v) {
  v("PieceImage", PieceImage);
  v("ColorPieceImage", ColorPieceImage);
}
