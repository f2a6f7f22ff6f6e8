#pragma once
// The pen-skin chooser on the button fixture's canvas: the panel presenter with the chooser panel
// and its touch blocker, four skin buttons with their lock, waiting and in-use markers, and per skin
// a tracing pen and a fill pen (six parts, the third and sixth its tinted ones) under a pen layer;
// the controller points at them, at the reveal surface and at four offerable skins. The record is
// prepared before the first step, when the buttons first activate.
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/ui/CanvasGroup.h"
#include "game/EventManager.h"
#include "play/LevelManager.h"
#include "play/PenControl.h"
#include "play/PenOutline.h"
#include "play/PenReceive.h"
#include "play/ScratchCard.h"
#include "ui/ButtonPenSkin.h"
#include "ui/UIManager.h"

namespace skins_test {

using engine::Object;
using engine::Vec3;

class SkinsFixture : public button_test::ButtonFixture {
 protected:
  static constexpr int kSkins = 4;

  void SetUp() override {
    ButtonFixture::SetUp();
    engine::World& w = h->world();
    w.CreateObject("DataManager")->AddComponent<DataManager>();
    w.CreateObject("EventManager")->AddComponent<EventManager>();
    ui = w.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->Loading = w.CreateObject("Loading");
    ui->LoadingV2 = w.CreateObject("LoadingV2");
    Object* panel = w.CreateObject("PanelPenSkin", canvas->transform(), true);
    panel->AddComponent<engine::CanvasGroup>();
    ui->PanelPenSkin = panel;
    ui->BlockTouchPanelPenSkin = w.CreateObject("BlockTouchPanelPenSkin", panel->transform(), true);

    Object* card = w.CreateObject("Card");
    card->SetActive(false);
    game->Card = card->AddComponent<ScratchCard>();
    Object* pens = w.CreateObject("Pens", canvas->transform(), true);
    Object* offers = w.CreateObject("Offers");
    offers->SetActive(false);
    for (int k = 0; k < kSkins; ++k) {
      auto* b = Make<ButtonPenSkin>({-300.f + 200.f * float(k), 500}, 0.5f, ("Skin" + std::to_string(k)).c_str());
      b->transform()->SetParent(panel->transform(), false);
      b->ID = k;
      for (auto [marker, name] : {std::pair{&b->Lock, "Lock"}, {&b->Get, "Get"}, {&b->IsChoose, "IsChoose"}})
        *marker = w.CreateObject(name, b->transform(), true);
      skins.push_back(b);
      ui->ButtonPenSkinList.emplace_back(b);

      Object* outline = w.CreateObject("PenOutline_" + std::to_string(k), pens->transform(), true);
      outline->SetActive(false);
      auto* pen = outline->AddComponent<PenOutline>();
      pen->ID = k;
      game->SkinPenOutline.emplace_back();
      game->SkinPenOutline.back() = pen;

      Object* fill = w.CreateObject("PenFillColor_" + std::to_string(k), pens->transform(), true);
      fill->SetActive(false);
      auto* control = fill->AddComponent<PenControl>();
      control->ID = k;
      for (int part = 0; part < 6; ++part) {
        auto* img = w.CreateObject("Part" + std::to_string(part), fill->transform(), true)->AddComponent<engine::Image>();
        if (part == 2) control->Color1 = img;
        if (part == 5) control->Color2 = img;
      }
      game->SkinPenFillColor.emplace_back(fill->transform());

      auto* offer = w.CreateObject("PenReceive_" + std::to_string(k), offers->transform())->AddComponent<PenReceive>();
      offer->ID = k;
      game->PenSkinCanReceive.emplace_back();
      game->PenSkinCanReceive.back() = offer;
    }
    game->PenDrawOutline = game->SkinPenOutline[0];
    game->PenFillColor = game->SkinPenFillColor[0];
  }

  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  // The controller's start-up runs (it hides every pen, selects the record's skin and refreshes
  // the markers); tests then put pens on screen as a level would.
  void Begin() {
    h->StepSeconds(0.5f);
    game->LoadDataSkin();
  }
  PenOutline* Outline(int k) const { return game->SkinPenOutline[size_t(k)].get(); }
  engine::Transform* Fill(int k) const { return game->SkinPenFillColor[size_t(k)].get(); }
  std::vector<int> Offered() const {
    std::vector<int> ids;
    for (auto& r : game->PenSkinCanReceive) ids.push_back(r->ID);
    return ids;
  }
  // Which buttons show a marker, in skin order.
  std::vector<bool> Showing(engine::Ref<Object> ButtonPenSkin::*marker) const {
    std::vector<bool> out;
    for (auto* b : skins) out.push_back((b->*marker)->activeSelf());
    return out;
  }
  static int Saves() {
    int n = 0;
    for (const auto& l : engine::Log::Lines()) n += l.text == "Save data";
    return n;
  }

  UIManager* ui = nullptr;
  std::vector<button_test::Probe<ButtonPenSkin>*> skins;
};

}  // namespace skins_test
