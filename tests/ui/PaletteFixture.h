#pragma once
// The colour palette over a small level built in code (tests/play's level fixture): a camera
// canvas with the palette panel below the screen and its three buttons, the undo button, the
// panel presenter holding the progress label and the undo-tutorial overlay, and a fill pen with
// six UI images on a gravity-free body. The level has no outlines, so it starts in its first
// fill step with the colours assigned; ShowPalette() raises the panel as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../play/LevelFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"
#include "play/PenControl.h"
#include "ui/ButtonChooseColor.h"
#include "ui/PalettePresenter.h"
#include "ui/ProgressFillColor.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace palette_test {

using engine::Color;
using engine::Vec3;

class PaletteFixture : public levelmanager_test::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    auto& w = h->world();
    canvasObj = w.CreateObject("Canvas", nullptr, true);
    canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Camera::main();
    canvas->planeDistance = 10;
    canvas->UpdateLayout();
    h->worldToScreen = [this](Vec3 p) {
      Vec3 s = canvas->ToPixels().MultiplyPoint(p);
      return engine::Vec2{s.x, s.y};
    };

    panel = w.CreateObject("ChooseColorPanel", canvasObj->transform(), true);
    panel->rectTransform()->SetSizeDelta({1000, 300});
    panel->transform()->SetLocalPosition({0, -1500, 0});
    gm->ChooseColorPanel = panel;
    for (int i = 0; i < 3; ++i) {
      auto* o = w.CreateObject("ButtonChooseColor_" + std::to_string(i), panel->transform(), true);
      o->rectTransform()->SetSizeDelta({200, 200});
      o->transform()->SetLocalPosition({float(i - 1) * 300, 0, 0});
      o->AddComponent<engine::Image>();
      o->AddComponent<engine::PointerEventRelay>();
      auto* b = o->AddComponent<ButtonChooseColor>();
      auto* badge = w.CreateObject("IconRewardAds", o->transform(), true);
      badge->AddComponent<engine::Image>()->raycastTarget = false;
      b->IconRewardAds = badge;
      buttons.push_back(b);
      gm->ButtonColors.push_back(b);
    }

    auto* undo = w.CreateObject("RollBackBtn", canvasObj->transform(), true);
    undo->rectTransform()->SetSizeDelta({150, 150});
    undo->transform()->SetLocalPosition({-400, 800, 0});
    undo->AddComponent<engine::Image>();
    undoRelay = undo->AddComponent<engine::PointerEventRelay>();
    gm->RollBackBtn = undo->AddComponent<UIButton>();

    // The presenter only holds the label and the overlay here; it never starts its screens.
    auto* uiObj = w.CreateObject("UIManager");
    uiObj->SetActive(false);
    ui = uiObj->AddComponent<UIManager>();
    UIManager::Ins = ui;
    overlay = w.CreateObject("BlurRollbackTutorial", canvasObj->transform(), true);
    overlay->SetActive(false);
    ui->BlurRollbackTutorial = overlay;
    auto* labelObj = w.CreateObject("ProgressFillColor", canvasObj->transform(), true);
    labelObj->SetActive(false);
    labelText = labelObj->AddComponent<engine::Text>();
    label = labelObj->AddComponent<ProgressFillColor>();
    label->txtProgress = labelText;
    ui->progressFillColorTxt = label;
    palette = w.CreateObject("Palette")->AddComponent<PalettePresenter>();

    // The fill pen of a skin: six UI images, the third and sixth of them tinted.
    auto* penObj = fillPen->gameObject();
    for (int i = 0; i < 6; ++i)
      penImages.push_back(w.CreateObject("Part_" + std::to_string(i), fillPen, true)->AddComponent<engine::Image>());
    auto* body = penObj->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    penObj->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    penControl = penObj->AddComponent<PenControl>();
  }

  void TearDown() override {
    UIManager::Ins.reset();
    LevelFixture::TearDown();
  }

  // A level of `fills` fill steps and no outlines, registered as the running level; it starts
  // (and its first fill step's colours are assigned) on the next frame.
  void StartLevel(int fills, int32_t id = 1) {
    BuildLevel(0, fills, true, id);
    for (int k = 0; k < fills; ++k)
      level->LevelContent.PointFirstPressPen[size_t(k)]->SetPosition({1.5f + float(k), -1, 0});
    gm->_idCurrentLevel = level;
    h->Step();
  }
  // Raises the panel and waits until it is up.
  void ShowPalette() {
    gm->ShowPanelChooseColor();
    h->StepSeconds(GameManager::kPanelSeconds + 0.05f);
  }

  static float Distance(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).Length(); }
  float PanelY() const { return panel->transform()->localPosition().y; }
  ButtonChooseColor* ButtonWith(Color c) const {
    for (auto* b : buttons)
      if (b->color == c) return b;
    return nullptr;
  }
  // The step's true colour while its palette is shown: moved to the history by the colour
  // assignment, except the last fill step's, which stays in the content.
  Color StepColor() const {
    const auto& content = level->LevelContent.TrueColor;
    const bool stays = level->TrueColor.empty() || (content.size() == 1 && level->CurrentStep == level->TotalStep);
    return stays ? content[0] : level->TrueColor.back();
  }
  void Tap(const ButtonChooseColor* b) { h->Tap(h->worldToScreen(b->transform()->position())); }
  size_t UndoListeners() const { return undoRelay->ListenerCount(engine::PointerEventType::PointerClick); }

  engine::Object* canvasObj = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Object* panel = nullptr;
  std::vector<ButtonChooseColor*> buttons;
  engine::PointerEventRelay* undoRelay = nullptr;
  UIManager* ui = nullptr;
  PalettePresenter* palette = nullptr;
  engine::Object* overlay = nullptr;
  engine::Text* labelText = nullptr;
  ProgressFillColor* label = nullptr;
  std::vector<engine::Image*> penImages;
  PenControl* penControl = nullptr;
};

}  // namespace palette_test
