/*
 * Gives an album slot its press pattern and replays the slot's level on a click. The base class
 * gets the pattern at construction, and Action runs as the last step of a click.
 */
#include "album/ButtonLevelImageGalley.h"

#include <fmt/format.h>

#include "album/AlbumScreen.h"
#include "common/util/InternetManager.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/GameManager.h"
#include "game/TrackingHooks.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .pressFactor = 0.9f,
    .down = {Step::ClickSound, Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::RestScaleNow, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(ButtonLevelImageGalley);

ButtonLevelImageGalley::ButtonLevelImageGalley() : CustomButton(kStyle) {}

void ButtonLevelImageGalley::Action() {
  if (!IsLoadedArt) return;
  GameManager* gm = GameManager::Ins.get();
  if (!gm) return;
  if (gm->CanShowAds()) {
    // Without a network the click ends here: nothing is tracked, no level loads and the album
    // stays open.
    if (!VXO::Common::InternetManager::IsInternetAvailable()) return;
    // Slots count from 0 but the tracked numbers from 1, so slot 4 is reported as
    // Button_picture_in_galley_5.
    TrackingHooks::TrackingShowInter(fmt::format("Button_picture_in_galley_{}", ID + 1), true, ID + 1);
  }
  gm->LoadLevelFromGalley(ID);
  AlbumScreen::CloseAny();
}

void ButtonLevelImageGalley::Fields(engine::FieldVisitor& v) {
  v("ID", ID);
  v("Picture", Picture);
  v("Noti", Noti);
  v("IsLoadedArt", IsLoadedArt);
  PatternFields(v);
}
