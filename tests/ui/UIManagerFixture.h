#pragma once
// The panel presenter on the button fixture's canvas, with small stand-in panels: each panel is a
// 200 x 200 rectangle with a group, the settings fan holds four buttons (one more, inactive, is not
// part of it), and a stand-in level (inactive, so it never starts) carries two poly-lines and a
// tracing pen. Tests set what they need before the first step, when the presenter first activates.
#include <string>
#include <vector>

#include "AlbumCaptures.h"
#include "ButtonFixture.h"
#include "data/DataStatusGame.h"
#include "engine/reflect/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/LevelManager.h"
#include "ui/UIManager.h"

namespace uimanager_test {

using engine::Object;
using engine::Vec3;

// Stands in for the pen-receive display until the real one is registered under that name.
class PenReceiveStandIn : public engine::Component {};

class UIManagerFixture : public button_test::ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    engine::World& w = h->world();
    Object* o = w.CreateObject("UIManager");
    ui = o->AddComponent<UIManager>();

    ui->Loading = Plain("Loading");
    ui->LoadingV2 = Plain("LoadingV2");
    ui->NavigationPanel = Panel("NavigationPanel");
    ui->PanelGetNewSkin = Panel("PanelGetNewSkin");
    ui->PanelPenSkin = Panel("PanelPenSkin");
    ui->BlockTouchPanelPenSkin = Plain("BlockTouchPanelPenSkin");
    ui->GalleyLevelBonus = Panel("GalleyLevelBonus");
    ui->BlockTouchGalleyBonus = Plain("BlockTouchGalleyBonus");
    ui->TapToStart = Plain("TapToStart");
    ui->CommingSoonPanel = Panel("CommingSoonPanel", false)->GetComponent<engine::CanvasGroup>();
    ui->CommingSoonPanel->alpha = 0;

    Object* blur = Plain("BlurRollbackTutorial", false);
    blur->AddComponent<engine::Image>();
    ui->BlurRollbackTutorial = blur;

    setting = Make<UIButton>({0, -800}, 1, "SettingButton");
    setting->IDButton = "Setting";
    ui->SettingButton = setting->gameObject();
    galley = Make<UIButton>({400, 600}, 1, "GalleyBonusBtn");
    ui->GalleyBonusBtn = galley->gameObject();

    Object* fan = Plain("PanelSetting");
    ui->PanelSetting = fan;
    for (int i = 0; i < 5; ++i) {
      auto* b = Make<UIButton>({0, 0}, 1, ("Fan" + std::to_string(i)).c_str());
      b->transform()->SetParent(fan->transform(), false);
      b->transform()->SetLocalPosition({float(i) * 10, -500 + 150 * float(i + 1), 0});
      b->gameObject()->AddComponent<engine::CanvasGroup>();
      fans.push_back(b);
    }
    fans.back()->gameObject()->SetActive(false);  // not part of the fan

    Object* complete = Panel("PanelComplete", false);
    ui->PanelComplete = complete->AddComponent<engine::Image>();
    ui->PanelCompleteV2 = Panel("PanelCompleteV2", false)->GetComponent<engine::CanvasGroup>();
    ui->PanelReciveNewPen = Panel("PanelReciveNewPen")->GetComponent<engine::CanvasGroup>();
    ui->PanelReciveNewPenV2 = Panel("PanelReciveNewPenV2")->GetComponent<engine::CanvasGroup>();
    for (float z : {0.f, 350.f, 10.f}) {
      Object* f = Plain(("Frame" + std::to_string(int(z))).c_str());
      f->transform()->SetEulerAngles({0, 0, z});
      auto* img = f->AddComponent<engine::Image>();
      img->color.a = 0;
      ui->FrameStatus.emplace_back(img);
    }

    for (const char* name : {"Undo", "Palette"}) {
      auto* b = Make<UIButton>({-400, 800}, 1, name);
      auto* group = b->gameObject()->AddComponent<engine::CanvasGroup>();
      ui->HideUI.emplace_back(group);
      hud.push_back(b);
    }
    // The controller names its undo button by class, so it is a plain one.
    Object* undo = Plain("RollBack");
    undo->AddComponent<engine::Image>();
    undo->AddComponent<engine::PointerEventRelay>();
    rollBack = undo->AddComponent<UIButton>();
    game->RollBackBtn = rollBack;

    Object* caption = Plain("NameLevel");
    ui->NameLevel = caption->AddComponent<engine::Text>();
    Object* picture = Plain("Picture");
    ui->Picture = picture;
    pictures.push_back(picture->AddComponent<engine::Image>());
    for (int i = 0; i < 2; ++i) {
      Object* p = Plain(("PictureImage" + std::to_string(i)).c_str());
      p->transform()->SetParent(picture->transform(), false);
      pictures.push_back(p->AddComponent<engine::Image>());
    }

    Object* level = w.CreateObject("Level", canvas->transform(), true);
    level->SetActive(false);
    this->level = level->AddComponent<LevelManager>();
    this->level->IDLevel = 6;
    for (int i = 0; i < 2; ++i) {
      Object* line = w.CreateObject("Line", level->transform());
      lines.push_back(line->AddComponent<engine::LineRenderer>());
    }
    pen = w.CreateObject("Pen", level->transform())->AddComponent<DrawOutLine>();
    this->level->DrawOutline = pen;
    game->WidthLineRender = 0.5f;

    ui_test::AddAlbum(w);
  }

  // Makes the stand-in level the game's current one.
  void LoadLevel() { game->_idCurrentLevel = level; }

  Object* Plain(const char* name, bool active = true) {
    Object* o = h->world().CreateObject(name, canvas->transform(), true);
    o->SetActive(active);
    return o;
  }
  Object* Panel(const char* name, bool active = true) {
    Object* o = Plain(name, active);
    o->rectTransform()->SetSizeDelta({200, 200});
    o->AddComponent<engine::CanvasGroup>();
    return o;
  }
  // A pen-receive display placed under a panel, as the skin offer places one.
  Object* PlacePenReceive(engine::CanvasGroup* panel) {
    if (!engine::Registry::Has("PenReceive")) engine::Registry::RegisterComponent<PenReceiveStandIn>("PenReceive");
    Object* o = h->world().CreateObject("PenReceive", panel->transform(), true);
    o->AddComponent(engine::Registry::Create("PenReceive"));
    return o;
  }

  static float Alpha(const engine::CanvasGroup* g) { return g->alpha; }
  static float ScaleX(const Object* o) { return o->transform()->localScale().x; }
  static size_t Clicks(const UIButton* b) { return b->et->ListenerCount(engine::PointerEventType::PointerClick); }

  UIManager* ui = nullptr;
  UIButton* setting = nullptr;
  UIButton* galley = nullptr;
  UIButton* rollBack = nullptr;
  std::vector<UIButton*> fans, hud;
  std::vector<engine::Image*> pictures;
  LevelManager* level = nullptr;
  DrawOutLine* pen = nullptr;
  std::vector<engine::LineRenderer*> lines;
};

}  // namespace uimanager_test
