// Colouring a bonus picture region by region: the focus move and the brush at the region's zoom,
// the hint, the done button, what each finished region records, the zoom-out after the last one,
// and leaving the picture for the normal level and coming back after a restart.
#include "BonusScene.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "play/Dot.h"

namespace bonus_test {
namespace {

using BonusPlay = BonusScene;

TEST(BonusFocus, MovesToTheMirroredFocusScaledWithThePictureAndCorrectsTheBrush) {
  const Vec3 to = LevelBonusManger::FocusTarget({1, 0, 0}, {3, 2, 0}, 1.5f);
  EXPECT_FLOAT_EQ(to.x, -1.5f);
  EXPECT_FLOAT_EQ(to.y, -3);
  EXPECT_FLOAT_EQ(to.z, 0);
  EXPECT_FLOAT_EQ(LevelBonusManger::BrushScaleAt(4, 2), 4 * 0.55f);
  EXPECT_FLOAT_EQ(LevelBonusManger::BrushScaleAt(4, 1), 4 * 1.1f);
}

// Region 2 of the rainbow is played with the picture's rest at (1, 0, 0), its focus at (3, 2, 0)
// and zoom 1.5; region 3 at zoom 2.
TEST_F(BonusPlay, EachRegionMovesThePictureToItsFocusAndSetsTheZoomedBrush) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(2));
  LevelBonusManger* bonus = Bonus();
  const Vec3 first = LevelBonusManger::FocusTarget(bonus->DefaultPos, bonus->PointFocusTemp[0], bonus->ScaleLevel[0]);
  EXPECT_NEAR(bonus->transform()->position().x, first.x, 1e-3f);
  EXPECT_NEAR(bonus->transform()->position().y, first.y, 1e-3f);

  bonus->DefaultPos = {1, 0, 0};
  bonus->PointFocusTemp[1] = {3, 2, 0};
  bonus->ScaleLevel[1] = 1.5f;
  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  const Vec3 p = bonus->transform()->position();
  EXPECT_NEAR(p.x, -1.5f, 1e-3f);
  EXPECT_NEAR(p.y, -3, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  EXPECT_NEAR(bonus->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(gm->Card->BrushScale.x, gm->BrushPenFillColorScale / 1.5f * 1.1f, 1e-4f);

  bonus->ScaleLevel[2] = 2;
  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_NEAR(gm->Card->BrushScale.x, gm->BrushPenFillColorScale * 0.55f, 1e-4f);
  EXPECT_NEAR(gm->Card->BrushScale.y, gm->BrushPenFillColorScale * 0.55f, 1e-4f);
}

TEST_F(BonusPlay, PressStopsTheHintWhichLeavesTheListUnlessItIsTheLast) {
  SeedBonusRecord(0, 3);  // regions 4 and 5 remain
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(0));
  LevelBonusManger* bonus = Bonus();
  ASSERT_EQ(bonus->FillTutorial.size(), 2u);
  engine::Ref<engine::Image> hint = bonus->FillTutorial[0];
  ASSERT_TRUE(bonus->IsFirstFillHintShowing());
  float peak = 0;
  for (int f = 0; f < 60; ++f, h->Step()) peak = std::max(peak, hint->color.a);
  EXPECT_GT(peak, 0.9f) << "the hint pulses";
  // The child presses the fill pen.
  h->Press(At(gm->PenFillColor->gameObject()));
  h->Step(2);
  EXPECT_TRUE(gm->HadPenfillColorPress);
  h->Release();
  h->Step();
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_EQ(bonus->FillTutorial.size(), 1u);
  EXPECT_FALSE(bonus->IsFirstFillHintShowing());

  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  engine::Ref<engine::Image> last = bonus->FillTutorial[0];
  EXPECT_TRUE(last->gameObject()->activeSelf());
  bonus->StopHintFillColor();  // what the pen's press calls
  EXPECT_FALSE(last->gameObject()->activeSelf());
  ASSERT_EQ(bonus->FillTutorial.size(), 1u) << "the last hint stays in the list";
  EXPECT_EQ(bonus->FillTutorial[0], last);
}

TEST_F(BonusPlay, DoneButtonShowsOnlyOnceThePenWasPressedInTheRegion) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(1));
  ASSERT_NO_FATAL_FAILURE(Rub(0.9f));
  EXPECT_LE(gm->Eraseprocess->currentProgress, LevelBonusManger::kDoneShare);
  EXPECT_FALSE(DoneButton()->gameObject()->activeSelf()) << "rubbed far enough, but never pressed";
  Press();
  ASSERT_NO_FATAL_FAILURE(Rub(0.5f));
  EXPECT_TRUE(DoneButton()->gameObject()->activeSelf());
}

TEST_F(BonusPlay, DoneButtonWaitsUntilAtMostAQuarterIsHidden) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(1));
  Press();
  ASSERT_NO_FATAL_FAILURE(Rub(0.5f));
  EXPECT_GT(gm->Eraseprocess->currentProgress, LevelBonusManger::kDoneShare);
  EXPECT_FALSE(DoneButton()->gameObject()->activeSelf());
  ASSERT_NO_FATAL_FAILURE(Rub(1));
  EXPECT_TRUE(DoneButton()->gameObject()->activeSelf());
  h->StepSeconds(0.3f);
  Shot("region_done");
}

// Picture 1 coloured from start to end with no level ever completed: every region adds one entry
// to the record, colours one thumbnail piece and counts one full-screen placement; the last is
// cheered with the fireworks and the level-complete sound, its paint dots go as a level's do, and
// once the pen is away the picture shrinks to 0.75 at its rest position and stays.
TEST_F(BonusPlay, EachRegionIsRecordedAndCountedAndTheLastZoomsThePictureOut) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(Record().IDLevelHadPlayed().empty());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(1));
  LevelBonusManger* bonus = Bonus();
  LevelBonusBtn* b = Button(1);
  const size_t regions = b->pic.size();
  ASSERT_EQ(bonus->LevelContent.ImageCard.size(), regions);
  const engine::Vec3 rest = bonus->DefaultPos;
  for (size_t k = 0; k < regions; ++k) {
    SCOPED_TRACE("region " + std::to_string(k + 1));
    const int32_t shown = Record().Total_interShow();
    engine::Object* layer = bonus->LevelContent.ImageCard[0].get();
    ASSERT_NO_FATAL_FAILURE(FinishRegion());
    EXPECT_EQ(Record().Total_interShow(), shown + 1);
    EXPECT_EQ(Stored().Total_interShow(), shown + 1) << "each placement is stored";
    EXPECT_EQ(Record().LevelBonusProperties()[0].StepDone().size(), k + 1);
    EXPECT_EQ(b->Picture->PieceImage.size(), regions - k - 1);
    EXPECT_FALSE(b->pic[k]->color == engine::Color::White()) << "its piece is coloured";
    EXPECT_TRUE(layer->activeInHierarchy()) << "the region stays shown";
    EXPECT_FALSE(DoneButton()->gameObject()->activeSelf());
    EXPECT_FALSE(gm->CanFillColor);
    if (k + 1 < regions) {
      EXPECT_EQ(bonus->CurrentStep, int(k + 2));
      ASSERT_NO_FATAL_FAILURE(WaitReady());
      if (k + 2 == regions) {
        // The child rubs the last region with the pen: paint dots under it.
        h->PressWorld(gm->PenFillColor->position());
        for (int i = 0; i < 10; ++i) {
          h->MoveToWorld(gm->PenFillColor->position() + Vec3{0.05f * float(i), 0, 0});
          h->Step();
        }
        h->Release();
        h->Step();
        ASSERT_FALSE(h->world().FindObjectsOfType<Dot>(false).empty()) << "no paint dots to clear";
      }
    } else {
      EXPECT_TRUE(gm->Firework1->isPlaying() && gm->Firework2->isPlaying()) << "no fireworks";
      EXPECT_EQ(device->Find(engine::NullAudioDevice::Kind::Play, "level_complete").size(), 1u) << "no cheer";
      EXPECT_GT(bonus->transform()->localScale().x, DoneButtonGalleyBonus::kFinishedScale + 0.1f)
          << "the picture is seen whole while it is cheered";
    }
  }
  h->StepSeconds(0.3f);
  EXPECT_TRUE(h->world().FindObjectsOfType<Dot>(false).empty()) << "the paint dots stay on the picture";
  h->StepSeconds(DoneButtonGalleyBonus::kPenDropSeconds + DoneButtonGalleyBonus::kFinishSeconds);
  EXPECT_NEAR(bonus->transform()->localScale().x, DoneButtonGalleyBonus::kFinishedScale, 1e-4f);
  const Vec3 p = bonus->transform()->position();
  EXPECT_NEAR(p.x, rest.x, 1e-3f);
  EXPECT_NEAR(p.y, rest.y, 1e-3f);
  EXPECT_FALSE(gm->PenFillColor->gameObject()->activeSelf()) << "the pen has dropped away";
  h->StepSeconds(1);
  EXPECT_TRUE(Bonus()) << "the picture stays until the child leaves it";
  EXPECT_FALSE(DoneButton()->gameObject()->activeSelf());
  EXPECT_EQ(gm->IDCurrentLevel(), nullptr) << "no level (and no completion) follows";
  Shot("finished");
}

// Half a picture coloured, left with the back button for the level the child was playing, and
// after a restart of the game continued at the right region with the earlier ones coloured.
TEST_F(BonusPlay, BackLeavesForTheNormalLevelAndARestartContinuesWhereItWasLeft) {
  Record().IDCurrentLevel() = 1;
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(0));
  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  Press();
  ASSERT_NO_FATAL_FAILURE(Rub(0.5f));
  Shot("half_coloured");

  engine::Ref<engine::Object> picture(Bonus()->gameObject());
  engine::Object* back = UIManager::Ins->BackGalleyBonusLevel.get();
  ASSERT_TRUE(back->activeSelf());
  Tap(back);
  h->Step();
  EXPECT_FALSE(picture) << "the picture is gone";
  EXPECT_EQ(Bonus(), nullptr);
  ASSERT_TRUE(Settle([&] { return gm->IDCurrentLevel() != nullptr; }));
  EXPECT_EQ(gm->IDCurrentLevel()->IDLevel, 1) << "back at the level the child was playing";
  EXPECT_FALSE(back->activeSelf());
  EXPECT_FALSE(DoneButton()->gameObject()->activeSelf());
  EXPECT_FALSE(gm->PenFillColor->gameObject()->activeSelf());
  EXPECT_TRUE(h->Find("GalleyBonusBtn")->activeSelf()) << "the hidden controls come back";
  h->StepSeconds(0.6f);
  EXPECT_TRUE(GalleryPanel()->activeSelf()) << "the gallery opens again";

  h->world().NotifyQuit();  // the record is stored as the game closes
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_EQ(Record().LevelBonusProperties().size(), 1u);
  EXPECT_EQ(Record().LevelBonusProperties()[0].StepDone().size(), 2u);
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  Shot("gallery_after_restart");
  LevelBonusBtn* b = Button(0);
  EXPECT_EQ(b->Picture->PieceImage.size(), 3u) << "two pieces coloured";
  EXPECT_FALSE(b->pic[1]->color == engine::Color::White());
  EXPECT_TRUE(b->pic[2]->color == engine::Color::White());
  Tap(b->gameObject());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_EQ(gm->Scratch->ImageCard.get(), Layer("Card", 3)->gameObject()) << "continues at region 3";
  EXPECT_EQ(Layer("Colour", 1)->color.a, 1);
  EXPECT_EQ(Layer("Colour", 2)->color.a, 1);
}

TEST_F(BonusPlay, PictureOpenedWithoutARecordStartsOneAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  // Entered past the gallery's record keeping: the level is spawned straight from its button.
  LevelBonusBtn* b = Button(2);
  b->SpawnLevelBonus(b->levelBonus);
  ASSERT_TRUE(Settle([&] { return Bonus() != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_TRUE(h->LogContains("has no progress record"));
  ASSERT_EQ(Record().LevelBonusProperties().size(), 1u);
  EXPECT_EQ(Record().LevelBonusProperties()[0].Id(), 2);
  EXPECT_TRUE(Record().LevelBonusProperties()[0].StepDone().empty());
  ASSERT_NO_FATAL_FAILURE(FinishRegion());
  EXPECT_EQ(Record().LevelBonusProperties()[0].StepDone().size(), 1u) << "and its progress is kept";
}

}  // namespace
}  // namespace bonus_test
