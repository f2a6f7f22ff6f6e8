// The settings toggle ("Setting") on the panel presenter's stand-in fan: a tap opens the fan, turns
// the toggle's icon and stretches the toggle; a second tap folds it away. While the fan moves the
// toggle does not answer.
#include "UIManagerFixture.h"

namespace uimanager_test {
namespace {

class SettingToggle : public UIManagerFixture {
 protected:
  void SetUp() override {
    UIManagerFixture::SetUp();
    icon = Plain("Icon");
    icon->transform()->SetParent(setting->transform(), false);
    h->Step();
  }
  float Height() const { return setting->gameObject()->rectTransform()->sizeDelta().y; }
  float Width() const { return setting->gameObject()->rectTransform()->sizeDelta().x; }
  // A tap on the toggle as the pointer gives it: down, up, click.
  void TapToggle() {
    setting->InvokeDownManual();
    setting->InvokeUpManual();
    setting->InvokeClickManual();
  }
  Object* icon = nullptr;
};

TEST_F(SettingToggle, OpensTheFanThenClosesIt) {
  const float width = Width();
  TapToggle();
  EXPECT_TRUE(game->IsShowSetting);
  EXPECT_TRUE(ui->PanelSetting->activeSelf());
  EXPECT_EQ(Clicks(setting), 0u) << "the toggle waits for the fan";
  h->StepSeconds(0.3f);
  EXPECT_NEAR(Height(), UIButton::kToggleOpenHeight, 1e-3f);
  EXPECT_FLOAT_EQ(Width(), width);
  EXPECT_NEAR(icon->transform()->localEulerAngles().z, 260, 0.5f) << "turned by -100 degrees";
  EXPECT_TRUE(h->LogContains("on SettingButton")) << "the height step names the nearest picture's object";
  h->StepSeconds(0.15f);
  EXPECT_EQ(Clicks(setting), 1u) << "answers again once the last fan button is out";

  TapToggle();
  EXPECT_FALSE(game->IsShowSetting);
  EXPECT_EQ(Clicks(setting), 0u);
  h->StepSeconds(0.3f);
  EXPECT_NEAR(Height(), UIButton::kToggleClosedHeight, 1e-3f);
  EXPECT_NEAR(icon->transform()->localEulerAngles().z, 0, 0.5f);
  h->StepSeconds(0.15f);
  EXPECT_FALSE(ui->PanelSetting->activeSelf());
  EXPECT_EQ(Clicks(setting), 1u);
}

TEST_F(SettingToggle, TheHeightFlashesBetweenItsEnds) {
  TapToggle();
  float highest = 0, lowest = 1e9f;
  for (int i = 0; i < 15; ++i) {
    h->Step();
    highest = std::max(highest, Height());
    lowest = std::min(lowest, Height());
  }
  EXPECT_GT(highest, UIButton::kToggleOpenHeight - 30);
  EXPECT_LT(lowest, UIButton::kToggleClosedHeight + 100) << "the flash swings back towards the start";
  EXPECT_NEAR(Height(), UIButton::kToggleOpenHeight, 1e-3f);
}

}  // namespace
}  // namespace uimanager_test
