#pragma once
// The default loading animation: a full-screen cover that fades in, shows the load's progress on
// an optional bar (its fill amount), and fades out once the new scene is in. Its fades run in real
// time, so a paused game (time scale 0) still changes scenes.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "loading/AnimLoadSceneBase.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace VXO {

class AnimLoadSceneFade : public AnimLoadSceneBase {
 public:
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Image> progressBar;
  float fadeTime = 0.25f;

  void StartLoad(const std::string& sceneName) override;
  void UpdateLoad(float progress) override;
  void EndLoad(const std::string& sceneName, Done onComplete) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween fade_;
};

}  // namespace VXO
