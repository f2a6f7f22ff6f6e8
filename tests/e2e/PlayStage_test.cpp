// The first level played in the real game scene on the real baked content, through the pointer as
// a child plays it: a finger held on the drawing area traces every outline, the fill stage opens,
// the true colour is tapped on the palette, and rubbing the fill pen over the first region
// uncovers it. The sounds of those actions reach the null audio device in order. Screenshots of
// the first press, the middle of the outline, the fill stage and the middle of the fill are
// written to <build>/play_stage_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/util/RefUtil.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"
#include "play/PenControl.h"
#include "play/PenOutline.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "play/TrackingPressPen.h"
#include "ui/ButtonChooseColor.h"
#include "../support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Kind = engine::NullAudioDevice::Kind;

class PlayStage : public ::testing::Test {
 protected:
  void SetUp() override {
    device = &engine::AudioDevice::UseNull();
    engine::Log::Clear();
    engine::Screen::SetSize(1080, 1920);
    h = std::make_unique<engine::testing::Harness>();
  }
  void TearDown() override { h.reset(); }

  void Shot(const char* name) { game_test::Shot(*h, std::string("play_stage_") + name); }

  bool StepUntilLoaded(const std::function<bool()>& done) { return game_test::StepUntilLoaded(*h, done); }

  // Clip names of the plays of the game's action sounds, in the order they were played.
  std::vector<std::string> ActionSounds() const {
    std::vector<std::string> out;
    for (const auto& e : device->Find(Kind::Play))
      for (const char* clip : {"draw_line", "outline_complete", "colour_pick", "fill_color"})
        if (e.clip == clip) out.push_back(e.clip);
    return out;
  }
  // The share of the step's picture still hidden by the reveal surface's mask.
  static float HiddenShare() {
    GameManager* gm = GameManager::Ins.get();
    ScratchCard* card = gm->Card.get();
    ScratchCardManager* scratch = gm->Scratch.get();
    if (!card->RenderTexture) return 1;
    return card->RenderTexture->ShareOver(scratch->ScratchSurfaceSprite.sprite, scratch->MaskProgressCutOffValue);
  }
  // The mask texel under an object (0 shows the picture there, 255 hides it); -1 off the picture.
  int MaskUnder(engine::Transform* t) const {
    ScratchCard* card = GameManager::Ins->Card.get();
    const engine::Vec2 p = card->GetScratchPosition(h->worldToScreen(t->position()));
    const ScratchMask& mask = *card->RenderTexture;
    const int x = int(p.x) / card->QualityDivisor(), y = int(p.y) / card->QualityDivisor();
    if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height()) return -1;
    return mask.At(x, y);
  }
  bool Playing(const std::string& clip) const {
    auto clips = device->PlayingClips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }

  game_test::GameFolders folders_{"e2e-play"};
  std::unique_ptr<engine::testing::Harness> h;
  engine::NullAudioDevice* device = nullptr;
};

TEST_F(PlayStage, HeldFingerTracesLevelZeroThenTheFillPenUncoversTheFirstRegion) {
  ASSERT_TRUE(fs::exists(TRACETINT_BINARY_DIR "/assets/Resources/Levels/level_01.prefab.json"))
      << "level content is not baked in " << TRACETINT_BINARY_DIR;
  ASSERT_TRUE(h->LoadScene("SampleScene"));
  h->Step();
  GameManager* gm = GameManager::Ins.get();
  ASSERT_TRUE(gm);

  // The game starts: level 0 spawns under the level parent, the start-up screen lets go.
  ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() != nullptr; })) << "level 0 never spawned";
  LevelManager* level = gm->IDCurrentLevel();
  ASSERT_EQ(level->IDLevel, 0);
  DrawOutLine* draw = level->DrawOutline.get();
  ASSERT_TRUE(draw);
  ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 10)) << "the game never started";
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
  h->Step(3);

  engine::Transform* pen = VXO::ObjectOf(gm->PenDrawOutline) ? VXO::ObjectOf(gm->PenDrawOutline)->transform() : nullptr;
  ASSERT_TRUE(pen);
  EXPECT_TRUE(pen->gameObject()->activeInHierarchy()) << "the tracing pen of the skin in use shows";
  ASSERT_TRUE(gm->StartDrawLine);
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeInHierarchy()) << "the start marker shows";
  ScratchCard* card = gm->Card.get();
  EraseProgress* meter = gm->Eraseprocess.get();
  ASSERT_TRUE(card && meter && gm->Scratch);

  // A tap starts the game where the tap-to-start hint is shown; the pen only steps back after it.
  const PlayPanels* panels = PlayPanels::Current();
  if (panels && panels->IsTapToStartShowing()) {
    h->Tap(h->worldToScreen(gm->StartDrawLine->position()));
    h->StepSeconds(0.4f);
    EXPECT_FALSE(panels->IsTapToStartShowing()) << "the tap on the drawing area turns the hint off";
  }

  // Every outline: press on its start marker and hold until the pen has finished it, then lift.
  const int outlines = level->CountOutLine;
  ASSERT_GE(outlines, 1);
  for (int k = 0; k < outlines; ++k) {
    SCOPED_TRACE("outline " + std::to_string(k + 1));
    ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
    h->Step(3);
    const int32_t step = level->CurrentStep;
    const Vec3 start = gm->StartDrawLine->position();
    h->PressWorld(start);
    h->Step();
    EXPECT_TRUE(gm->isTrackingPressPen) << "the press began on the drawing area";
    ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= 3; }, 2)) << "the held pen does not move along the path";
    EXPECT_TRUE(Playing("draw_line")) << "the drawing sound plays while the pen moves";
    EXPECT_TRUE(card->InputEnabled);
    if (k == 0) Shot("first_press");
    const int32_t pieces = draw->totalPoint;
    ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= pieces / 2; }, 10));
    const Vec3 onPath = draw->currentPosInLine;
    EXPECT_LT((pen->position() - onPath).xy().Length(), 0.5f) << "the pen is on the line";
    EXPECT_LT(HiddenShare(), 0.9f) << "the line shows behind the pen";
    EXPECT_EQ(MaskUnder(pen), 0) << "the line shows under the pen";
    if (k == 0) Shot("mid_outline");
    ASSERT_TRUE(h->StepUntil([&] { return level->CurrentStep == step + 1; }, 20)) << "the outline was never finished";
    EXPECT_FALSE(Playing("draw_line")) << "the drawing sound stops with the outline";
    h->Step(5);
    h->Release();
    h->Step();
  }

  // The fill stage: the picture back at rest, the first region's layer under a full mask, the
  // palette up.
  ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 3)) << "the fill stage never began";
  ASSERT_FALSE(level->LevelContent.ImageCard.empty());
  engine::Object* region = level->LevelContent.ImageCard[0].get();
  ASSERT_TRUE(region);
  EXPECT_EQ(gm->Scratch->ImageCard.get(), region);
  EXPECT_EQ(card->followTrans.get(), gm->PenFillColor.get());
  ASSERT_FALSE(level->LevelContent.TrueColor.empty());
  h->StepSeconds(0.6f);  // the palette rises
  Shot("fill_stage");

  // A colour is chosen before each fill step: the child taps the button showing the true colour.
  const engine::Color truth =
      level->TrueColor.empty() ? level->LevelContent.TrueColor[0] : level->TrueColor.back();
  ButtonChooseColor* choice = nullptr;
  for (const auto& ref : gm->ButtonColors)
    if (auto* b = dynamic_cast<ButtonChooseColor*>(ref.get()); b && b->color == truth) choice = b;
  ASSERT_TRUE(choice) << "no palette button offers the step's true colour";
  const engine::Vec2 onScreen = h->worldToScreen(choice->transform()->position());
  ASSERT_TRUE(onScreen.x > 0 && onScreen.x < 1080 && onScreen.y > 0 && onScreen.y < 1920)
      << "the palette button is off the screen, at " << onScreen.x << ", " << onScreen.y;
  h->Tap(onScreen);
  ASSERT_TRUE(h->StepUntil([&] { return gm->CanFillColor; }, 2)) << "filling never allowed after the choice";
  engine::Transform* fillPen = gm->PenFillColor.get();
  ASSERT_TRUE(fillPen);
  EXPECT_TRUE(fillPen->gameObject()->activeInHierarchy());
  ASSERT_FALSE(level->LevelContent.PointFirstPressPen.empty());
  EXPECT_LT((fillPen->position() - level->LevelContent.PointFirstPressPen[0]->position()).xy().Length(), 0.05f)
      << "the pen waits at the region's first-press point";
  h->Step(2);
  const float hiddenBefore = HiddenShare();
  EXPECT_GT(hiddenBefore, 0.99f) << "the region starts hidden";
  EXPECT_GT(meter->currentProgress, 0.99f) << "the meter has measured the new step's full mask";

  // Rub: the finger's motion from the press moves the pen's target from where it waits, so the
  // finger draws circles of growing size around the region's middle.
  const Vec3 penStart = fillPen->position();
  const Vec3 middle = region->transform()->position();
  const Vec3 press = penStart;
  h->PressWorld(press);
  h->Step();
  auto fingerFor = [&](Vec3 target) { return h->worldToScreen(press + (target - penStart)); };
  h->Drag(fingerFor(penStart), fingerFor(middle), 20);
  float hiddenMid = 1;
  for (float radius : {0.5f, 1.0f, 1.6f}) {
    for (int i = 0; i <= 48; ++i) {
      const float a = float(i) / 48 * 6.2831853f;
      h->MoveTo(fingerFor(middle + Vec3{radius * std::cos(a), radius * std::sin(a), 0}));
      h->Step();
    }
    if (radius == 0.5f) {
      hiddenMid = HiddenShare();
      EXPECT_LT(hiddenMid, hiddenBefore - 0.05f) << "the region shows where the pen has been";
      EXPECT_NEAR(meter->currentProgress, hiddenMid, 0.02f) << "the meter follows the mask";
      EXPECT_EQ(MaskUnder(fillPen), 0) << "the colour shows under the pen";
      if (meter->currentProgress > 0.25f) {
        EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf()) << "done shows only once a quarter is left";
      }
      EXPECT_TRUE(Playing("fill_color")) << "the colouring sound plays while the pen moves";
      Shot("mid_fill");
    }
  }
  EXPECT_LT(HiddenShare(), hiddenMid - 0.05f) << "more of the region shows as the rub goes on";
  h->Release();
  h->Step();

  // The sounds of the actions, in order: the drawing loop, the outline finished, the colour
  // picked, the colouring rub.
  const std::vector<std::string> sounds = ActionSounds();
  auto first = [&](const char* clip) { return std::find(sounds.begin(), sounds.end(), clip) - sounds.begin(); };
  auto last = [&](const char* clip) {
    auto it = std::find(sounds.rbegin(), sounds.rend(), clip);
    return it == sounds.rend() ? -1 : sounds.rend() - it - 1;
  };
  const std::ptrdiff_t n = std::ptrdiff_t(sounds.size());
  ASSERT_LT(first("draw_line"), n);
  ASSERT_LT(first("outline_complete"), n);
  ASSERT_LT(first("colour_pick"), n);
  ASSERT_LT(first("fill_color"), n);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "outline_complete"), outlines);
  EXPECT_LT(first("draw_line"), first("outline_complete"));
  EXPECT_LT(last("draw_line"), last("outline_complete"));
  EXPECT_LT(last("outline_complete"), first("colour_pick"));
  EXPECT_LT(first("colour_pick"), first("fill_color"));

  for (const char* bad : {"not found", "is missing", "cannot be read", "ScratchCard is null"})
    EXPECT_FALSE(engine::Log::Contains(bad)) << bad;
}

// Every skin's pens are put together the same way, so a skin chosen later plays like the first:
// art on every part, nothing on a pen that would catch the press meant for the drawing area, and
// the fill pen's tinted parts where the palette and the skin buttons look for them.
TEST_F(PlayStage, EverySkinsPensAreWiredLikeTheFirst) {
  ASSERT_TRUE(h->LoadScene("SampleScene"));
  h->Step();
  GameManager* gm = GameManager::Ins.get();
  ASSERT_TRUE(gm);
  constexpr size_t kSkins = 8;
  ASSERT_EQ(gm->SkinPenOutline.size(), kSkins);
  ASSERT_EQ(gm->SkinPenFillColor.size(), kSkins);
  auto images = [](engine::Object* o) { return o->GetComponentsInChildren<engine::Image>(true); };
  auto drawnOnly = [&](engine::Object* o) {
    for (engine::Image* img : images(o)) {
      EXPECT_TRUE(img->sprite) << img->gameObject()->name() << " under " << o->name() << " has no art";
      EXPECT_FALSE(img->raycastTarget) << img->gameObject()->name() << " under " << o->name() << " catches presses";
    }
  };
  for (int32_t skin = 0; skin < int32_t(kSkins); ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    auto* outline = gm->SkinPenOutline[size_t(skin)].get();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->ID, skin);
    EXPECT_EQ(images(outline->gameObject()).size(), 1u);
    drawnOnly(outline->gameObject());

    engine::Transform* fill = gm->SkinPenFillColor[size_t(skin)].get();
    ASSERT_TRUE(fill);
    auto* control = fill->gameObject()->GetComponent<PenControl>();
    auto* body = fill->gameObject()->GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(control && body);
    EXPECT_EQ(control->ID, skin);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->gravityScale(), 0);
    EXPECT_TRUE(body->fixedRotation()) << "contacts must not spin the pen";
    EXPECT_TRUE(fill->gameObject()->GetComponent<engine::Collider2D>()) << "region edges would not stop the pen";
    const auto parts = images(fill->gameObject());
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(control->Color1.get(), parts[2]) << "the tip is the third part";
    EXPECT_EQ(control->Color2.get(), parts[5]) << "the cap is the sixth part";
    for (engine::Image* tinted : {parts[2], parts[5]}) EXPECT_EQ(tinted->color, engine::Color::White());
    drawnOnly(fill->gameObject());
  }
  EXPECT_EQ(VXO::ObjectOf(gm->PenDrawOutline), VXO::ObjectOf(gm->SkinPenOutline[0])) << "skin 0 is in use at first";
  EXPECT_EQ(gm->PenFillColor.get(), gm->SkinPenFillColor[0].get());

  for (const auto& marker : {gm->StartDrawLine, gm->EndDrawLine}) {
    ASSERT_TRUE(marker);
    drawnOnly(marker->gameObject());
  }
  auto areas = h->world().FindObjectsOfType<TrackingPressPen>(true);
  ASSERT_EQ(areas.size(), 1u);
  auto* area = areas[0]->GetComponent<engine::Image>();
  ASSERT_TRUE(area && area->raycastTarget && areas[0]->GetComponent<engine::PointerEventRelay>());
  for (engine::ParticleSystem* fw : {gm->Firework1.get(), gm->Firework2.get()}) {
    ASSERT_TRUE(fw);
    EXPECT_FALSE(fw->IsAlive()) << "fireworks wait for a finished level";
    EXPECT_TRUE(fw->sprite);
  }
  EXPECT_GT(gm->WidthLineRender, 0);
  EXPECT_GT(gm->BrushPenFillColorScale, gm->BrushDrawPenScale) << "rubbing a region takes a broader brush";
}

}  // namespace
