#pragma once
// A screen-overlay canvas with the game controller, the game's sound front and the framework's
// sound catalogue on the null audio device, and builders for buttons of every press-feedback
// class. Everything a button does on a press lands in one ordered log: its listeners, the
// tutorial stop, the observer, the sounds the device played, the class's action and the dot
// recycling, so a test reads the order straight off it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../audio/AudioFixture.h"
#include "album/ButtonLevelImageGalley.h"
#include "audio/AudioManager.h"
#include "common/observer/EventDispatcher.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "game/CustomButton.h"
#include "game/GameManager.h"
#include "ui/ButtonChooseColor.h"
#include "ui/ButtonPenSkin.h"
#include "ui/DoneButton.h"
#include "ui/DoneButtonGalleyBonus.h"
#include "ui/SwipePage.h"
#include "ui/UIButton.h"
#include "../support/FakePartners.h"

namespace button_test {

using Log = std::vector<std::string>;

// A button class whose own action writes to the log (and notes the scale it ran at).
template <class T> class Probe : public T {
 public:
  std::function<void(const char*)> note;
  engine::Vec3 scaleAtAction{};

 protected:
  void Action() override {
    scaleAtAction = this->transform()->localScale();
    if (note) note("action");
    T::Action();
  }
};

class ButtonFixture : public audio_test::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    WriteResource("Audio global.asset.json", R"({"actionSounds": [{"$clip": "Sounds/pop.wav"}]})");
    WriteResource("DataGame.asset.json", "{}");
    WriteResource("Data Level.asset.json", "{}");
    engine::World& w = h->world();

    engine::Object* gm = w.CreateObject("GameManager");
    game = gm->AddComponent<GameManager>();

    engine::Object* sounds = w.CreateObject("AudioManager");
    auto* sfx = sounds->AddComponent<engine::AudioSource>();
    auto* am = sounds->AddComponent<AudioManager>();
    am->SourceSFX = sfx;
    am->ButtonClick = Clip("click");
    am->ButtonPickColor = Clip("chime");

    canvas = w.CreateObject("Canvas", nullptr, true)->AddComponent<engine::Canvas>();

    auto* hand = w.CreateObject("TutorialHand")->AddComponent<FakeHand>();
    hand->onStop = [this] { Note("tutorial"); };
    hand->Use();
    VXO::UIExtend::CustomButton::OnClickBtn = [this](VXO::UIExtend::CustomButton*) { Note("observer"); };
    dots = VXO::Callback<void()>::WithToken(this, [this] { Note("dots"); });
    VXO::Observer::EventDispatcher::Instance().RegisterListener<VXO::Observer::EventKey::RecycleDots>(dots);
    h->Step();  // the controller and the sound front start
    device->ClearEvents();
  }

  void TearDown() override {
    VXO::Observer::EventDispatcher::Instance().RemoveListener<VXO::Observer::EventKey::RecycleDots>(dots);
    engine::Time::SetTimeScale(1);
    AudioFixture::TearDown();
  }

  // A 300 x 300 button of class T centred at pos (canvas units) on an object at the given local
  // scale, with listeners writing "down", "up" and "onclick" to the log.
  template <class T> Probe<T>* Make(engine::Vec2 pos = {0, 0}, float restScale = 0.5f, const char* name = "Button") {
    engine::Object* o = h->world().CreateObject(name, canvas->transform(), true);
    o->rectTransform()->SetSizeDelta({300, 300});
    o->rectTransform()->SetAnchoredPosition(pos);
    o->transform()->SetLocalScale({restScale, restScale, restScale});
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::PointerEventRelay>();
    auto* b = o->AddComponent<Probe<T>>();
    b->note = [this](const char* what) { Note(what); };
    b->OnPointerDown.Add([this] { Note("down"); });
    b->OnPointerUp.Add([this] { Note("up"); });
    b->OnClick.Add([this] { Note("onclick"); });
    return b;
  }

  // The button's centre in screen pixels.
  engine::Vec2 At(const VXO::UIExtend::CustomButton* b) const {
    engine::Vec3 p = canvas->ToPixels().MultiplyPoint(b->transform()->position());
    return {p.x, p.y};
  }
  void Tap(const VXO::UIExtend::CustomButton* b) { h->Tap(At(b)); }

  // Sounds are written as the device saw them, in their place among the other entries.
  void Note(const std::string& what) {
    FlushSounds();
    log.push_back(what);
  }
  const Log& Entries() {
    FlushSounds();
    return log;
  }
  void FlushSounds() {
    const auto& events = device->events();
    for (; soundsSeen < events.size(); ++soundsSeen)
      if (events[soundsSeen].kind == audio_test::Kind::Play) log.push_back("sound:" + events[soundsSeen].clip);
  }

  static float ScaleOf(const VXO::UIExtend::CustomButton* b) { return b->transform()->localScale().x; }

  GameManager* game = nullptr;
  engine::Canvas* canvas = nullptr;
  Log log;
  size_t soundsSeen = 0;
  VXO::Callback<void()> dots;
};

}  // namespace button_test
