// The second complete panel with the game's own art, drawn headless once its picture has turned
// into the frame and the navigation buttons have popped in, and written to
// <build>/complete_panel_v2.png for a look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "album/SaveImageLevelManager.h"
#include "data/DataStatusGame.h"
#include "engine/assets/Resources.h"
#include "engine/core/Paths.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "game/GameManager.h"
#include "play/PlayPanels.h"
#include "play/LevelManager.h"
#include "ui/UIManager.h"
#include "../support/GlobalsGuard.h"
#include "../support/TestOutput.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Each test works against the baked art in the build folder and a private storage folder. The
// harness is not made in SetUp: a test creates it itself, after setting the screen size, and both
// helpers need it to exist because they build their objects in its world.
class CompletePanelScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
    // The process id in the folder's name keeps test processes that run side by side out of each
    // other's saves.
    storage_ = std::filesystem::temp_directory_path() / ("tracetint-panels-" + std::to_string(::getpid()));
    // An earlier process may have had the same id and left files behind, so the folder is cleared
    // before use as well as after.
    std::filesystem::remove_all(storage_);
    engine::Storage::SetFolder(storage_.string());
  }
  void TearDown() override {
    // The harness goes first, so its world is gone before the folder under it is deleted.
    h.reset();
    std::filesystem::remove_all(storage_);
  }

  // Builds a rect object with an image on it. A sprite that is not baked is reported with EXPECT,
  // because a fatal ASSERT cannot be used in a function that returns a value; the test then goes
  // on and fails at its end.
  Object* Picture(const char* name, const char* sprite, Vec2 size, Vec2 at, engine::Transform* parent) {
    Object* o = h->world().CreateObject(name, parent, true);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(at);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = engine::SpriteCache::Load(sprite);
    EXPECT_TRUE(img->sprite.sprite) << sprite << " is not baked in " << TRACETINT_BINARY_DIR;
    return o;
  }
  UIButton* Button(const char* name, const char* sprite, Vec2 at, engine::Transform* parent) {
    Object* o = Picture(name, sprite, {200, 210}, at, parent);
    o->AddComponent<engine::PointerEventRelay>();
    return o->AddComponent<UIButton>();
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> h;
  std::filesystem::path storage_;
};

TEST_F(CompletePanelScreenshot, ThePictureTurnsIntoItsFrameAndTheButtonsComeIn) {
  // Without baked art nothing below can mean anything, so this one check stops the test before a
  // world is built.
  ASSERT_TRUE(engine::SpriteCache::Load("UI/panel.png")) << "UI art is not baked in " << TRACETINT_BINARY_DIR;
  engine::Screen::SetSize(540, 960);
  h = std::make_unique<engine::testing::Harness>();
  engine::World& w = h->world();
  Object* camObj = w.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->SetPosition({0, 0, -10});
  auto* camera = camObj->AddComponent<engine::Camera>();
  auto* canvas = w.CreateObject("Canvas", nullptr, true)->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  // The camera stands at z -10, so a plane distance of 10 puts the canvas at z 0.
  canvas->planeDistance = 10;
  engine::Transform* root = canvas->transform();

  auto* game = w.CreateObject("GameManager")->AddComponent<GameManager>();
  game->WidthLineRender = 0.2f;
  auto* ui = w.CreateObject("UIManager")->AddComponent<UIManager>();

  UIButton* undo = Button("Undo", "UI/btn_undo.png", {-400, 800}, root);
  // The button stands for the game's controls: its group is in HideUI, and the pixel check at the
  // end looks for it.
  ui->HideUI.emplace_back(undo->gameObject()->AddComponent<engine::CanvasGroup>());

  Object* panel = Picture("PanelCompleteV2", "UI/panel.png", {800, 1000}, {0, 150}, root);
  ui->PanelCompleteV2 = panel->AddComponent<engine::CanvasGroup>();
  panel->SetActive(false);
  Object* frame = Picture("Frame", "UI/panel_frame_1.png", {640, 800}, {0, 200}, root);
  // The tilt gives the picture an angle to turn to; with an upright frame the rotation check would
  // pass without any turn.
  frame->transform()->SetEulerAngles({0, 0, 6});
  // With a single frame in the list, whichever way one is picked the result is known.
  ui->FrameStatus.emplace_back(frame->GetComponent<engine::Image>());

  Object* level = Picture("Level", "Levels/level_01/thumb.png", {1000, 1000}, {0, 200}, root);
  game->_idCurrentLevel = level->AddComponent<LevelManager>();

  Object* nav = w.CreateObject("NavigationPanel", root, true);
  nav->rectTransform()->SetAnchoredPosition({0, -650});
  Button("Replay", "UI/btn_replay.png", {-180, 0}, nav->transform());
  UIButton* next = Button("Next", "UI/btn_next.png", {180, 0}, nav->transform());
  ui->NavigationPanel = nav;
  // The album's capture ends by bringing the navigation panel in.
  w.CreateObject("AlbumManager")->AddComponent<SaveImageLevelManager>();

  // The components just added get one step before the panel is asked for.
  h->Step();
  ui->ShowCompletePanelV2();
  // The checks below compare final values, so the simulated time has to outlast both the picture's
  // turn and the buttons' pop.
  h->StepSeconds(1.2f);
  ASSERT_EQ(ui->_currentFrame.get(), frame->GetComponent<engine::Image>());
  EXPECT_NEAR(level->transform()->localScale().x, 0.4f, 1e-3f);
  EXPECT_NEAR(level->transform()->eulerAngles().z, 6, 0.01f);
  // The comparison is exact: a button still growing, or left slightly off its full size, fails.
  EXPECT_EQ(next->transform()->localScale(), Vec3::One());

  auto& render = w.GetSystem<engine::RenderSystem>();
  render.RenderFrame();
  engine::PixelImage shot = render.Capture();
  ASSERT_FALSE(shot.empty());
  const std::string path = test_support::OutputPath("complete_panel_v2.png").string();
  // The file is written before the pixels are checked, so a failed check still leaves a picture to
  // look at.
  EXPECT_TRUE(render.SaveScreenshot(path));
  std::printf("complete panel screenshot: %s\n", path.c_str());

  // The undo button's corner shows only the background: the game's controls are hidden.
  Vec3 corner = canvas->ToPixels().MultiplyPoint(undo->transform()->position());
  // Rows of the capture run from the top while the canvas pixel counts from the bottom, so the row
  // is turned over: in a shot 960 high, y 100 is row 859. Each pixel takes four bytes.
  const uint8_t* p = &shot.rgba[(size_t(shot.height - 1 - int(corner.y)) * size_t(shot.width) + size_t(corner.x)) * 4];
  const engine::Color bg = camera->backgroundColor;
  // The tolerance of 0.02 is about five steps of a byte channel.
  EXPECT_NEAR(p[0] / 255.f, bg.r, 0.02f);
  EXPECT_NEAR(p[1] / 255.f, bg.g, 0.02f);
  EXPECT_NEAR(p[2] / 255.f, bg.b, 0.02f);
}

}  // namespace
