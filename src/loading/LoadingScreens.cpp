/*
 * Activates one of two loading screens and, when a screen ends, clears the sprites under it and
 * its loading-screen siblings so that their assets can be unloaded. Release reports whether it
 * dropped anything, and that decides whether the unload runs.
 */
#include "loading/LoadingScreens.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "loading/Loading.h"
#include "loading/LoadingV2.h"

void ShowLoadingScreen(int32_t idArtUITest, engine::Object* loading, engine::Object* loadingV2) {
  bool first = idArtUITest == 1;
  if (!(first ? loading : loadingV2))
    engine::Log::Errorf("ShowLoadingScreen: the {} screen is missing", first ? "Loading" : "LoadingV2");
  if (loading) loading->SetActive(first);
  if (loadingV2) loadingV2->SetActive(!first);
}

namespace {
bool IsLoadingScreen(engine::Object* o) { return o->GetComponent<Loading>() || o->GetComponent<LoadingV2>(); }

bool Release(engine::Object* screen) {
  bool released = false;
  for (engine::Image* image : screen->GetComponentsInChildren<engine::Image>(true)) {
    released = released || image->sprite;
    image->sprite = {};
  }
  return released;
}
}  // namespace

void ReleaseLoadingPictures(engine::Object* ended) {
  if (!ended) return;
  bool released = Release(ended);
  // Release stands left of the "or" on purpose: with released first, short-circuiting would skip
  // the siblings once one sprite had been dropped.
  if (engine::Transform* parent = ended->transform()->parent())
    for (engine::Transform* t : parent->children())
      if (t->gameObject() != ended && IsLoadingScreen(t->gameObject())) released = Release(t->gameObject()) || released;
  // A repeated call finds the sprites already empty and skips the unload.
  if (released) engine::Resources::UnloadUnusedAssets();
}
