/*
 * Deals the colours of a fill step to the palette buttons, moves the palette in and out, and
 * repaints the pen-skin buttons from the saved record. SetButtonColor() disarms the buttons and
 * moves the step's true colour into the level's history; ShowPanelChooseColor() arms them again
 * once the panel is up and reads that history to find the colour to point at, so the dealing has
 * to come first. The two checkDuplicate maps are scratch space for one dealing and are empty
 * between calls.
 */
#include "ui/PalettePresenter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "play/LevelManager.h"
#include "play/PenReceive.h"
#include "tutorial/TutorialManager.h"
#include "ui/ButtonChooseColor.h"
#include "ui/ButtonPenSkin.h"
#include "ui/UIManager.h"

ENGINE_COMPONENT(PalettePresenter);

namespace {

using VXO::UIExtend::Rearm;

// Null for an empty slot as well as for a button of another type, so callers skip both with one
// test.
ButtonChooseColor* PaletteButton(const engine::Ref<VXO::UIExtend::CustomButton>& ref) {
  return dynamic_cast<ButtonChooseColor*>(ref.get());
}

// The true colour of the fill step the palette is shown for: once the assignment has moved it to
// the history, the history's last entry; the last fill step's colour never moves.
std::optional<engine::Color> CurrentTrueColor(const LevelManager& level) {
  // With colours A, B, C the content shrinks to {B, C} and then {C} while the history grows to {A}
  // and then {A, B}. In step two one colour is left but the answer is still B, the history's end;
  // only CurrentStep == TotalStep tells that C itself is now being asked for.
  const std::vector<engine::Color>& content = level.LevelContent.TrueColor;
  if (content.size() == 1) {
    if (level.TrueColor.empty() || level.CurrentStep == level.TotalStep) return content[0];
    return level.TrueColor.back();
  }
  if (content.size() > 1 && !level.TrueColor.empty()) return level.TrueColor.back();
  return std::nullopt;
}

}  // namespace

void PalettePresenter::ShowPanelChooseColor() {
  GameManager* gm = Game();
  if (!gm || !gm->ChooseColorPanel) return;
  engine::Transform* panel = gm->ChooseColorPanel->transform();
  // A lowering still under way would otherwise fight the rise, and a rise cut short by a lowering
  // must not arm the buttons of a panel that is gone.
  engine::Tween::KillTweensOf(panel);
  // The rise ends long after this call returns, so the completion holds a Ref and gives up if the
  // controller has gone by then.
  engine::Ref<GameManager> game(gm);
  engine::Tween::LocalMoveY(panel, GameManager::kPanelShownY, GameManager::kPanelSeconds)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([game] {
        if (!game) return;
        for (const auto& button : game->ButtonColors) Rearm(button);
        Rearm(game->RollBackBtn);
        Rearm(game->SettingBtn);
        Rearm(game->PenSkinBtn);
        LevelManager* level = game->IDCurrentLevel();
        // The hand is for level 0 alone; the buttons above have been re-armed for every level by
        // this point.
        if (!level || level->IDLevel != 0) return;
        const std::optional<engine::Color> trueColor = CurrentTrueColor(*level);
        if (!trueColor) return;
        for (const auto& ref : game->ButtonColors) {
          ButtonChooseColor* button = PaletteButton(ref);
          // The match is exact, without a tolerance, so the colour on the button's image has to
          // stay the very value dealt to it.
          if (!button || !button->image || !(button->image->color == *trueColor)) continue;
          if (auto* hand = VXO::Tutorial::TutorialManager::Instance())
            hand->StartPointer(button->transform()->position(), VXO::Tutorial::Gesture::Click, true);
        }
      });
}

void PalettePresenter::HidePanelChooseColor() {
  GameManager* gm = Game();
  if (!gm) return;
  // Disarming comes before the panel check, so the buttons stop answering even when there is no
  // panel to lower.
  for (const auto& ref : gm->ButtonColors)
    if (ButtonChooseColor* button = PaletteButton(ref)) button->RemoveEvent();
  if (!gm->ChooseColorPanel) return;
  engine::Transform* panel = gm->ChooseColorPanel->transform();
  engine::Tween::KillTweensOf(panel);  // a rise still under way would arm the buttons at its end
  engine::Tween::LocalMoveY(panel, GameManager::kPanelHiddenY, GameManager::kPanelSeconds).SetEase(engine::Ease::InBack);
}

void PalettePresenter::SetButtonColor() {
  GameManager* gm = Game();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  if (!level || level->LevelContent.TrueColor.empty()) return;
  LevelPrefs& content = level->LevelContent;
  std::vector<ButtonChooseColor*> buttons;
  for (const auto& ref : gm->ButtonColors) {
    ButtonChooseColor* button = PaletteButton(ref);
    if (!button) continue;
    // Buttons stay disarmed until the raised palette re-arms them, and reward marks from an
    // earlier step are wiped so that they do not carry over.
    button->RemoveEvent();
    button->IsButtonColorReward = false;
    if (button->IconRewardAds) button->IconRewardAds->SetActive(false);
    buttons.push_back(button);
  }
  if (buttons.empty()) return;

  // The integer range leaves out its upper end, so with four buttons the index runs from 0 to 3.
  ButtonChooseColor* truth = buttons[size_t(engine::Random::Range(0, int(buttons.size())))];
  truth->SetColor(content.TrueColor[0]);
  // Marking this button as served makes the loop below pass over it, which keeps the true colour
  // from being painted over.
  checkDuplicateSetButtonColor[truth] = {};

  const std::vector<engine::Color>& pool = content.RandomColors;
  // This test is what lets the redraw loop below end: it is entered only while some pool colour
  // has not been used. For a pool {R, G, R}, two buttons get R and G in either order, and a third
  // finds nothing left and takes the repeat branch.
  auto unusedLeft = [&] {
    return std::any_of(pool.begin(), pool.end(), [&](const engine::Color& c) { return !checkDuplicateColor.contains(c); });
  };
  for (ButtonChooseColor* button : buttons) {
    if (checkDuplicateSetButtonColor.contains(button)) continue;
    if (!unusedLeft()) {
      // Too few distinct pool colours for the buttons: drawing for an unused one would never end.
      if (poolWarnedFor_.get() != level) {
        poolWarnedFor_ = level;
        engine::Log::Errorf("GameManager: level {} has {} distinct pool colour(s) for {} other palette buttons; colours repeat",
                            level->IDLevel, checkDuplicateColor.size(), buttons.size() - 1);
      }
      // An empty pool cannot be indexed, so the true colour stands in for it.
      button->SetColor(pool.empty() ? content.TrueColor[0] : pool[size_t(engine::Random::Range(0, int(pool.size())))]);
      continue;
    }
    engine::Color drawn;
    do {
      drawn = pool[size_t(engine::Random::Range(0, int(pool.size())))];
      button->SetColor(drawn);
    } while (checkDuplicateColor.contains(drawn));
    checkDuplicateColor[drawn] = {};
  }

  // The last colour stays in the content, because the early return above treats an empty list as a
  // level without colours.
  if (content.TrueColor.size() > 1) {
    level->TrueColor.push_back(content.TrueColor[0]);
    content.TrueColor.erase(content.TrueColor.begin());
  }
  // Left filled, these would make the next step skip a button that still needs a colour and reject
  // pool colours that are free again.
  checkDuplicateSetButtonColor.clear();
  checkDuplicateColor.clear();
}

void PalettePresenter::LoadDataSkin() {
  GameManager* gm = Game();
  if (!gm) return;
  LocalData& data = DataStatusGame::Instance()->LocalData();
  std::vector<ButtonPenSkin*> buttons;
  if (UIManager* ui = UIManager::Ins.get())
    for (auto& b : ui->ButtonPenSkinList)
      if (b) buttons.push_back(b.get());
  auto show = [](const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
  };
  // Every button goes back to locked first, so the passes below only have to open what the record
  // lists and no mark survives from an earlier call.
  for (ButtonPenSkin* b : buttons) {
    show(b->Lock, true);
    show(b->Get, false);
    show(b->IsChoose, false);
  }
  // Each skin is listed once, so a pass removes at most one entry.
  std::vector<engine::Ref<PenReceive>>& offers = gm->PenSkinCanReceive;
  // Removes the skin from the controller's own offer list, which is the list "Next" takes its next
  // gift from.
  auto offered = [&offers](int32_t id) {
    auto it = std::find_if(offers.begin(), offers.end(), [id](const auto& r) {
      const PenReceive* pen = r.get();
      return pen && pen->ID == id;
    });
    if (it != offers.end()) offers.erase(it);
  };
  if (!data.IDPenSkinHasUnlock().empty()) {
    for (int32_t id : data.IDPenSkinHasUnlock()) {
      for (ButtonPenSkin* b : buttons)
        if (b->ID == id) show(b->Lock, false);
      offered(id);
    }
    // Waiting skins come second, so an id found in both lists ends up showing its Get mark.
    for (int32_t id : data.IDPenSkinWaitUnlock()) {
      for (ButtonPenSkin* b : buttons)
        if (b->ID == id) {
          show(b->Lock, false);
          show(b->Get, true);
        }
      offered(id);
    }
  }
  // Written for every button, chosen or not.
  for (ButtonPenSkin* b : buttons) show(b->IsChoose, b->ID == data.IDCurrentPenSkin());
}
