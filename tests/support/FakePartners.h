#pragma once
// The game controller's upward partners (the panels, the album, the tutorial hand) as a test sets
// them: each answers from its fields and writes what it is asked to a log, in order (its own, or
// one it shares with the others). Use() registers one in place of the real presenter; its object's
// end unregisters it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/AlbumState.h"
#include "game/GamePanels.h"
#include "game/TutorialHints.h"

using CallLog = std::vector<std::string>;

class FakeGamePanels : public engine::Component, public GamePanels {
 public:
  void Use(CallLog* log = nullptr) {
    if (log) calls = log;
    Register(*this);
  }
  CallLog own;
  CallLog* calls = &own;

  void SetTapToStartActive(bool on) override { calls->push_back(on ? "ShowTapToStartNow" : "HideTapToStart"); }
  void ShowTapToStart() override { calls->push_back("ShowTapToStart"); }
  void SetNavigationPanelActive(bool on) override { calls->push_back(on ? "ShowNavigation" : "HideNavigation"); }
  void ShowCommingSoonPanel() override { calls->push_back("ShowCommingSoonPanel"); }
  void HideCommingSoonPanel() override { calls->push_back("HideCommingSoonPanel"); }
  void HideCompletePanel() override { calls->push_back("HideCompletePanel"); }
  void ShowGalley() override { calls->push_back("ShowGalley"); }
  void CloseGalley() override { calls->push_back("CloseGalley"); }
  void CloseBlurRollBackTutorial() override { calls->push_back("CloseBlurRollBackTutorial"); }
};

class FakeAlbum : public engine::Component, public AlbumState {
 public:
  void Use(CallLog* log = nullptr) {
    if (log) calls = log;
    Register(*this);
  }
  bool loaded = true;
  CallLog own;
  CallLog* calls = &own;

  bool IsLoadGalleyComplete() const override { return loaded; }
  void SetLeftBtnActive(bool on) override { calls->push_back(on ? "ShowLeftBtn" : "HideLeftBtn"); }
};

class FakeHand : public engine::Component, public TutorialHints {
 public:
  void Use() { Register(*this); }
  int stops = 0;
  std::function<void()> onStop;

  void StopHints() override {
    ++stops;
    if (onStop) onStop();
  }
};
