#pragma once
// Which loading screen the game scene starts with: the player record's IdArtUITest 1 shows the
// Loading screen, any other value the LoadingV2 one; the other is hidden. Either object may be
// missing (logged), the other is still shown.
//
// A loading screen shows once per game scene, and its pictures are full-screen: when the one shown
// ends, it and the loading screens beside it let go of them, so they are not held for the whole game.
#include <cstdint>

namespace engine {
class Object;
}

void ShowLoadingScreen(int32_t idArtUITest, engine::Object* loading, engine::Object* loadingV2);
// Clears the sprite of every image under the ended screen and under its siblings that are loading
// screens (inactive objects too), then unloads what nothing else holds.
void ReleaseLoadingPictures(engine::Object* ended);
