#pragma once
// The running game: every scene object, the loaded scenes, the frame loop and the engine systems.
//
// Frame order: Input hooks, fixed steps (0.02 s) with physics hooks, UI event hooks, Starts,
// Updates, routines, Tween hooks, LateUpdates, end-of-frame routines, Render hooks, deferred
// destroys. Systems (tweens, physics, rendering, ...) attach their hooks when first asked for.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

enum class Phase { Input, FixedUpdate, UIEvents, Tweens, Render, PostFrame, Count };

struct Scene {
  int handle = 0;
  std::string name;
  bool loaded = false;
};

// Progress of an asynchronous scene load.
struct SceneLoadOperation {
  float progress = 0;
  bool isDone = false;
  bool succeeded = false;
};

// A system's base: the world owns it and destroys it with itself.
class System {
 public:
  virtual ~System() = default;
};

class World {
 public:
  static constexpr int kDontDestroyOnLoadScene = -1;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // The world that Time, Input, Instantiate and Destroy speak to.
  static World* Current();
  static World& Get();

  // Objects -----------------------------------------------------------------------------
  // A new active object at the root of the active scene (or under parent), with a plain or
  // rectangle transform. Its components get Awake/OnEnable as they are added.
  Object* CreateObject(std::string name, Transform* parent = nullptr, bool rect = false);
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(Object* o);
  void Destroy(Component* c);
  void DestroyImmediate(Object* o);
  void DontDestroyOnLoad(Object* o);
  const std::vector<Object*>& Roots(int sceneHandle) const;
  std::vector<Object*> AllRoots() const;  // active scene first, then DontDestroyOnLoad
  size_t ObjectCount() const { return objects_.size(); }

  // Finds the first object with the name (inactive included) in hierarchy order.
  Object* Find(std::string_view name) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (Object* r : AllRoots())
      if (auto p = r->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* r : AllRoots()) {
      auto v = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }
  // Bumped whenever which components live on active objects, or their hierarchy order, may have
  // changed: a component added or destroyed, an object made, destroyed, (de)activated, reparented
  // or moved among its siblings, roots or scenes changed. Enabling a component does not bump it.
  unsigned long long hierarchyVersion() const { return hierarchyVersion_; }
  // FindObjectsOfType<T>() (active objects only), walked again only after the hierarchy changed,
  // so a frame that changes none of it pays no world-wide search. The list stays valid until the
  // next change: copy it to change the hierarchy while going through it.
  template <class T> const std::vector<T*>& ActiveObjectsOfType() const {
    std::unique_ptr<SearchBase>& slot = searches_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Search<T>>();
    auto& search = static_cast<Search<T>&>(*slot);
    if (search.version != hierarchyVersion_) {
      search.found = FindObjectsOfType<T>();
      search.version = hierarchyVersion_;
    }
    return search.found;
  }

  // Batch construction (instantiate, scene load): lifecycle calls wait until EndBuild, then
  // each active object's components get Awake and OnEnable in hierarchy order.
  void BeginBuild();
  void EndBuild(const std::vector<Object*>& builtRoots);
  bool building() const { return buildDepth_ > 0; }

  // Scenes --------------------------------------------------------------------------------
  Scene& activeScene() { return scenes_.at(size_t(activeScene_)); }
  // Builds a scene's objects into the world; set by the object-file reader.
  using SceneBuilder = std::function<bool(World&, const std::string& sceneName)>;
  static void SetSceneBuilder(SceneBuilder b);
  // Replaces the active scene (objects not marked DontDestroyOnLoad are destroyed). Returns false
  // and keeps the current scene when the scene cannot be read.
  bool LoadScene(const std::string& name);
  // Loads over the following frames; progress rises to 0.9 while reading, 1 when switched.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Called after a scene has been loaded and its objects awoken.
  std::vector<std::function<void(const Scene&)>> sceneLoaded;

  // Frame -----------------------------------------------------------------------------------
  void Step(float realDelta);
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return time_; }
  float unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long long frameCount() const { return frameCount_; }
  // Real time passed to Step is capped so a stall does not run hundreds of fixed steps.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
  int fixedStepsThisFrame() const { return fixedSteps_; }

  using HookId = int;
  HookId AddHook(Phase p, std::function<void()> fn);
  void RemoveHook(HookId id);

  // Application notifications, delivered to every live component.
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  RoutineScheduler& routines() { return routines_; }

  // The world's instance of a system type, made on first use. T(World&) is its constructor.
  template <class T> T& GetSystem() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto p = std::make_unique<T>(*this);
    T& ref = *p;
    systems_.emplace(std::type_index(typeid(T)), std::move(p));
    systemOrder_.push_back(&ref);
    return ref;
  }
  template <class T> T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;

  void OnComponentAdded(Component* c);
  void SetActiveInternal(Object* o, bool on);
  void PropagateActive(Object* o, bool parentActive, std::vector<Object*>& enabled, std::vector<Object*>& disabled);
  void ActivateComponents(Object* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void AwakeAndEnable(Object* o);
  void RunHooks(Phase p);
  void RunStarts();
  void FlushDestroys();
  void DestroyNow(Object* o);
  void DestroyComponentNow(Component* c);
  void RemoveRoot(Object* o);
  void AddRoot(Object* o, int scene);
  void CompactBehaviours();
  void DropBehaviour(Component* c);
  void SwitchScene(const std::string& name);
  void HierarchyChanged() { ++hierarchyVersion_; }

  std::unordered_map<Object*, std::unique_ptr<Object>> objects_;
  std::unordered_map<int, std::vector<Object*>> roots_;
  std::vector<Scene> scenes_;
  int activeScene_ = 0;
  std::vector<Component*> behaviours_;  // creation order; null slots are compacted
  size_t behaviourHoles_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::pair<Component*, LifeToken>> componentDestroyQueue_;
  int buildDepth_ = 0;
  std::vector<Object*> builtObjects_;  // touched during the open build, woken at its end
  unsigned long long hierarchyVersion_ = 0;
  struct SearchBase {
    virtual ~SearchBase() = default;
    unsigned long long version = ~0ull;
  };
  template <class T> struct Search : SearchBase {
    std::vector<T*> found;
  };
  mutable std::unordered_map<std::type_index, std::unique_ptr<SearchBase>> searches_;

  struct Hook { HookId id; std::function<void()> fn; };
  std::vector<Hook> hooks_[size_t(Phase::Count)];
  HookId nextHook_ = 1;

  RoutineScheduler routines_;
  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;

  struct AsyncLoad { std::string name; std::shared_ptr<SceneLoadOperation> op; int framesLeft; };
  std::vector<AsyncLoad> asyncLoads_;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, timeScale_ = 1;
  float fixedAccumulator_ = 0;
  int fixedSteps_ = 0;
  long long frameCount_ = 0;
  bool quitRequested_ = false;
  World* previous_ = nullptr;
};

// Shorthands over the current world.
Object* Instantiate(Object* original, Transform* parent = nullptr, bool worldPositionStays = false);
Object* Instantiate(Object* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
void Destroy(Object* o);
void Destroy(Component* c);
void DontDestroyOnLoad(Object* o);

// Deep copy of an object tree with references inside it remapped; set by the reflection layer.
using Cloner = std::function<Object*(Object* original, Transform* parent)>;
void SetCloner(Cloner c);

}  // namespace engine
