// The presenter's first activation, the settings fan, the navigation pop-in, the pen-skin chooser,
// the bonus gallery and the coming-soon panel.
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "UIManagerFixture.h"

namespace uimanager_test {
namespace {

// Follows the presenter's panel animations by stepping to moments on either side of each expected
// end and reading position, scale, alpha and click listeners. The first step activates the
// presenter, so whatever activation reads or records is prepared before it. The settings tests
// share a fixture that then imitates a press of the toggle, and the presenter has to undo that
// press when the fan has finished moving. The other tests call the presenter directly or through
// GamePanels, and several reopen or close a panel to show that no earlier animation interferes.
constexpr float kTol = 1e-3f;

class UIManagerArt : public UIManagerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(UIManagerArt, FirstActivationShowsTheChosenLoadingScreenAndFoldsTheFan) {
  // Stored before the first step because activation picks the loading screen from it: 1 shows
  // Loading, any other value LoadingV2.
  DataStatusGame::Instance()->LocalData().IdArtUITest() = GetParam();
  auto on = engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1, engine::Color::White()));
  for (auto* b : fans) b->IconOn = on;
  std::vector<Vec3> open;
  // The open positions have to be saved now, since activation moves the buttons to their folded
  // place.
  for (auto* b : fans) open.push_back(b->transform()->localPosition());
  const Vec3 galleyAt = galley->transform()->localPosition();
  h->Step();

  EXPECT_EQ(ui->Loading->activeSelf(), GetParam() == 1);
  EXPECT_EQ(ui->LoadingV2->activeSelf(), GetParam() != 1);
  EXPECT_TRUE(h->LogContains("art variant " + std::to_string(GetParam())));
  for (auto& panel : {ui->NavigationPanel, ui->PanelPenSkin, ui->PanelGetNewSkin, ui->PanelSetting})
    EXPECT_FALSE(panel->activeSelf()) << panel->name();

  // The inactive fifth button is not part of the fan.
  ASSERT_EQ(ui->buttonSetting.size(), 4u);
  // Compared in world space, because the toggle and the fan buttons have different parents and
  // their local heights do not share an origin.
  const float toggleY = setting->transform()->position().y;
  for (size_t i = 0; i < 4; ++i) {
    UIButton* b = ui->buttonSetting[i].get();
    ASSERT_EQ(b, fans[i]);
    // Activation keeps the open position here before folding, and ShowSetting later moves the
    // button back to it.
    EXPECT_EQ(b->ShowPositon, open[i]);
    EXPECT_NEAR(b->transform()->position().y, toggleY, kTol);
    // Folding changes only the height; each button keeps its own x.
    EXPECT_NEAR(b->transform()->localPosition().x, open[i].x, kTol);
    EXPECT_FLOAT_EQ(b->GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_EQ(b->image->sprite.sprite, on);  // every start of the scene shows the on icons
  }
  // The recorded place from which opening the settings lowers this button and to which closing
  // returns it.
  EXPECT_EQ(galley->StartPos, galleyAt);
  for (auto& frame : ui->FrameStatus) EXPECT_FALSE(frame->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Variants, UIManagerArt, ::testing::Values(1, 2));

class UIManagerSetting : public UIManagerFixture {
 protected:
  void SetUp() override {
    UIManagerFixture::SetUp();
    h->Step();
    setting->RemoveEvent();  // as the toggle's own click does
    // Raised so that the tests can see the presenter clear it once the fan has settled.
    game->IsPressUIButton = true;
  }
};

// Four fan buttons take 0.1, 0.2, 0.3 and 0.4 s; the toggle answers again only after the last.
TEST_F(UIManagerSetting, OpeningFansOutButtonByButtonAndReArmsTheToggleAfterTheLast) {
  ui->PanelSetting->SetActive(true);
  ui->ShowSetting();
  h->StepSeconds(0.1f);
  EXPECT_NEAR(fans[0]->transform()->localPosition().y, fans[0]->ShowPositon.y, kTol);
  // This button's move takes 0.2 s, so at 0.1 s it must still be clearly short of its place.
  EXPECT_LT(fans[1]->transform()->localPosition().y, fans[1]->ShowPositon.y - 1);

  // Now at 0.35 s, with the 0.4 s button still moving, so the toggle must not answer yet.
  h->StepSeconds(0.25f);
  EXPECT_EQ(Clicks(setting), 0u);
  EXPECT_TRUE(game->IsPressUIButton);
  // The gallery button makes room by moving down 250, and it arrives before the fan is complete.
  EXPECT_NEAR(galley->transform()->localPosition().y, galley->StartPos.y - 250, kTol);

  h->StepSeconds(0.05f);
  EXPECT_EQ(Clicks(setting), 1u);
  EXPECT_FALSE(game->IsPressUIButton);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(fans[i]->transform()->localPosition().y, fans[i]->ShowPositon.y, kTol);
    EXPECT_FLOAT_EQ(fans[i]->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(Clicks(fans[i]), 1u) << i;  // armed once, not twice
  }
}

TEST_F(UIManagerSetting, ClosingDisarmsTheFanAtOnceAndFoldsItBehindTheToggle) {
  ui->PanelSetting->SetActive(true);
  ui->ShowSetting();
  h->StepSeconds(0.5f);
  // Opening armed the toggle again, so the effects of a click are repeated before closing.
  setting->RemoveEvent();
  game->IsPressUIButton = true;

  ui->CloseSetting();
  // Checked without a step in between: a folding button must not take a click while it moves.
  for (auto* b : fans) EXPECT_EQ(Clicks(b), 0u);
  h->StepSeconds(0.35f);
  // The panel has to stay active until the slowest button is in, or the rest of the fold would be
  // cut off from view.
  EXPECT_TRUE(ui->PanelSetting->activeSelf());
  EXPECT_EQ(Clicks(setting), 0u);
  EXPECT_NEAR(galley->transform()->localPosition().y, galley->StartPos.y, kTol);

  h->StepSeconds(0.05f);
  EXPECT_FALSE(ui->PanelSetting->activeSelf());
  EXPECT_EQ(Clicks(setting), 1u);
  EXPECT_FALSE(game->IsPressUIButton);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(fans[i]->transform()->position().y, setting->transform()->position().y, kTol);
    EXPECT_FLOAT_EQ(fans[i]->GetComponent<engine::CanvasGroup>()->alpha, 0);
  }
}

// A scene without fan buttons still lets the toggle answer again.
TEST_F(UIManagerSetting, AnEmptyFanReArmsTheToggleAtOnce) {
  // Emptied after activation, which would otherwise fill the list again from the panel's children.
  ui->buttonSetting.clear();
  ui->ShowSetting();
  // No time passes here: with no last button to wait for, the call itself must arm the toggle, or
  // it would stay dead.
  EXPECT_EQ(Clicks(setting), 1u);
  setting->RemoveEvent();
  ui->CloseSetting();
  EXPECT_EQ(Clicks(setting), 1u);
  EXPECT_FALSE(ui->PanelSetting->activeSelf());
}

// The end-of-level buttons pop in while game time stands still.
TEST_F(UIManagerFixture, NavigationButtonsPopInTogetherInRealTime) {
  Object* nav = ui->NavigationPanel.get();
  std::vector<UIButton*> buttons;
  for (const char* name : {"Next", "Replay", "Hidden"}) {
    auto* b = Make<UIButton>({0, 0}, 1, name);
    b->transform()->SetParent(nav->transform(), false);
    buttons.push_back(b);
  }
  buttons[2]->gameObject()->SetActive(false);
  // An odd scale on the inactive button shows up either mistake: zeroing it with the others or
  // popping it to full size.
  buttons[2]->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  h->Step();
  // With game time stopped, only animations that run on unscaled time can move the buttons.
  engine::Time::SetTimeScale(0);

  ui->ShowPanelNavigation(nav);
  EXPECT_TRUE(nav->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(buttons[0]->gameObject()), 0);
  EXPECT_FLOAT_EQ(ScaleX(buttons[1]->gameObject()), 0);
  // Just short of the 0.3 s delay, so the buttons must still be at zero.
  h->StepSeconds(0.28f);
  EXPECT_FLOAT_EQ(ScaleX(buttons[0]->gameObject()), 0);

  h->StepSeconds(0.32f);  // 0.3 s into the pop-in: an out-back ease has overshot
  EXPECT_GT(ScaleX(buttons[0]->gameObject()), 1.01f);
  // Equal scales in the middle of the ease show that the buttons start together, not one after
  // another.
  EXPECT_FLOAT_EQ(ScaleX(buttons[0]->gameObject()), ScaleX(buttons[1]->gameObject()));

  h->StepSeconds(0.25f);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(buttons[i]->transform()->localScale(), Vec3::One());
  EXPECT_FLOAT_EQ(ScaleX(buttons[2]->gameObject()), 0.5f);  // an inactive button is left alone

  ui->ClosePanel(nav);
  EXPECT_FALSE(nav->activeSelf());
}

// Shown again before the first pop-in, the buttons wait the full delay from the second showing.
TEST_F(UIManagerFixture, NavigationShownAgainWaitsFromTheLatestShowing) {
  Object* nav = ui->NavigationPanel.get();
  auto* next = Make<UIButton>({0, 0}, 1, "Next");
  next->transform()->SetParent(nav->transform(), false);
  h->Step();
  ui->ShowPanelNavigation(nav);
  h->StepSeconds(0.2f);
  ui->ClosePanel(nav);
  ui->ShowPanelNavigation(nav);
  // This is 0.45 s after the first showing but only 0.25 s after the second. A delay left over
  // from the first would have ended 0.1 s into this step and started the pop-in early.
  h->StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(ScaleX(next->gameObject()), 0);
  h->StepSeconds(0.6f);
  EXPECT_EQ(next->transform()->localScale(), Vec3::One());
}

// One stage of play and the permissions it should get back: tracing resumes only the pen's
// movement, filling only the colouring.
struct ChooserRow {
  bool tracing;
  bool canFillColor, canMove;  // after closing
};

TEST_F(UIManagerFixture, PenSkinChooserOpensStopsBothPensAndClosingResumesTheStagesPen) {
  const ChooserRow rows[] = {{true, false, true}, {false, true, false}};
  // The tracing pen hangs on the level, so the chooser can stop it only when a level is current.
  LoadLevel();
  h->Step();
  Object* panel = ui->PanelPenSkin.get();
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  for (const ChooserRow& row : rows) {
    SCOPED_TRACE(row.tracing ? "tracing stage" : "filling stage");
    game->_isDrawOutline = row.tracing;
    // Both permissions start raised whatever the stage, so opening has to clear each of them.
    game->CanFillColor = true;
    pen->canMove = true;
    ui->BlockTouchPanelPenSkin->SetActive(true);

    ui->ShowPanelPenSkin();
    EXPECT_FALSE(ui->BlockTouchPanelPenSkin->activeSelf());
    EXPECT_FALSE(game->CanFillColor);
    EXPECT_FALSE(pen->canMove);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    // Opening starts at half alpha and 0.7 scale before any step; the fade then ends at 0.2 s and
    // the growth at 0.5 s.
    EXPECT_FLOAT_EQ(ScaleX(panel), 0.7f);
    h->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_LT(ScaleX(panel), 1);
    h->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(panel), 1);

    ui->ClosePanelPenSkin();
    EXPECT_TRUE(ui->BlockTouchPanelPenSkin->activeSelf());
    // The stage's permission returns with the call, not at the end of the closing animation.
    EXPECT_EQ(game->CanFillColor, row.canFillColor);
    EXPECT_EQ(pen->canMove, row.canMove);
    h->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The fade is over at 0.3 s, but this panel stays active until its shrink ends at 0.5 s,
    // unlike the bonus gallery.
    EXPECT_TRUE(panel->activeSelf());
    h->StepSeconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(panel), 0.7f);
  }
}

// Opening again while the close still runs must not end with the chooser hidden.
TEST_F(UIManagerFixture, PenSkinChooserOpenedDuringItsCloseStaysOpen) {
  h->Step();
  ui->ShowPanelPenSkin();
  h->StepSeconds(0.5f);
  ui->ClosePanelPenSkin();
  h->StepSeconds(0.2f);
  ui->ShowPanelPenSkin();
  // Runs 0.8 s past the start of the close, beyond the 0.5 s at which it would have hidden the
  // panel, and also past the end of the new opening.
  h->StepSeconds(0.6f);
  EXPECT_TRUE(ui->PanelPenSkin->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(ui->PanelPenSkin.get()), 1);
}

TEST_F(UIManagerFixture, BonusGalleryOpensAndHidesWhenItsFadeEndsBeforeTheShrink) {
  h->Step();
  Object* gallery = ui->GalleyLevelBonus.get();
  auto* group = gallery->GetComponent<engine::CanvasGroup>();
  // Raised first, to show that opening the gallery switches automatic filling off.
  game->IsAutoPenFillColor = true;
  ui->ShowGalleyBonusLevel();
  EXPECT_FALSE(ui->BlockTouchGalleyBonus->activeSelf());
  EXPECT_FALSE(game->IsAutoPenFillColor);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(gallery), 0.7f);
  h->StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  h->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(ScaleX(gallery), 1);

  ui->CloseGalleyBonusLevel();
  EXPECT_TRUE(ui->BlockTouchGalleyBonus->activeSelf());
  h->StepSeconds(0.28f);
  EXPECT_TRUE(gallery->activeSelf());
  h->StepSeconds(0.02f);
  EXPECT_FALSE(gallery->activeSelf());
  // The fade ends at 0.3 s and hides the gallery, while the shrink needs 0.5 s. It carries on
  // although the object is inactive, so the gallery still ends at 0.7.
  EXPECT_GT(ScaleX(gallery), 0.7f + kTol);  // the shrink is still under way
  h->StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(ScaleX(gallery), 0.7f);
}

TEST_F(UIManagerFixture, ComingSoonPanelFadesInThroughTheControllersCall) {
  h->Step();
  GamePanels::Current()->ShowCommingSoonPanel();
  EXPECT_TRUE(ui->CommingSoonPanel->gameObject()->activeSelf());
  h->StepSeconds(0.15f);
  // Halfway through the 0.3 s fade, the wide bounds prove a gradual change without depending on
  // its easing.
  EXPECT_GT(ui->CommingSoonPanel->alpha, 0.1f);
  EXPECT_LT(ui->CommingSoonPanel->alpha, 1);
  h->StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(ui->CommingSoonPanel->alpha, 1);
}

}  // namespace
}  // namespace uimanager_test
