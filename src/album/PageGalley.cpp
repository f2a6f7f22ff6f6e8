/*
 * Fills an album page with slots copied from a template and tells the album when the page appears
 * or goes. Slots are numbered by their place in the album's shared list, so pages must be filled
 * in order for a slot's ID to match its level. Being enabled or disabled is what makes the album
 * load or release the page's pictures.
 */
#include "album/PageGalley.h"

#include <fmt/format.h>

#include "album/SaveImageLevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(PageGalley);

void PageGalley::SpawnPicture(int32_t numberOfImage) {
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  if (!album || !ImageSample || !Content) {
    if (numberOfImage > 0)
      engine::Log::Warningf("PageGalley '{}': no album, slot template or content; no slots made", name());
    return;
  }
  for (int32_t i = 0; i < numberOfImage; ++i) {
    engine::Object* copy = engine::Instantiate(ImageSample->gameObject(), Content.get());
    auto* slot = copy ? copy->GetComponent<ButtonLevelImageGalley>() : nullptr;
    if (!slot) return;
    // A template kept inactive in the scene still gives visible slots.
    copy->SetActive(true);
    album->PictureInGalleys.emplace_back(slot);
    // The slot is already in the list, so its index is the size less one: the fifth slot gets ID 4
    // and the label for level 5.
    slot->ID = int32_t(album->PictureInGalleys.size()) - 1;
    slot->IsLoadedArt = true;
    copy->SetName(fmt::format("Picture_{}", slot->ID));
    if (engine::Text* label = slot->Noti ? slot->Noti->GetComponentInChildren<engine::Text>(true) : nullptr)
      label->text = fmt::format("Complete level {0} to show", slot->ID + 1);
  }
}

void PageGalley::OnEnable() {
  if (SaveImageLevelManager* album = SaveImageLevelManager::instance.get()) album->OnPageShown(this);
}

void PageGalley::OnDisable() {
  if (SaveImageLevelManager* album = SaveImageLevelManager::instance.get()) album->OnPageHidden(this);
}

int32_t PageGalley::SlotCount() const {
  int32_t n = 0;
  if (Content)
    for (engine::Transform* t : Content->children())
      if (!t->gameObject()->destroyPending() && t->gameObject()->GetComponent<ButtonLevelImageGalley>()) ++n;
  return n;
}

void PageGalley::Fields(engine::FieldVisitor& v) {
  v("ID", ID);
  v("ImageSample", ImageSample);
  v("Content", Content);
  v("IsloadedPicture", IsloadedPicture);
}
