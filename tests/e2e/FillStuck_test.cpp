// A child stuck on a region in several parts, the butterfly's upper wings: once rubbing has done
// nothing for three seconds with more than a quarter still hidden, the hand points at a part of
// the region that is still hidden; rubbing on puts it away; and the wings can be coloured through.
#include "AutoPlayFixture.h"
#include "tutorial/FillStuckHint.h"
#include "play/EraseProgress.h"
#include "play/PenControl.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "tutorial/TutorialManager.h"

namespace autoplay_test {
namespace {

class FillStuck : public AutoPlay {
 protected:
  float Hidden() const { return gm()->Eraseprocess->currentProgress; }
  bool Filling() const { return level() && !gm()->IsDrawOutline() && gm()->CanFillColor && Shown(gm()->PenFillColor->gameObject()); }
  static engine::Transform* Hand() {
    auto* hand = VXO::Tutorial::TutorialManager::Existing();
    engine::RectTransform* t = hand ? hand->pointerTrans.get() : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
  }
  // Whether the reveal surface still hides the region at this world point.
  bool HiddenAt(engine::Vec3 world) const {
    const ScratchCard& card = *gm()->Card;
    engine::Transform* surface = card.Surface.get();
    const engine::Vec3 s = surface->lossyScale(), l = surface->InverseTransformPoint(world);
    const engine::Vec2 b = card.boundsSize;
    const engine::Vec2 n{(l.x * s.x + b.x / 2) / b.x, (l.y * s.y + b.y / 2) / b.y};
    if (n.x < 0 || n.y < 0 || n.x >= 1 || n.y >= 1) return false;
    const auto& region = gm()->Scratch->ScratchSurfaceSprite.sprite;
    if (region && region->AlphaAtNormalized(n) < 0.5f) return false;
    const ScratchMask& mask = *card.RenderTexture;
    return mask.At(int(n.x * float(mask.width())), int(n.y * float(mask.height()))) >= 128;
  }
};

TEST_F(FillStuck, AfterThreeStillSecondsTheHandPointsAtWhatTheWingsStillHide) {
  StoreFinished(11);
  Launch({.levels = 1, .seed = 7, .albumChance = 0, .bonusChance = 0, .undoChance = 0});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 20));
  ASSERT_EQ(level()->IDLevel, 11) << "the butterfly";
  // The child traces, picks a colour and rubs the upper wings for a while, then stops.
  ASSERT_TRUE(h->StepUntil([&] { return Filling() && Hidden() < 0.75f; }, 300)) << Where();
  ASSERT_EQ(level()->CurrentStep, level()->NumberOfOutLine + 1) << "the first region, the upper wings";
  player.reset();
  h->Release();
  auto* hint = gm()->GetComponent<FillStuckHint>();
  ASSERT_NE(hint, nullptr) << "the scene's controller has no stuck hint";
  h->StepSeconds(FillStuckHint::kStillSeconds - 0.5f);
  EXPECT_FALSE(hint->IsPointing()) << "the hand came early";
  EXPECT_EQ(Hand(), nullptr);
  h->StepSeconds(1.0f);
  ASSERT_TRUE(hint->IsPointing());
  engine::Transform* hand = Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(HiddenAt(hand->position())) << "the hand points at something already shown";
  game_test::Shot(*h, "butterfly_wings_hand");

  // The pen pulled to where the hand points shows more of the wings: the hand goes.
  engine::Transform* pen = gm()->PenFillColor.get();
  const engine::Vec3 from = pen->position(), to = hand->position();
  h->PressWorld(from);
  h->Step();
  for (int i = 1; i <= 30 && hint->IsPointing(); ++i) {
    h->MoveToWorld(from + (to - from) * (float(i) / 30));
    h->Step(2);
  }
  EXPECT_FALSE(hint->IsPointing()) << "rubbing on does not put the hand away";
  EXPECT_EQ(Hand(), nullptr);
  h->Release();
  h->Step();

  // The child goes on and colours the wings through.
  player = std::make_unique<tracetint::AutoPlayer>(h->world(), tracetint::AutoPlayOptions{.levels = 1, .seed = 8});
  const int32_t wings = level()->CurrentStep;
  ASSERT_TRUE(h->StepUntil([&] { return Shown(VXO::ObjectOf(gm()->DoneBtn)); }, 120)) << Where();
  h->StepUntil([&] { return Hidden() < 0.1f || level()->CurrentStep != wings; }, 20);
  game_test::Shot(*h, "butterfly_wings_filled");
}

}  // namespace
}  // namespace autoplay_test
