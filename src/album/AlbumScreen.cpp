/*
 * Keeps one shared reference to the live album screen and shows or hides its panel, fading in but
 * switching off at once. Both directions first stop tweens on the group, so a fade still running
 * cannot fight the next change.
 */
#include "album/AlbumScreen.h"

#include "common/tween/TweenManager.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_COMPONENT(AlbumScreen);

void AlbumScreen::Awake() { Ins = this; }

void AlbumScreen::OnDestroy() {
  // Only the registered screen clears the reference; destroying an older one leaves its successor
  // in place.
  if (Ins.get() == this) Ins.reset();
}

void AlbumScreen::Show() {
  if (!Panel) return;
  auto* group = Panel->GetComponent<engine::CanvasGroup>();
  if (group) {
    engine::Tween::KillTweensOf(group);
    // Zeroed before activation, so the panel does not flash at its old opacity.
    group->alpha = 0;
  }
  Panel->SetActive(true);
  if (group) VXO::Animation::TweenManager::TweenChangeAlphaGroup(group, 1, kFadeSeconds);
}

void AlbumScreen::Close() {
  if (!Panel) return;
  if (auto* group = Panel->GetComponent<engine::CanvasGroup>()) engine::Tween::KillTweensOf(group);
  Panel->SetActive(false);
}

void AlbumScreen::CloseAny() {
  if (AlbumScreen* screen = Ins.get()) screen->Close();
}

void AlbumScreen::Fields(engine::FieldVisitor& v) {
  v("Panel", Panel);
}
