/*
 * Moves the pen towards its end point at constant speed, waits for the level data, fades the
 * pictures and lets the game start. isLoaded separates the phases: while it is false Update runs
 * the journey, and Arrive sets it and starts the wait. Control then passes from CheckLoadedLevel
 * to HideLoading and on to Finish, which runs when the last fade completes.
 */
#include "loading/Loading.h"

#include "common/tween/TweenManager.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "loading/LoadingScreens.h"

ENGINE_COMPONENT(Loading);

using VXO::Animation::TweenManager;

void Loading::Start() {
  if (engine::Object* pen = Pen.get()) {
    // A loop count of -1 repeats without end, so the rocking goes on until Arrive kills the pen's
    // tweens.
    TweenManager::TweenRotate(pen->transform(), {0, 0, 0}, 1, 0, false)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void Loading::Update() {
  if (isLoaded) {
    if (engine::Object* pen = Pen.get(); pen && LoadingFill) {
      engine::Vec3 p = LoadingFill->transform()->position();
      LoadingFill->transform()->SetPosition({pen->transform()->position().x, p.y, p.z});
    }
    return;
  }
  engine::Object* pen = Pen.get();
  engine::Transform* end = EndPosLoading.get();
  if (!pen || !end) {
    // Nothing to travel: the screen still has to let the game start.
    engine::Log::Error("Loading: Pen or EndPosLoading is not set; waiting for the level without the pen's journey");
    // Arrive sets isLoaded, so this branch and its error run once, not every frame.
    Arrive();
    return;
  }
  engine::Transform* t = pen->transform();
  // The squared distance avoids a square root; 1e-10 corresponds to 0.00001 units.
  if ((t->position() - end->position()).SqrLength() < 1e-10f) {
    Arrive();
    return;
  }
  if (engine::Object* fill = LoadingFill.get()) {
    engine::Vec3 p = fill->transform()->position();
    // Only x follows the pen; the fill keeps its own y and z.
    fill->transform()->SetPosition({t->position().x, p.y, p.z});
  }
  engine::Vec3 to = end->position() - t->position();
  float step = Speed * engine::Time::deltaTime(), left = to.Length();
  // The last step is clamped so the pen lands exactly on the end and the next Update sees it
  // arrive. With 3 units left and a step of 0.5 it covers a sixth of the way; with 0.2 left it
  // lands. The check above keeps left from being zero.
  t->SetPosition(step >= left ? end->position() : t->position() + to * (step / left));
}

void Loading::Arrive() {
  if (GameManager* gm = GameManager::Ins.get()) gm->ShowOpenAds();
  isLoaded = true;
  if (engine::Object* pen = Pen.get()) engine::Tween::KillTweensOf(pen);
  StartRoutine("CheckLoadedLevel", CheckLoadedLevel());
}

engine::Routine Loading::CheckLoadedLevel() {
  while (true) {
    if (DataManager* dm = DataManager::Ins.get(); dm && dm->IsLoadLevelComplete) {
      HideLoading();
      co_return;
    }
    // The wait uses real time, so a time scale of 0 does not stall the polling.
    co_await engine::SecondsRealtime{0.2f};
  }
}

void Loading::HideLoading() {
  engine::Tween last;
  for (const auto& r : ObjHideLoading)
    if (engine::Image* image = r.get()) last = TweenManager::TweenChangeAlphaImage(image, 0, 0.3f);
  if (!last) {
    // Waiting for a fade that never starts would keep the game from ever starting.
    engine::Log::Error("Loading: ObjHideLoading lists no picture; the screen hides at once");
    Finish();
    return;
  }
  engine::Ref<Loading> self = this;
  last.OnComplete([self] {
    if (Loading* l = self.get()) l->Finish();
  });
}

void Loading::Finish() {
  if (GameManager* gm = GameManager::Ins.get()) gm->IsGameStart = true;
  gameObject()->SetActive(false);
  // Released after the object is hidden, so the emptied images are not seen.
  ReleaseLoadingPictures(gameObject());
}

void Loading::Fields(engine::FieldVisitor& v) {
  v("Pen", Pen);
  v("LoadingFill", LoadingFill);
  v("EndPosLoading", EndPosLoading);
  v("ObjHideLoading", ObjHideLoading);
  v("Speed", Speed);
  v("isLoaded", isLoaded);
}
