/*
 * Owns the objects of a running world and drives their lifecycle, frame by frame and scene by
 * scene. A new component on an active object wakes at once, or at the outermost EndBuild while a
 * build is open. Step runs starts, updates, routines and hooks in a fixed order and flushes queued
 * destroys near its end. Callbacks may create, disable or destroy things, so loops here tend to
 * walk by index, move queues aside or check life tokens. LoadScene builds the new scene before it
 * tears down the old one.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
// Set from other files' static initialisers, so built on first use.
World::SceneBuilder& SceneBuilderHook() { static World::SceneBuilder b; return b; }
Cloner& ClonerHook() { static Cloner c; return c; }
const std::vector<Object*> kNoRoots;
}  // namespace

// Worlds nest: the new one becomes current and remembers the one before it. Scene 0 sits at index
// 0, and LoadScene goes on keeping handle equal to index in scenes_.
World::World() : previous_(gCurrent) {
  scenes_.push_back({0, "Untitled", true});
  gCurrent = this;
}

World::~World() {
  routines_.StopAll();
  // Systems may hold handles into objects; they go first, then the objects without callbacks.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [t, s] : systems_)
      if (s.get() == *it) { s.reset(); break; }
  }
  systems_.clear();
  HierarchyChanged();
  searches_.clear();
  objects_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

World& World::Get() {
  ENGINE_ASSERT(gCurrent, "World::Get: no engine::World exists; make one before using its systems");
  return *gCurrent;
}

// Objects --------------------------------------------------------------------------------------

Object* World::CreateObject(std::string name, Transform* parent, bool rect) {
  // make_unique cannot reach the private constructor. From the emplace on, objects_ owns the
  // object, keyed by its address.
  auto up = std::unique_ptr<Object>(new Object(*this, std::move(name), rect));
  Object* o = up.get();
  objects_.emplace(o, std::move(up));
  HierarchyChanged();
  if (parent) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
    o->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    AddRoot(o, activeScene_);
  }
  if (building()) builtObjects_.push_back(o);
  return o;
}

// scene_ must name the list that holds the object, because RemoveRoot looks it up there.
void World::AddRoot(Object* o, int scene) {
  HierarchyChanged();
  o->scene_ = scene;
  roots_[scene].push_back(o);
}

void World::RemoveRoot(Object* o) {
  auto it = roots_.find(o->scene_);
  if (it == roots_.end()) return;
  HierarchyChanged();
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

const std::vector<Object*>& World::Roots(int sceneHandle) const {
  auto it = roots_.find(sceneHandle);
  return it == roots_.end() ? kNoRoots : it->second;
}

// Active scene first, so Find prefers an object there over a namesake in another scene. The result
// is a copy.
std::vector<Object*> World::AllRoots() const {
  std::vector<Object*> out = Roots(activeScene_);
  for (auto& [h, v] : roots_)
    if (h != activeScene_) out.insert(out.end(), v.begin(), v.end());
  return out;
}

Object* World::Find(std::string_view name) const {
  struct Walk {
    static Object* In(Object* o, std::string_view n) {
      if (o->name() == n) return o;
      for (Transform* c : o->transform()->children())
        if (auto f = In(c->gameObject(), n)) return f;
      return nullptr;
    }
  };
  for (Object* r : AllRoots())
    if (auto f = Walk::In(r, name)) return f;
  return nullptr;
}

// Moves the whole root, not just o. LoadScene tears down only the old scene's roots, so a tree in
// this list stays.
void World::DontDestroyOnLoad(Object* o) {
  if (!o) return;
  Transform* root = o->transform()->root();
  Object* r = root->gameObject();
  if (r->scene_ == kDontDestroyOnLoadScene) return;
  RemoveRoot(r);
  AddRoot(r, kDontDestroyOnLoadScene);
}

// Lifecycle ------------------------------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
  if (!c->isTransform_) {
    c->behaviourSlot_ = behaviours_.size();
    behaviours_.push_back(c);
  }
  if (building()) {
    builtObjects_.push_back(c->object_);
    return;
  }
  if (c->object_->activeInHierarchy()) {
    // Set before the call, so code that re-enters from Awake cannot wake it twice.
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyed() && c->object_->activeInHierarchy()) EnableComponent(c);
  }
}

// enableCalled_ pairs each OnEnable with one OnDisable, and pendingStart_ keeps the component from
// being queued twice. Start itself waits for RunStarts.
void World::EnableComponent(Component* c) {
  if (c->enableCalled_ || c->isTransform_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  if (!c->started_ && !c->pendingStart_) {
    c->pendingStart_ = true;
    pendingStarts_.push_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::AwakeAndEnable(Object* o) {
  // Components added by an Awake are handled by OnComponentAdded; walk by index.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->isTransform_ || c->destroyed()) continue;
    // An Awake switched the object off; the remaining components wake when it is next activated.
    if (!o->activeInHierarchy_) return;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && o->activeInHierarchy_ && !c->destroyed()) EnableComponent(c);
  }
}

// Only updates flags and collects what changed, so the callbacks run later against the final state
// of the tree. A child with activeSelf_ false under a parent being switched on stays inactive and
// is not listed.
void World::PropagateActive(Object* o, bool parentActive, std::vector<Object*>& enabled,
                            std::vector<Object*>& disabled) {
  bool now = parentActive && o->activeSelf_;
  if (now != o->activeInHierarchy_) {
    HierarchyChanged();
    o->activeInHierarchy_ = now;
    (now ? enabled : disabled).push_back(o);
  }
  for (Transform* c : o->transform_->children_) PropagateActive(c->gameObject(), now, enabled, disabled);
}

void World::SetActiveInternal(Object* o, bool on) {
  o->activeSelf_ = on;
  bool parentActive = !o->transform_->parent_ || o->transform_->parent_->gameObject()->activeInHierarchy_;
  std::vector<Object*> enabled, disabled;
  PropagateActive(o, parentActive, enabled, disabled);
  // Flags are enough during a build; EndBuild wakes what is active by then.
  if (building()) return;
  for (Object* d : disabled) {
    for (size_t i = 0; i < d->components_.size(); ++i) {
      Component* c = d->components_[i].get();
      DisableComponent(c);
      routines_.StopAllOf(c);
    }
  }
  for (Object* e : enabled) {
    if (!e->activeInHierarchy_ || e->destroyed()) continue;  // switched off again by a callback
    AwakeAndEnable(e);
  }
}

void World::BeginBuild() { ++buildDepth_; }

// Builds nest: inner ends only add their roots to builtObjects_, and the outermost one wakes what
// was collected.
void World::EndBuild(const std::vector<Object*>& builtRoots) {
  ENGINE_ASSERT(buildDepth_ > 0, "World::EndBuild without its BeginBuild");
  for (Object* r : builtRoots) builtObjects_.push_back(r);
  if (--buildDepth_ > 0) return;
  // Everything made during the build wakes, in hierarchy order from each topmost built object,
  // even when an inner build's roots were not handed to the outer one.
  std::vector<Object*> touched = std::move(builtObjects_);
  builtObjects_.clear();
  std::unordered_set<Object*> seen;
  std::vector<Object*> order;
  struct Walk {
    static void Collect(Object* o, std::vector<Object*>& out, std::unordered_set<Object*>& seen) {
      if (!seen.insert(o).second) return;
      out.push_back(o);
      for (Transform* c : o->transform()->children()) Collect(c->gameObject(), out, seen);
    }
  };
  std::unordered_set<Object*> touchedSet(touched.begin(), touched.end());
  for (Object* o : touched) {
    if (!objects_.count(o)) continue;  // destroyed during the build
    // Start from the highest touched ancestor so parents wake before children.
    Object* top = o;
    // There is no break, so the last hit is the topmost. With A > B > C and only A and C touched,
    // C resolves to A; B is collected as well, and its awoken_ flags prevent a second Awake.
    for (Transform* t = o->transform()->parent(); t; t = t->parent())
      if (touchedSet.count(t->gameObject())) top = t->gameObject();
    Walk::Collect(top, order, seen);
  }
  // Tokens outlive their objects, so the loop can test one before touching a pointer that an
  // earlier Awake may have freed.
  std::vector<LifeToken> lives;
  for (Object* o : order) lives.push_back(o->life());
  for (size_t i = 0; i < order.size(); ++i) {
    if (!lives[i]->alive || !order[i]->activeInHierarchy_) continue;
    AwakeAndEnable(order[i]);
  }
}

// Only queues; the object lives on until FlushDestroys. destroyPending_ drops repeated requests.
void World::Destroy(Object* o) {
  if (!o || o->destroyed() || o->destroyPending_) return;
  o->destroyPending_ = true;
  destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed()) return;
  if (c->isTransform_) {
    Log::Error("Destroying a transform is not allowed; destroy its object instead");
    return;
  }
  // Stored with its token, so the flush can tell when the component has already gone, with its
  // object or through an earlier entry.
  componentDestroyQueue_.push_back({c, c->life()});
}

void World::DestroyImmediate(Object* o) {
  if (!o || o->destroyed()) return;
  DestroyNow(o);
}

// Callbacks run while the token is still alive, so handles resolve inside OnDisable and OnDestroy.
// A component that never had Awake gets no OnDestroy. RemoveComponent comes last, after
// behaviours_ and pendingStarts_ have dropped the pointer.
void World::DestroyComponentNow(Component* c) {
  if (c->destroyed()) return;
  HierarchyChanged();
  DisableComponent(c);
  routines_.StopAllOf(c);
  if (c->awoken_) c->OnDestroy();
  c->life_->alive = false;
  DropBehaviour(c);
  pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c), pendingStarts_.end());
  c->object_->RemoveComponent(c);
}

void World::DestroyNow(Object* o) {
  HierarchyChanged();
  // Children first go inactive with their parent, then everything is torn down bottom-up.
  std::vector<Object*> order;
  struct Walk {
    static void Collect(Object* x, std::vector<Object*>& out) {
      out.push_back(x);
      for (Transform* c : x->transform()->children()) Collect(c->gameObject(), out);
    }
  };
  // Parents precede children in this list, so the reverse walks further down handle children
  // first.
  Walk::Collect(o, order);
  for (Object* x : order) {
    if (x->destroyed()) continue;
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      DisableComponent(c);
      routines_.StopAllOf(c);
    }
  }
  // A separate pass, so the whole tree is disabled before the first OnDestroy.
  for (Object* x : order) {
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->awoken_ && !c->isTransform_ && c->life_->alive) c->OnDestroy();
    }
  }
  // Detach from the parent or the scene roots.
  Transform* t = o->transform_;
  if (t->parent_) {
    auto& sib = t->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
  } else {
    RemoveRoot(o);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* x = *it;
    x->life_->alive = false;
    for (auto& c : x->components_) {
      c->life_->alive = false;
      if (!c->isTransform_) DropBehaviour(c.get());
    }
  }
  // Has to come before the erase below, as it still reads each component's token.
  std::erase_if(pendingStarts_, [](Component* c) { return !c->life()->alive; });
  for (auto it = order.rbegin(); it != order.rend(); ++it) objects_.erase(*it);
}

void World::FlushDestroys() {
  // Destroying may destroy more (OnDestroy callbacks); loop until the queues are empty.
  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    // Moved aside because callbacks may queue more while this batch runs; those wait for the next
    // turn. After 64 turns the rest stays queued for a later flush.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& [c, life] : comps)
      if (life->alive) DestroyComponentNow(c);  // not already gone with its object
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<LifeToken> lives;
    for (Object* o : objs) lives.push_back(o->life());
    for (size_t i = 0; i < objs.size(); ++i)
      if (lives[i]->alive) DestroyNow(objs[i]);
  }
  // Compacts when more than 64 slots and over a quarter of them are empty: 65 holes in 259 slots
  // qualify, 65 in 260 do not. Step's update loops, which index behaviours_, are over by the time
  // it gets here.
  if (behaviourHoles_ > 64 && behaviourHoles_ * 4 > behaviours_.size()) CompactBehaviours();
}

// Leaves a hole instead of erasing, so the slots of other components and any index loop in
// progress stay valid.
void World::DropBehaviour(Component* c) {
  if (c->behaviourSlot_ < behaviours_.size() && behaviours_[c->behaviourSlot_] == c) {
    behaviours_[c->behaviourSlot_] = nullptr;
    ++behaviourHoles_;
  }
}

void World::CompactBehaviours() {
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourSlot_ = i;
  behaviourHoles_ = 0;
}

// Frame ----------------------------------------------------------------------------------------

World::HookId World::AddHook(Phase p, std::function<void()> fn) {
  HookId id = nextHook_++;
  hooks_[size_t(p)].push_back({id, std::move(fn)});
  return id;
}

void World::RemoveHook(HookId id) {
  for (auto& list : hooks_) std::erase_if(list, [&](const Hook& h) { return h.id == id; });
}

void World::RunHooks(Phase p) {
  auto& list = hooks_[size_t(p)];
  for (size_t i = 0; i < list.size(); ++i) {
    // The copy keeps the callable alive if the list reallocates or drops this entry while it runs.
    auto fn = list[i].fn;  // a hook may add or remove hooks
    fn();
  }
}

// Works on one batch while callbacks fill pendingStarts_ anew. At most 16 passes run; what is left
// waits for the next call.
void World::RunStarts() {
  // Objects made inside a Start start in the same pass.
  for (int pass = 0; pass < 16 && !pendingStarts_.empty(); ++pass) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (Component* c : batch) {
      if (!c->life_->alive) continue;
      c->pendingStart_ = false;
      if (c->started_) continue;
      if (!c->isActiveAndEnabled()) {
        continue;  // re-queued by its next OnEnable
      }
      c->started_ = true;
      c->Start();
    }
  }
}

// Starts run before updates, so a component gets Start before its first Update. Destroys are
// flushed after Render, so objects queued earlier in the frame are still there for it.
void World::Step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  if (realDelta > kMaxDeltaTime) realDelta = kMaxDeltaTime;
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  deltaTime_ = realDelta * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;

  RunHooks(Phase::Input);

  // Fed with scaled time, so a time scale of 0 adds no fixed steps. A delta of 0.05 on an empty
  // accumulator runs two steps and carries 0.01 over.
  fixedAccumulator_ += deltaTime_;
  fixedSteps_ = 0;
  // A tiny tolerance so 0.02 s frames do not drift into an extra or missing step.
  while (fixedAccumulator_ >= Time::fixedDeltaTime() - 1e-6f) {
    fixedAccumulator_ -= Time::fixedDeltaTime();
    ++fixedSteps_;
    RunHooks(Phase::FixedUpdate);
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunHooks(Phase::UIEvents);
  RunStarts();

  // The size is taken once, so components added during the loop wait for a later frame; destroyed
  // ones show up as null slots.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->enableCalled_) c->Update();
  }
  routines_.Tick(false, frameCount_, deltaTime_, unscaledDeltaTime_);
  RunHooks(Phase::Tweens);
  const size_t m = behaviours_.size();
  for (size_t i = 0; i < m; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->enableCalled_) c->LateUpdate();
  }
  routines_.Tick(true, frameCount_, deltaTime_, unscaledDeltaTime_);
  RunHooks(Phase::Render);
  FlushDestroys();

  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    // With framesLeft starting at 3, two frames add 0.3 each to progress and the third one loads.
    if (--it->framesLeft > 0) {
      it->op->progress = std::min(0.9f, it->op->progress + 0.3f);
      ++it;
      continue;
    }
    AsyncLoad load = std::move(*it);
    it = asyncLoads_.erase(it);
    load.op->progress = 0.9f;
    load.op->succeeded = LoadScene(load.name);
    load.op->progress = 1.0f;
    // Set on failure too; succeeded is filled in beforehand to tell the two apart.
    load.op->isDone = true;
  }
  RunHooks(Phase::PostFrame);
}

// Awoken components are told even while disabled.
void World::NotifyPause(bool paused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->awoken_) c->OnApplicationPause(paused);
}

void World::NotifyQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->awoken_) c->OnApplicationQuit();
}

// Scenes ---------------------------------------------------------------------------------------

void World::SetSceneBuilder(SceneBuilder b) { SceneBuilderHook() = std::move(b); }

bool World::LoadScene(const std::string& name) {
  if (!SceneBuilderHook()) {
    Log::Errorf("LoadScene('{}'): no scene reader is installed", name);
    return false;
  }
  // Build into a fresh scene slot; only when that works is the old scene torn down.
  int oldScene = activeScene_;
  // The next index in scenes_. Entries of unloaded scenes stay in place, so older handles still
  // match their index.
  int handle = int(scenes_.size());
  scenes_.push_back({handle, name, false});
  activeScene_ = handle;
  HierarchyChanged();
  BeginBuild();
  bool ok = SceneBuilderHook()(*this, name);
  std::vector<Object*> built = Roots(handle);
  if (!ok) {
    // Closes the build without EndBuild, so nothing wakes. Inside an outer build the list is kept,
    // and that build's EndBuild skips the addresses destroyed here.
    if (--buildDepth_ == 0) builtObjects_.clear();
    for (Object* o : built) DestroyNow(o);
    roots_.erase(handle);
    scenes_.pop_back();
    activeScene_ = oldScene;
    HierarchyChanged();
    Log::Errorf("LoadScene('{}') failed; the current scene stays", name);
    return false;
  }
  // The old scene goes before the new one wakes, as a scene switch does.
  std::vector<Object*> old = Roots(oldScene);
  for (Object* o : old) DestroyNow(o);
  roots_.erase(oldScene);
  HierarchyChanged();
  scenes_[size_t(oldScene)].loaded = false;
  scenes_[size_t(handle)].loaded = true;
  EndBuild(built);
  // Iterates over a copy, so a callback may change sceneLoaded.
  for (auto& cb : std::vector(sceneLoaded)) cb(scenes_[size_t(handle)]);
  return true;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  asyncLoads_.push_back({name, op, 3});
  return op;
}

// Shorthands -----------------------------------------------------------------------------------

void SetCloner(Cloner c) { ClonerHook() = std::move(c); }

Object* Instantiate(Object* original, Transform* parent, bool worldPositionStays) {
  if (!original || original->destroyed()) {
    Log::Error("Instantiate: the object to copy is missing");
    return nullptr;
  }
  if (!ClonerHook()) {
    Log::Error("Instantiate: no cloner is installed");
    return nullptr;
  }
  // The copy may land under another parent, so the original's world position and rotation are
  // applied again after cloning. Scale is left as cloned.
  Vec3 wp = original->transform()->position();
  Quat wr = original->transform()->rotation();
  Object* copy = ClonerHook()(original, parent);
  if (copy && worldPositionStays) {
    copy->transform()->SetPosition(wp);
    copy->transform()->SetRotation(wr);
  }
  return copy;
}

Object* Instantiate(Object* original, Vec3 position, Quat rotation, Transform* parent) {
  Object* copy = Instantiate(original, parent, false);
  if (copy) {
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
  }
  return copy;
}

// These go through the current World's queue, so the target stays usable until the flush.
void Destroy(Object* o) { World::Get().Destroy(o); }
void Destroy(Component* c) { World::Get().Destroy(c); }
void DontDestroyOnLoad(Object* o) { World::Get().DontDestroyOnLoad(o); }

}  // namespace engine
