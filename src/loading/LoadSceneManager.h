#pragma once
// The scene loader: changes scenes at once or behind a loading animation, reports the stages of a
// change through static notifications, and keeps its overlay (the "Load scene canvas" template,
// under the DDOL relay) across scene loads.
//
//   LoadSceneManager::Instance()->LoadScene("Album", nullptr, [] { ... }, LoadType::LoadSceneAnim);
//
// Order of an animated change: the animation's BeforeLoad, StartLoad, BeforeExitScene, the
// asynchronous load with UpdateLoad each frame (OnLoadingScene once past half), onDone, EndLoad,
// then OnSceneReady. One change runs at a time: a request made while an animated change is under
// way is logged and ignored. A scene that cannot be loaded keeps the current one; the animation
// is taken down, but neither onDone nor OnSceneReady is called.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/events/CallbackList.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "loading/AnimLoadSceneBase.h"
#include "loading/LoadSceneSettings.h"
#include "loading/LoadType.h"

namespace VXO {

class LoadSceneManager : public engine::Component {
 public:
  static constexpr const char* TemplateName = "Load scene canvas";

  // Runs Setup() on first access; null only when no world is running.
  static LoadSceneManager* Instance();

  static inline CallbackList<void(const std::string&)> OnLoadSceneDone;  // every loaded scene
  static inline CallbackList<void(const std::string&)> OnSceneReady;     // an animation finished
  static inline CallbackList<void()> BeforeExitScene;                    // a change is starting
  static inline CallbackList<void()> OnLoadingScene;                     // an animated load is past half

  std::shared_ptr<LoadSceneSettings> setting;
  std::string LastScene;
  engine::Ref<AnimLoadSceneBase> animDefault;
  std::vector<engine::Ref<AnimLoadSceneBase>> listAnim;

  std::string CurrentScene() const;
  bool IsLoading() const { return loading_; }

  // anim: the animation's template, or null for the default one (LoadSceneAnim only). onDone
  // runs once an animated load is in; a Default change never calls it.
  void LoadScene(const std::string& sceneName, std::shared_ptr<engine::Template> anim = nullptr,
                 std::function<void()> onDone = {}, LoadType type = LoadType::Default);
  // The one instance of the template's animation class, made on first request.
  AnimLoadSceneBase* GetAnim(const engine::Template& anim);
  AnimLoadSceneBase* SpawnAnim(const engine::Template& anim);
  void RemoveAllAnimObj();
  // False when the scene cannot be read; the current one then stays.
  bool LoadSceneDefault(const std::string& sceneName);
  void SettingCanvas();
  void FreeRAM();

  void OnDestroy() override;

 private:
  static void Setup();
  // What a change does before it leaves the scene: the audio player stops what its setting says,
  // then BeforeExitScene is raised.
  static void LeaveScene();
  engine::Routine LoadAnimated(AnimLoadSceneBase* anim, std::string sceneName, std::function<void()> onDone);

  static engine::Ref<LoadSceneManager> _instance;
  bool loading_ = false;
};

}  // namespace VXO
