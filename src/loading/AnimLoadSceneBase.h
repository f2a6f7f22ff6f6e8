#pragma once
// Base of the loading animations LoadSceneManager plays while a scene loads behind it. The loader
// calls, in order: BeforeLoad (which must call onComplete for the load to begin), StartLoad,
// UpdateLoad every frame with the progress 0..1, and EndLoad once the new scene is in, which must
// call onComplete when the animation has gone.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace VXO {

class AnimLoadSceneBase : public engine::Component {
 public:
  using Done = std::function<void()>;

  virtual void BeforeLoad(const std::string& sceneName, Done onComplete);
  virtual void StartLoad(const std::string& sceneName) = 0;
  virtual void UpdateLoad(float progress);
  virtual void EndLoad(const std::string& sceneName, Done onComplete) = 0;

  // Hides the animation's object until a load shows it.
  void SetupDefault();
};

}  // namespace VXO
