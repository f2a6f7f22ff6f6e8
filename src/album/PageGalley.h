#pragma once
// One page of the album: its index, the slot template it copies, the container its slots go into
// and whether its pictures have been loaded. Its group opacity is what the page turns fade. The
// album holds a page's pictures only while it is on screen: the page says when it shows and goes.
#include <cstdint>

#include "album/ButtonLevelImageGalley.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

class PageGalley : public engine::Component {
 public:
  int32_t ID = 0;
  engine::Ref<ButtonLevelImageGalley> ImageSample;
  engine::Ref<engine::Transform> Content;
  bool IsloadedPicture = false;

  // Appends numberOfImage slots to this page and to the album's slot list, each labelled for the
  // level it stands for; nothing below 1.
  void SpawnPicture(int32_t numberOfImage);
  engine::CanvasGroup* Group() const { return GetComponent<engine::CanvasGroup>(); }
  int32_t SlotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;
};
