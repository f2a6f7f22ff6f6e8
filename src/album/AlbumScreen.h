#pragma once
// The album panel of the scene, opened and closed by the panel presenter (UIManager.ShowGalley
// and CloseGalley: the album button, the panel's close button, the end of the game and a replay
// started from one of its pictures). The panel covers the drawing area while it shows, so a press
// on it never reaches a pen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class AlbumScreen : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static inline engine::Ref<AlbumScreen> Ins;

  engine::Ref<engine::Object> Panel;  // with a canvas group

  void Show();
  void Close();
  bool IsShowing() const { return Panel && Panel->activeSelf(); }
  // Closes the scene's album panel, if there is one.
  static void CloseAny();

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};
