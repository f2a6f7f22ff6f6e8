#pragma once
// Which loading screen the game scene starts with: the player record's IdArtUITest 1 shows the
// Loading screen, any other value the LoadingV2 one; the other is hidden. Either object may be
// missing (logged), the other is still shown.
#include <cstdint>

namespace engine {
class Object;
}

void ShowLoadingScreen(int32_t idArtUITest, engine::Object* loading, engine::Object* loadingV2);
