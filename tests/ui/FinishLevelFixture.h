#pragma once
// A level of the level-play fixture (built in code, outlines then fill steps) with what finishing
// it reaches: the done button with the settings, undo and pen-skin buttons it disarms, the panel
// presenter with stand-in panels (complete panels, navigation, get-new-skin, pen-receive), the
// record keeper, the advert hub and a catalogue of kLevels levels. The catalogue's templates do
// not exist, so a level switch tears the level down and spawns nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../engine/audio/AudioTestSupport.h"
#include "../play/LevelFixture.h"
#include "AlbumCaptures.h"
#include "data/DataLevel.h"
#include "data/DataManager.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventRelay.h"
#include "game/EventManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace finish_test {

using engine::Object;

class FinishLevelFixture : public levelmanager_test::LevelFixture {
 public:
  static constexpr int kLevels = 20;

 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::string levels;
    for (int i = 0; i < kLevels; ++i) levels += std::string(i ? ", " : "") + "{\"$asset\": \"Levels/none_" + std::to_string(i) + "\"}";
    std::ofstream(assets_.resources() / "Data Level.asset.json") << "{\"Level\": [" << levels << "]}";
    std::ofstream(assets_.resources() / "DataGame.asset.json") << "{}";
    std::filesystem::create_directories(assets_.resources() / "Levels");
    for (int i = 0; i < kLevels; ++i)
      std::ofstream(assets_.resources() / ("Levels/none_" + std::to_string(i) + ".prefab.json"))
          << R"({"objects": [{"id": 1, "name": "NotALevel", "active": true}]})";
    engine::Resources::Clear();
    engine::Network::Force(engine::Reachability::LocalNetwork);

    engine::World& w = h->world();
    data = w.CreateObject("DataManager")->AddComponent<DataManager>();
    hub = w.CreateObject("EventManager")->AddComponent<EventManager>();
    ui = w.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->PanelComplete = Panel("PanelComplete")->AddComponent<engine::Image>();
    ui->PanelCompleteV2 = Panel("PanelCompleteV2")->GetComponent<engine::CanvasGroup>();
    ui->NavigationPanel = Panel("NavigationPanel");
    ui->PanelGetNewSkin = Panel("PanelGetNewSkin");
    ui->PanelReciveNewPen = Panel("PanelReciveNewPen")->GetComponent<engine::CanvasGroup>();
    ui->PanelReciveNewPenV2 = Panel("PanelReciveNewPenV2")->GetComponent<engine::CanvasGroup>();
    ui->PanelReciveNewPen->alpha = ui->PanelReciveNewPenV2->alpha = 0;
    for (auto* p : {ui->PanelComplete->gameObject(), ui->PanelCompleteV2->gameObject(), ui->PanelGetNewSkin.get(),
                    ui->PanelReciveNewPen->gameObject(), ui->PanelReciveNewPenV2->gameObject()})
      p->SetActive(false);
    ui->LoseItBtn = Panel("LoseIt")->AddComponent<engine::Image>();
    ui_test::AddAlbum(w);

    setting = Button("Setting");
    rollback = Button("RollBack");
    penskins = Button("PenSkin");
    done = dynamic_cast<DoneButton*>(gm->DoneBtn.get());
    done->setting = setting;
    done->rollback = rollback;
    done->penskins = penskins;
  }

  Object* Panel(const char* name) {
    Object* o = h->world().CreateObject(name, nullptr, true);
    o->AddComponent<engine::CanvasGroup>();
    return o;
  }
  UIButton* Button(const char* id) {
    Object* o = h->world().CreateObject(id, nullptr, true);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::PointerEventRelay>();
    auto* b = o->AddComponent<UIButton>();
    b->IDButton = id;
    return b;
  }
  static size_t Clicks(const VXO::UIExtend::CustomButton* b) {
    return b->et->ListenerCount(engine::PointerEventType::PointerClick);
  }

  // The level now in the controller's hands, started and its outlines traced, at its first fill step
  // with the fill pen shown.
  void PlayToFillStage(int outlines, int fills, int32_t id = 0) {
    BuildLevel(outlines, fills, true, id);
    gm->_idCurrentLevel = level;
    h->Step();
    for (int k = 0; k < outlines; ++k) {
      ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1));
      h->Step(3);
      ASSERT_TRUE(TraceCurrentOutline());
    }
    ASSERT_TRUE(h->StepUntil([&] { return !gm->IsDrawOutline(); }, 3));
    fillPen->gameObject()->SetActive(true);
    fillPen->SetLocalPosition({0, 0, 0});
  }
  // A tap on the shown done button, as the pointer would give it.
  void TapDone() {
    done->gameObject()->SetActive(true);
    h->Step();
    done->InvokeClickManual();
  }
  // The record says these levels were played, the first one first.
  void Played(std::initializer_list<int32_t> ids) { Record().IDLevelHadPlayed() = ids; }
  static LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

  engine::testsupport::ScratchAssets assets_;
  DataManager* data = nullptr;
  EventManager* hub = nullptr;
  UIManager* ui = nullptr;
  UIButton *setting = nullptr, *rollback = nullptr, *penskins = nullptr;
  DoneButton* done = nullptr;
};

}  // namespace finish_test
