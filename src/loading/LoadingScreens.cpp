#include "loading/LoadingScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

void ShowLoadingScreen(int32_t idArtUITest, engine::Object* loading, engine::Object* loadingV2) {
  bool first = idArtUITest == 1;
  if (!(first ? loading : loadingV2))
    engine::Log::Errorf("ShowLoadingScreen: the {} screen is missing", first ? "Loading" : "LoadingV2");
  if (loading) loading->SetActive(first);
  if (loadingV2) loadingV2->SetActive(!first);
}
