#pragma once
// The scene-independent relay: one object named "DDOL" that survives scene loads and passes the
// application's pause and quit notifications and every frame's update to its subscribers. Objects
// that must outlive scenes (the audio player, the scene loader's canvas) are parented under it.
//
//   DDOL::Instance()->pauseList.Add(Callback<void(bool)>::Bind(this, &DataStatusGame::OnPause));
#include "common/events/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VXO::Common {

class DDOL : public engine::Component {
 public:
  // Runs Setup() and returns the relay (null only when no world is running).
  static DDOL* Instance();
  // Creates the relay in the current world when there is none.
  static void Setup();
  // Does nothing; DDOL::Instance()->Preload() forces creation.
  void Preload() {}

  CallbackList<void(bool)> pauseList;  // true when paused, false when resumed
  CallbackList<void()> quitList;
  CallbackList<void()> updateList;  // once per frame

  void Awake() override;
  void OnDestroy() override;
  void Update() override { updateList.Invoke(); }
  void OnApplicationPause(bool paused) override { pauseList.Invoke(paused); }
  void OnApplicationQuit() override { quitList.Invoke(); }

 private:
  static engine::Ref<DDOL> _instance;
};

}  // namespace VXO::Common
