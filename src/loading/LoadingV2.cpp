/*
 * Carries the pen along the path by a chain of tweens, each completion starting the next segment,
 * then waits for the level data, fades the group and lets the game start. LateUpdate keeps the
 * fill on the pen meanwhile. A missing path and a finished journey both lead to CheckLoadedLevel,
 * so the game starts either way.
 */
#include "loading/LoadingV2.h"

#include "common/tween/TweenManager.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "loading/LoadingScreens.h"

ENGINE_COMPONENT(LoadingV2);

using VXO::Animation::TweenManager;

void LoadingV2::Start() {
  StopMove();
  if (!trans || !path) {
    engine::Log::Error("LoadingV2: trans or path is not set; waiting for the level without the pen's journey");
    StartRoutine("CheckLoadedLevel", CheckLoadedLevel());
    return;
  }
  // The cast avoids integer division, which would give 0 for every count below 30. count sets only
  // this initial spot; the journey below begins at segment 0 whatever its value.
  trans->SetPosition(path->GetPos(float(count) / totalPoint));
  if (++count >= totalPoint) count = 0;
  StopMove();
  MoveElement({}, {}, 0);
}

void LoadingV2::MoveElement(engine::Vec3 startPos, engine::Vec3 endPos, int32_t order) {
  if (order >= totalPoint || !trans || !path) {
    StopMove();
    StartRoutine("CheckLoadedLevel", CheckLoadedLevel());
    return;
  }
  // Order 0 runs from fraction 0 to 1/30 and order 29 from 29/30 to 1, so order 30 ends the chain
  // above.
  startPos = path->GetPos(float(order) / totalPoint);
  endPos = path->GetPos(float(order + 1) / totalPoint);
  moveTween = TweenManager::TweenMoveVelocity(trans.get(), startPos, endPos, 1.5f, false, false);
  engine::Ref<LoadingV2> self = this;
  // The tween may complete after this object is gone, so the next segment starts only if the Ref
  // still resolves.
  moveTween.OnComplete([self, order] {
    if (LoadingV2* l = self.get()) l->MoveElement({}, {}, order + 1);
  });
}

void LoadingV2::StopMove() { TweenManager::KillTween(moveTween); }

void LoadingV2::LateUpdate() {
  if (LoadingFill && trans) LoadingFill->transform()->SetPosition(trans->position());
}

engine::Routine LoadingV2::CheckLoadedLevel() {
  while (true) {
    DataManager* dm = DataManager::Ins.get();
    if (dm && dm->IsLoadLevelComplete) break;
    co_await engine::SecondsRealtime{0.2f};
  }
  if (GameManager* gm = GameManager::Ins.get()) gm->ShowOpenAds();
  engine::Ref<LoadingV2> self = this;
  // Shared by both endings: called directly without a CanvasGroup, otherwise when the fade
  // completes, by which time the screen may have been destroyed.
  auto finish = [self] {
    LoadingV2* l = self.get();
    if (!l) return;
    if (GameManager* gm = GameManager::Ins.get()) gm->IsGameStart = true;
    l->gameObject()->SetActive(false);
    ReleaseLoadingPictures(l->gameObject());
  };
  engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) {
    engine::Log::Error("LoadingV2: the screen has no CanvasGroup to fade; it hides at once");
    finish();
    co_return;
  }
  TweenManager::TweenChangeAlphaGroup(group, 0, 0.15f).OnComplete(finish);
}

void LoadingV2::Fields(engine::FieldVisitor& v) {
  v("LoadingFill", LoadingFill);
  v("trans", trans);
  v("path", path);
  v("count", count);
}
