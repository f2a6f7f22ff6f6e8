// The two loading screens as the real game scene lays them out, drawn with the baked art: the game
// starts behind the first one, each shows its picture while its pen travels, and play begins only
// once its fade has ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/BinaryDataManager.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "loading/LoadingScreens.h"
#include "../support/GameProcess.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const engine::PixelImage& img, int x, int yFromTop) {
  const uint8_t* p = &img.rgba[(size_t(yFromTop) * size_t(img.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12; }

constexpr Rgb kFirstSky{0xa5, 0xd8, 0xff}, kSecondSky{0x36, 0x4f, 0xc7};

class LoadingArt : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioDevice::UseNull();
    engine::Screen::SetSize(540, 960);
  }
  void TearDown() override { h.reset(); }

  void Launch() {
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    h->Step();
    // The screens sit under the canvas's container of the same name as the first one.
    engine::Object* container = h->Find("Loading");
    ASSERT_TRUE(container);
    for (engine::Transform* t : container->transform()->children()) {
      if (t->gameObject()->name() == "Loading") first = t->gameObject();
      if (t->gameObject()->name() == "LoadingV2") second = t->gameObject();
    }
    ASSERT_TRUE(first && second && GameManager::Ins);
  }
  engine::PixelImage Shot(const std::string& name) {
    game_test::Shot(*h, name);
    return h->world().GetSystem<engine::RenderSystem>().Capture();
  }

  game_test::GameFolders folders_{"loading"};
  std::unique_ptr<engine::testing::Harness> h;
  engine::Object* first = nullptr;
  engine::Object* second = nullptr;
};

// The start forces the art variant to 1 before the screen is chosen, so a stored 2 still gets the
// first screen. While it shows, it covers the game's buttons.
TEST_F(LoadingArt, TheGameStartsBehindTheFirstScreenWhichFadesAfterThePensJourney) {
  ASSERT_TRUE(engine::SpriteCache::Load("UI/loading_1.png")) << "UI art is not baked in " << TRACETINT_BINARY_DIR;
  LocalData stored;
  stored.SetupDefault();
  stored.IdArtUITest() = 2;
  ASSERT_TRUE(VXO::BinaryData::BinaryDataManager::SaveData(stored, "data.vxo"));
  Launch();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  h->StepSeconds(1);
  EXPECT_TRUE(Near(PixelAt(Shot("loading_screen_1"), 10, 10), kFirstSky));
  EXPECT_FALSE(GameManager::Ins->IsGameStart);
  // The screen takes the taps meant for the buttons beneath it while it shows.
  engine::Object* settings = h->Find("SettingButton");
  ASSERT_TRUE(settings);
  const engine::Vec2 onSettings = h->worldToScreen(settings->transform()->position());
  h->Tap(onSettings);
  h->Step();
  EXPECT_FALSE(GameManager::Ins->IsShowSetting);

  ASSERT_TRUE(h->StepUntil([&] { return GameManager::Ins->IsGameStart; }, 5));
  // 800 canvas units (8.3 world units) at 8 world units a second, then the 0.3 s fade.
  EXPECT_GT(h->world().time(), 1.3f);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(Near(PixelAt(Shot("loading_screen_1_done"), 10, 10), kFirstSky));
  h->Tap(onSettings, 130);  // the settings open for a two-second hold
  h->Step();
  EXPECT_TRUE(GameManager::Ins->IsShowSetting) << "the same press reaches the button once the screen is gone";
}

TEST_F(LoadingArt, TheSecondScreenShowsItsPictureAndHoldsPlayUntilItsFadeEnds) {
  ASSERT_TRUE(engine::SpriteCache::Load("UI/loading_2.png")) << "UI art is not baked in " << TRACETINT_BINARY_DIR;
  Launch();
  ShowLoadingScreen(2, first, second);
  h->StepSeconds(1);
  EXPECT_TRUE(Near(PixelAt(Shot("loading_screen_2"), 10, 10), kSecondSky));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(GameManager::Ins->IsGameStart);
  ASSERT_TRUE(h->StepUntil([&] { return GameManager::Ins->IsGameStart; }, 10));
  EXPECT_FALSE(second->activeSelf());
  EXPECT_FALSE(Near(PixelAt(Shot("loading_screen_2_done"), 10, 10), kSecondSky));
}

}  // namespace
