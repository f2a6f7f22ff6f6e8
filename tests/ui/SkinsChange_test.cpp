// Choosing a skin in the chooser: both pens of the skin are selected, the one on screen swapped in
// place, the record stored; a waiting skin is taken first; a locked one does nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "SkinsFixture.h"

namespace skins_test {
namespace {

// A test writes the record before Begin, because the start-up Begin runs reads it and hides every
// pen. Pens are switched on and placed only after Begin, or they would be hidden again before the
// tap.
class SkinChange : public SkinsFixture {
 protected:
  // The chooser opens, its buttons start, and the button is tapped.
  void Choose(int k) {
    ui->ShowPanelPenSkin();
    h->StepSeconds(0.6f);
    Tap(skins[size_t(k)]);
    // Only one step passes after the tap, so a test that checks where the replaced pen comes to
    // rest waits further on its own.
    h->Step();
  }
  // Brings the angle into -180..180 so that a tilt can be compared with negative bounds: 290
  // becomes -70, while 30 stays 30.
  static float Tilt(engine::Transform* t) {
    float z = t->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(SkinChange, TheSkinInUseWhileTracingSwapsNothingAndIsStillStored) {
  Record().IDPenSkinHasUnlock() = {0, 2};
  Begin();
  game->_isDrawOutline = true;
  Outline(0)->gameObject()->SetActive(true);
  // Counted before the tap, since the start-up may have saved already; the test then asks only for
  // a higher count, not for an exact number.
  const int saves = Saves();
  Choose(0);
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(0));
  EXPECT_TRUE(Outline(0)->gameObject()->activeSelf());
  EXPECT_EQ(game->PenFillColor.get(), Fill(0));
  EXPECT_TRUE(ui->BlockTouchPanelPenSkin->activeSelf()) << "the chooser closes";
  EXPECT_GT(Saves(), saves);
  EXPECT_EQ(Record().IDCurrentPenSkin(), 0);
  EXPECT_EQ(Showing(&ButtonPenSkin::IsChoose), (std::vector<bool>{true, false, false, false}));
}

TEST_F(SkinChange, WhileTracingTheShownPenIsReplacedInPlaceAndTheFillPenWhileHidden) {
  Record().IDPenSkinHasUnlock() = {0, 2};
  Begin();
  game->_isDrawOutline = true;
  Outline(0)->gameObject()->SetActive(true);
  // Away from the origin, so the new pen can only pass the position checks by taking over the old
  // pen's place.
  Outline(0)->transform()->SetPosition({1.5f, -2, 0});
  Choose(2);
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(2));
  EXPECT_TRUE(Outline(2)->gameObject()->activeSelf());
  EXPECT_NEAR(Outline(2)->transform()->position().x, 1.5f, 1e-4);
  EXPECT_NEAR(Outline(2)->transform()->position().y, -2, 1e-4);
  // The reveal surface must follow the new pen as well, not the one just hidden.
  EXPECT_EQ(game->Card->followTrans.get(), Outline(2)->transform());
  EXPECT_FALSE(Outline(0)->gameObject()->activeSelf());
  EXPECT_EQ(game->PenFillColor.get(), Fill(2));
  // The fill pen of the skin is selected together with the tracing pen but stays inactive, because
  // filling has not begun.
  EXPECT_FALSE(Fill(2)->gameObject()->activeSelf());
  EXPECT_EQ(Record().IDCurrentPenSkin(), 2);
  EXPECT_EQ(Showing(&ButtonPenSkin::IsChoose), (std::vector<bool>{false, false, true, false}));
  // The replaced pen reaches its hidden height over time, so the choice alone is not enough to
  // check it.
  h->StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(Outline(0)->transform()->localPosition().y, ButtonPenSkin::kHiddenPenY);
  // The hidden pen was still the one in use when it went: it takes the resting tilt.
  EXPECT_GE(Tilt(Outline(0)->transform()), -110.f);
  EXPECT_LE(Tilt(Outline(0)->transform()), -35.f);
}

TEST_F(SkinChange, WhileFillingTheFillPenKeepsItsPlaceAndItsColours) {
  Record().IDPenSkinHasUnlock() = {0, 1};
  Begin();
  game->_isDrawOutline = false;
  // Held separately, because after the choice the controller's fill pen is the one of skin 1.
  engine::Transform* old = Fill(0);
  old->gameObject()->SetActive(true);
  old->SetPosition({-1, 3, 0});
  const auto parts = old->gameObject()->GetComponentsInChildren<engine::Image>(true);
  // The pen object itself has no Image, so indexes 2 and 5 are Part2 and Part5, which the fixture
  // assigns to Color1 and Color2. Red and blue differ, so colours carried over in the wrong order
  // would fail.
  parts[2]->color = {1, 0, 0, 1};
  parts[5]->color = {0, 0, 1, 1};
  Choose(1);
  engine::Transform* pen = Fill(1);
  EXPECT_EQ(game->PenFillColor.get(), pen);
  EXPECT_TRUE(pen->gameObject()->activeSelf());
  EXPECT_NEAR(pen->position().x, -1, 1e-4);
  EXPECT_NEAR(pen->position().y, 3, 1e-4);
  auto* control = pen->gameObject()->GetComponent<PenControl>();
  EXPECT_EQ(control->Color1->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(control->Color2->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_NEAR(control->StartPos().x, -1, 1e-4) << "the next drag is anchored where the pen stands";
  EXPECT_EQ(game->Card->followTrans.get(), pen) << "the reveal keeps following the pen on screen";
  EXPECT_FALSE(old->gameObject()->activeSelf());
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(1));
  EXPECT_FALSE(Outline(1)->gameObject()->activeSelf());
  EXPECT_EQ(Record().IDCurrentPenSkin(), 1);
  h->StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(old->localPosition().y, ButtonPenSkin::kHiddenPenY);
}

TEST_F(SkinChange, AWaitingSkinIsTakenFromTheChooser) {
  Record().IDPenSkinHasUnlock() = {0, 1};
  Record().IDPenSkinWaitUnlock() = {3};
  // A count that is not zero shows that the reward is added to the stored total, 2 to 3, and not
  // written as 1.
  Record().Total_rewardReceive() = 2;
  Begin();
  // Without the waiting marker the tap would not exercise the taking of a skin, so the test stops
  // here.
  ASSERT_TRUE(skins[3]->Get->activeSelf());
  game->_isDrawOutline = true;
  Choose(3);
  // Skin 3 moves from the waiting list to the end of the unlocked one. Skin 2 is then the only one
  // in neither list, which is why it alone still shows its lock below.
  EXPECT_EQ(Record().IDPenSkinHasUnlock(), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_TRUE(Record().IDPenSkinWaitUnlock().empty());
  EXPECT_EQ(Record().Total_rewardReceive(), 3);
  EXPECT_TRUE(game->isSuccessReward);
  EXPECT_EQ(Record().IDCurrentPenSkin(), 3);
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(3));
  EXPECT_EQ(Showing(&ButtonPenSkin::Get), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Showing(&ButtonPenSkin::Lock), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(Showing(&ButtonPenSkin::IsChoose), (std::vector<bool>{false, false, false, true}));
}

TEST_F(SkinChange, ALockedSkinOrAFinishedLevelIgnoresTheTap) {
  Record().IDPenSkinHasUnlock() = {0, 1};
  Begin();
  game->_isDrawOutline = true;
  Choose(2);  // locked
  EXPECT_EQ(Record().IDCurrentPenSkin(), 0);
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(0));
  EXPECT_FALSE(ui->BlockTouchPanelPenSkin->activeSelf()) << "the chooser stays open";

  // Skin 1 is unlocked, so here only the finished level can stop the tap. The chooser is still
  // open from the first half, so the button is tapped directly and not through Choose.
  Object* level = h->world().CreateObject("Level");
  level->SetActive(false);
  auto* manager = level->AddComponent<LevelManager>();
  manager->CompleteLevel = true;
  game->_idCurrentLevel = manager;
  Tap(skins[1]);
  h->Step();
  EXPECT_EQ(Record().IDCurrentPenSkin(), 0);
  EXPECT_EQ(game->PenDrawOutline.get(), Outline(0));
}

}  // namespace
}  // namespace skins_test
