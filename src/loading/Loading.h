#pragma once
// The first loading screen: a rocking pen travels to EndPosLoading drawing the progress line
// behind it, then the screen waits for the save component to be running, fades its pictures out
// together and lets play begin (GameManager.IsGameStart). Runs once per game scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class Object;
class Transform;
}  // namespace engine

class Loading : public engine::Component {
 public:
  engine::Ref<engine::Object> Pen;
  engine::Ref<engine::Object> LoadingFill;
  engine::Ref<engine::Transform> EndPosLoading;
  std::vector<engine::Ref<engine::Image>> ObjHideLoading;
  float Speed = 1;
  bool isLoaded = false;

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

  // Fades every picture out in 0.3 s; the fade of the last one ends the screen. Without pictures
  // the screen ends at once.
  void HideLoading();
  engine::Routine CheckLoadedLevel();

 private:
  void Arrive();
  void Finish();
};
