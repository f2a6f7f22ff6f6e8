// The two screens as the game scene lays them out (fixtures/LoadingScreens.prefab.json), drawn
// with the baked art: each shows its picture while its pen travels, then leaves the screen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LoadingFixture.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "loading/LoadingScreens.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const engine::PixelImage& img, int x, int yFromTop) {
  const uint8_t* p = &img.rgba[(size_t(yFromTop) * size_t(img.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12; }

class LoadingArt : public LoadingFixture {
 protected:
  void TearDown() override {
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    LoadingFixture::TearDown();
    // Cached pictures outliving the renderer's own caches would be freed after them at exit.
    engine::SpriteCache::Clear();
  }
};

TEST_F(LoadingArt, EachScreenShowsItsPictureWhileThePenTravelsAndHidesOnceTheLevelIsReady) {
  engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  ASSERT_TRUE(engine::SpriteCache::Load("UI/loading_2.png")) << "UI art is not baked in " << TRACETINT_BINARY_DIR;
  engine::Screen::SetSize(540, 960);
  engine::Object* standby = h->world().CreateObject("Standby");
  standby->SetActive(false);
  GameManager* gm = standby->AddComponent<GameManager>();
  DataManager* dm = standby->AddComponent<DataManager>();
  GameManager::Ins = gm;
  DataManager::Ins = dm;
  ASSERT_TRUE(h->LoadObjectFile(TRACETINT_SOURCE_DIR "/tests/loading/fixtures/LoadingScreens.prefab.json"));
  auto& render = h->world().GetSystem<engine::RenderSystem>();
  engine::Object* first = h->Find("Loading");
  engine::Object* second = h->Find("LoadingV2");
  ASSERT_TRUE(first && second);

  // (art id, the screen it shows, its sky's colour near the top-left corner)
  const struct { int id; engine::Object* screen; Rgb sky; } cases[] = {{1, first, {0xa5, 0xd8, 0xff}},
                                                                       {2, second, {0x36, 0x4f, 0xc7}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.id);
    gm->IsGameStart = false;
    dm->IsLoadLevelComplete = false;
    ShowLoadingScreen(c.id, first, second);
    h->StepSeconds(1);
    render.RenderFrame();
    engine::PixelImage shot = render.Capture();
    ASSERT_FALSE(shot.empty());
    const std::string file = std::string(TRACETINT_BINARY_DIR) + "/loading_screen_" + std::to_string(c.id) + ".png";
    EXPECT_TRUE(render.SaveScreenshot(file));
    std::printf("loading screen %d: %s\n", c.id, file.c_str());
    EXPECT_TRUE(Near(PixelAt(shot, 20, 20), c.sky));
    EXPECT_FALSE(gm->IsGameStart);
    dm->IsLoadLevelComplete = true;
    ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 5));
    EXPECT_FALSE(c.screen->activeSelf());
    render.RenderFrame();
    EXPECT_FALSE(Near(PixelAt(render.Capture(), 20, 20), c.sky));
  }
}

}  // namespace
