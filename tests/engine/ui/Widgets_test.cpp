/*
 * Runs the grid layout and the number input field on a real canvas, with taps and key presses fed
 * in and the world stepped. Positions are given in canvas units and turned into screen pixels by
 * Px before a tap. Keys wait in the Keyboard until a Step hands them to the field, so each check
 * on the text follows a step.
 */
#include "UiTestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Text.h"

namespace engine::test {

using Widgets = UiFixture;

TEST_F(Widgets, GridPlacesCellsRowByRowFromTheTopLeft) {
  Canvas* c = MakeCanvas("Canvas");
  Image* panel = MakeImage("panel", c->transform(), {0, 0}, {600, 600}, {0, 0, 0, 0});
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {20, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<Image*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(MakeImage("cell", panel->transform(), {0, 0}, {1, 1}, kRed));
  cells[1]->gameObject()->SetActive(false);  // inactive children take no cell
  h.Step();
  auto centre = [](Image* i) { return i->transform()->localPosition().xy(); };
  // The panel is 600 x 600 around its centre, so its top left corner is (-300, 300). The pitch is
  // cell plus spacing, 120 across and 60 down, and half a cell leads to the centre.
  EXPECT_EQ(centre(cells[0]), Vec2(-300 + 50, 300 - 25));
  EXPECT_EQ(centre(cells[2]), Vec2(-300 + 120 + 50, 300 - 25));
  EXPECT_EQ(centre(cells[3]), Vec2(-300 + 240 + 50, 300 - 25));
  EXPECT_EQ(centre(cells[4]), Vec2(-300 + 50, 300 - 60 - 25)) << "fourth cell starts the second row";
  EXPECT_EQ(cells[4]->rectTransform()->size(), Vec2(100, 50));
  // Flexible: as many columns as fit.
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  // Called directly, so the new constraint shows without a step. Five columns fit, as 5 * 100 + 4
  // * 20 = 580 is within 600, and the fourth active cell moves up to x = -300 + 3 * 120 + 50 =
  // 110.
  grid->Layout();
  EXPECT_EQ(centre(cells[4]), Vec2(-300 + 360 + 50, 300 - 25));
}

class InputFieldTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Canvas* c = MakeCanvas("Canvas");
    Image* box = MakeImage("field", c->transform(), {0, 0}, {400, 100}, kWhite);
    Object* label = h.world().CreateObject("label", box->transform(), true);
    label->AddComponent<Text>();
    field = box->gameObject()->AddComponent<InputField>();
    field->onEndEdit.push_back([this](const std::string& s) { ended.push_back(s); });
    keys = &h.world().GetSystem<Keyboard>();
  }
  InputField* field = nullptr;
  Keyboard* keys = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypedDigitsEndWithEnter) {
  keys->Type("12");
  h.Step();
  EXPECT_EQ(field->text, "") << "not focused yet";
  h.Tap(Px({0, 0}));
  EXPECT_TRUE(field->isFocused());
  keys->Type("4a2");
  keys->Type("7");
  h.Step();
  EXPECT_EQ(field->text, "427") << "letters are refused";
  EXPECT_EQ(field->textComponent->text, "427");
  // Both keys are handled in one step and in order: 427 loses its 7 first, then Enter ends the
  // edit with 42.
  keys->Press(KeyboardKey::Backspace);
  keys->Press(KeyboardKey::Enter);
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"42"});
}

TEST_F(InputFieldTest, LimitEscapeAndTapElsewhere) {
  field->characterLimit = 3;
  h.Tap(Px({0, 0}));
  keys->Type("98765");
  h.Step();
  EXPECT_EQ(field->text, "987");
  keys->Press(KeyboardKey::Escape);
  h.Step();
  EXPECT_EQ(field->text, "") << "escape restores the text from before";
  // Escape ends the edit as well, so the listener has been called once by now.
  EXPECT_EQ(ended.size(), 1u);
  h.Tap(Px({0, 0}));
  keys->Type("5");
  h.Step();
  // 700 units from the centre is far outside the field, which reaches 50 units up and down.
  h.Tap(Px({0, 700}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "5");
  // A group that is not interactable keeps the field from taking focus.
  field->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  h.Tap(Px({0, 0}));
  EXPECT_FALSE(field->isFocused());
}

}  // namespace engine::test
