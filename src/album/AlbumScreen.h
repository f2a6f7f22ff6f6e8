#pragma once
// Opens and closes the album panel: a button on the main screen shows it, its close button and
// any replay started from one of its pictures hide it. The panel covers the drawing area while it
// shows, so a press on it never reaches a pen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/UIButton.h"

class AlbumScreen : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static inline engine::Ref<AlbumScreen> Ins;

  engine::Ref<engine::Object> Panel;  // with a canvas group
  engine::Ref<UIButton> OpenButton;
  engine::Ref<UIButton> CloseButton;

  void Show();
  void Close();
  bool IsShowing() const { return Panel && Panel->activeSelf(); }
  // Closes the scene's album panel, if there is one.
  static void CloseAny();

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};
