/*
 * Changes scenes directly or through a coroutine that drives a loading animation, raising the
 * static notifications on the way. Setup builds the shared instance on first access and hooks the
 * world's sceneLoaded, which re-sorts the overlay canvas and reports the scene. LoadScene picks
 * the route; the animated one passes through BeforeLoad's callback into LoadAnimated, and loading_
 * stays set from the request until the load ends. Spawned animations sit under this object and,
 * apart from the default one, are reused through listAnim.
 */
#include "loading/LoadSceneManager.h"

#include "audio/AudioPlayer.h"
#include "common/util/DDOL.h"
#include "common/util/LoadSource.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace VXO {

ENGINE_COMPONENT(LoadSceneManager);

engine::Ref<LoadSceneManager> LoadSceneManager::_instance;

LoadSceneManager* LoadSceneManager::Instance() {
  Setup();
  return _instance.get();
}

void LoadSceneManager::Setup() {
  if (_instance) return;
  engine::World* w = engine::World::Current();
  if (!ENGINE_CHECK(w, "LoadSceneManager: no world is running; start the scene's world first")) return;
  Common::DDOL* relay = Common::DDOL::Instance();
  engine::Transform* parent = relay ? relay->transform() : nullptr;
  LoadSceneManager* made = nullptr;
  if (auto prefab = Common::LoadSource::LoadObject<engine::Template>(TemplateName)) {
    if (engine::Object* o = prefab->Instantiate(*w, parent)) {
      made = o->GetComponent<LoadSceneManager>();
      // A template without the component is destroyed again, so the fallback below does not leave
      // a stray copy under the relay.
      if (!made) w->Destroy(o);
    }
  }
  if (!made) {
    // Scenes still change without the template; only an animated change has no overlay to sort.
    engine::Log::Errorf("LoadSceneManager: the '{}' template is missing or has no LoadSceneManager", TemplateName);
    made = w->CreateObject(TemplateName, parent, true)->AddComponent<LoadSceneManager>();
  }
  _instance = made;
  made->setting = Common::LoadSource::LoadObject<LoadSceneSettings>(LoadSceneSettings::AssetName);
  // SettingCanvas reads setting without a check, so a missing asset is replaced by default values:
  // layer "Default", order 0.
  if (!made->setting) made->setting = std::make_shared<LoadSceneSettings>();
  made->SettingCanvas();
  if (made->setting->loadSceneAnimDefault.RuntimeKeyIsValid()) {
    if (auto anim = Common::LoadSource::LoadObject<engine::Template>(made->setting->loadSceneAnimDefault.path()))
      made->animDefault = made->SpawnAnim(*anim);
  } else {
    engine::Log::Error("LoadSceneManager: the settings name no default loading animation");
  }
  // The world keeps this handler after the manager is destroyed; the Ref then turns it into a
  // no-op, and a later Setup adds a handler for the new instance.
  engine::Ref<LoadSceneManager> self = made;
  w->sceneLoaded.push_back([self](const engine::Scene& scene) {
    LoadSceneManager* m = self.get();
    if (!m) return;
    m->SettingCanvas();  // the main camera is the new scene's
    OnLoadSceneDone.Invoke(scene.name);
  });
}

void LoadSceneManager::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying another LoadSceneManager leaves
  // the current one reachable.
  if (_instance.raw() == this) _instance.reset();
}

std::string LoadSceneManager::CurrentScene() const { return world().activeScene().name; }

void LoadSceneManager::LoadScene(const std::string& sceneName, std::shared_ptr<engine::Template> anim,
                                 std::function<void()> onDone, LoadType type) {
  if (loading_) {
    engine::Log::Warningf("LoadSceneManager: '{}' asked for while another scene is loading; ignored", sceneName);
    return;
  }
  FreeRAM();
  if (type == LoadType::Default) {
    LoadSceneDefault(sceneName);
    return;
  }
  // Only a null template selects animDefault. A template that was given but cannot be spawned
  // yields null and takes the direct route below.
  AnimLoadSceneBase* a = anim ? GetAnim(*anim) : animDefault.get();
  if (!a) {
    engine::Log::Errorf("LoadSceneManager: no loading animation for '{}'; loading it at once", sceneName);
    // Here onDone depends on the scene having loaded, whereas the Default route above drops it.
    if (LoadSceneDefault(sceneName) && onDone) onDone();
    return;
  }
  // Set before BeforeLoad, whose callback may come frames later, so a second request made during
  // the animation's opening is refused too.
  loading_ = true;
  engine::Ref<LoadSceneManager> self = this;
  engine::Ref<AnimLoadSceneBase> animRef = a;
  a->BeforeLoad(sceneName, [self, animRef, sceneName, onDone] {
    LoadSceneManager* m = self.get();
    AnimLoadSceneBase* an = animRef.get();
    if (!m) return;
    // With the animation gone the change is dropped, and the flag has to be released or every
    // later request would be ignored.
    if (!an) {
      m->loading_ = false;
      return;
    }
    m->StartRoutine(m->LoadAnimated(an, sceneName, onDone));
  });
}

engine::Routine LoadSceneManager::LoadAnimated(AnimLoadSceneBase* anim, std::string sceneName,
                                               std::function<void()> onDone) {
  // The coroutine spans many frames, so the animation is looked up again through the Ref before
  // each later call. Losing it does not stop the load.
  engine::Ref<AnimLoadSceneBase> animRef = anim;
  anim->StartLoad(sceneName);
  LeaveScene();
  auto op = world().LoadSceneAsync(sceneName);
  // LastScene has to be taken before the new scene becomes active, and the old value is kept in
  // case the load fails. Going from "Menu" to "Album" with LastScene "Intro", it becomes "Menu",
  // and returns to "Intro" if "Album" cannot be loaded.
  std::string previous = LastScene;
  LastScene = CurrentScene();
  bool passedHalf = false;
  while (!op->isDone) {
    if (AnimLoadSceneBase* a = animRef.get()) a->UpdateLoad(op->progress);
    // Strictly above half: a progress of 0.5 raises nothing, 0.51 does, and passedHalf stops later
    // frames from raising it again.
    if (!passedHalf && op->progress > 0.5f) {
      passedHalf = true;
      OnLoadingScene.Invoke();
    }
    co_await engine::NextFrame{};
  }
  // The loop exits before showing the last value, so the bar gets its final progress here.
  if (AnimLoadSceneBase* a = animRef.get()) a->UpdateLoad(op->progress);
  // Released on success and failure alike, and before onDone, so a request made inside onDone is
  // not turned away.
  loading_ = false;
  if (!op->succeeded) {
    // The message uses LastScene as the name of the scene still active, so it must come before
    // LastScene is restored.
    engine::Log::Errorf("LoadSceneManager: scene '{}' could not be loaded; staying in '{}'", sceneName, LastScene);
    LastScene = previous;
    if (AnimLoadSceneBase* a = animRef.get()) a->EndLoad(sceneName, [] {});
    co_return;
  }
  if (onDone) onDone();
  if (AnimLoadSceneBase* a = animRef.get()) a->EndLoad(sceneName, [sceneName] { OnSceneReady.Invoke(sceneName); });
}

AnimLoadSceneBase* LoadSceneManager::GetAnim(const engine::Template& anim) {
  // Matching goes by component type name, not by template: two templates with the same animation
  // class share whichever was spawned first. Entries whose object was destroyed give null and are
  // passed over, so a fresh one is made.
  for (const auto& r : listAnim)
    if (AnimLoadSceneBase* a = r.get(); a && anim.RootHasComponent(a->TypeName())) return a;
  AnimLoadSceneBase* made = SpawnAnim(anim);
  if (made) listAnim.push_back(made);
  return made;
}

AnimLoadSceneBase* LoadSceneManager::SpawnAnim(const engine::Template& anim) {
  engine::Object* o = anim.Instantiate(world(), transform());
  AnimLoadSceneBase* a = o ? o->GetComponent<AnimLoadSceneBase>() : nullptr;
  if (!a) {
    engine::Log::Errorf("Cannot spawn anim {}", anim.path());
    // The instance is already parented here, so one without an animation component must be
    // destroyed or it would stay under the overlay.
    if (o) world().Destroy(o);
    return nullptr;
  }
  a->SetupDefault();
  return a;
}

void LoadSceneManager::RemoveAllAnimObj() {
  // The default animation is not in listAnim, so it survives this call.
  for (const auto& r : listAnim)
    if (AnimLoadSceneBase* a = r.get()) world().Destroy(a->gameObject());
  listAnim.clear();
}

void LoadSceneManager::LeaveScene() {
  Audio::AudioPlayer::OnBeforeExitScene();
  BeforeExitScene.Invoke();
}

bool LoadSceneManager::LoadSceneDefault(const std::string& sceneName) {
  LeaveScene();
  return world().LoadScene(sceneName);
}

void LoadSceneManager::SettingCanvas() {
  engine::Canvas* canvas = gameObject()->GetComponent<engine::Canvas>();
  if (!canvas) return;
  canvas->worldCamera = engine::Camera::main();
  canvas->sortingLayerName = setting->layer;
  canvas->sortingOrder = setting->orderInLayer;
}

void LoadSceneManager::FreeRAM() {
  engine::Resources::UnloadUnusedAssets();
  engine::Resources::CollectGarbage();
}

}  // namespace VXO
