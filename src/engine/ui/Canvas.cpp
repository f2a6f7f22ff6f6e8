#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

// A canvas brings the pointer event system with it.
void Canvas::Awake() { world().GetSystem<EventSystem>(); }

bool Canvas::isRootCanvas() const {
  Walk();
  return root_;
}

Camera* Canvas::viewCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera.get()) return c;
  return Camera::main();
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) {
    Camera* cam = viewCamera();
    if (!cam) return 1;
    return transform()->lossyScale().y * float(Screen::height()) / (2 * cam->orthographicSize);
  }
  return float(Screen::height()) / referenceHeight;
}

Mat4 Canvas::ToPixels() const {
  Camera* cam = viewCamera();
  return cam ? cam->WorldToPixels(Screen::width(), Screen::height()) : Mat4::Identity();
}

void Canvas::UpdateLayout() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return;
  const float sw = float(Screen::width()), sh = float(Screen::height());
  Vec2 size{referenceHeight * sw / sh, referenceHeight};
  Vec3 pos, scale;
  Quat rot;
  if (Camera* cam = viewCamera()) {
    // In front of the camera, facing it, one canvas unit = 2 * size / referenceHeight world units.
    float s = 2 * cam->orthographicSize / referenceHeight;
    pos = cam->transform()->position() + cam->transform()->forward() * planeDistance;
    rot = cam->transform()->rotation();
    scale = {s, s, s};
  } else {
    float s = sh / referenceHeight;
    pos = {sw * 0.5f, sh * 0.5f, 0};
    scale = {s, s, s};
  }
  // Only touch the transform when something changed: every change dirties the whole tree.
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (rt->rotation() != rot) rt->SetRotation(rot);
  if (Vec3::Distance(rt->position(), pos) > 1e-4f) rt->SetPosition(pos);
}

void Canvas::Walk() const {
  // Searching the tree (a type test on every component of every object) costs far more than
  // reading the few values that change from frame to frame.
  if (walked_ == world().hierarchyVersion()) return;
  Transform* p = transform()->parent();
  root_ = !p || !p->gameObject()->GetComponentInParent<Canvas>();
  scopes_.clear();
  placed_.clear();
  WalkFrom(transform(), -1);
  walked_ = world().hierarchyVersion();
}

void Canvas::WalkFrom(Transform* t, int scope) const {
  Object* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  std::vector<CanvasGroup*> groups = o->GetComponents<CanvasGroup>();
  if (!groups.empty()) {
    scopes_.push_back({scope, std::move(groups)});
    scope = int(scopes_.size()) - 1;
  }
  for (Graphic* gr : o->GetComponents<Graphic>()) placed_.push_back({gr, scope});
  for (Transform* c : t->children()) WalkFrom(c, scope);
}

std::vector<Canvas::Entry> Canvas::Graphics() const {
  Walk();
  // Scopes come after the scope they lie in, so one pass settles each from its parent's.
  struct Through {
    float alpha;
    bool blocks;
  };
  std::vector<Through> through(scopes_.size());
  for (size_t i = 0; i < scopes_.size(); ++i) {
    const Scope& s = scopes_[i];
    Through t = s.parent < 0 ? Through{1, true} : through[size_t(s.parent)];
    for (CanvasGroup* g : s.groups) {
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) t = {1, true};
      t.alpha *= g->alpha;
      t.blocks = t.blocks && g->blocksRaycasts;
    }
    through[i] = t;
  }
  std::vector<Entry> out;
  out.reserve(placed_.size());
  for (const Placed& p : placed_) {
    if (!p.graphic->enabled()) continue;
    const Through t = p.scope < 0 ? Through{1, true} : through[size_t(p.scope)];
    out.push_back({p.graphic, t.alpha, t.blocks});
  }
  return out;
}

void Canvas::Render(RenderContext& ctx) {
  UpdateLayout();
  // The render system has set the view: pixels for an overlay, the camera's matrix otherwise.
  // What lies under a picture that hides the whole target is not drawn.
  const std::vector<Entry> entries = Graphics();
  size_t from = LastCover(ctx, entries);
  if (from == entries.size()) from = 0;
  for (size_t i = from; i < entries.size(); ++i) {
    if (entries[i].alpha <= 0) continue;
    ctx.BeginItem(entries[i].graphic);
    entries[i].graphic->Draw(ctx, entries[i].alpha);
  }
}

size_t Canvas::LastCover(const RenderContext& ctx, const std::vector<Entry>& entries) {
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].alpha > 0 && entries[i].graphic->Covers(ctx, entries[i].alpha)) return i;
  return entries.size();
}

bool Canvas::CoversView(const RenderContext& ctx) {
  UpdateLayout();
  const std::vector<Entry> entries = Graphics();
  return LastCover(ctx, entries) < entries.size();
}

void Canvas::WriteDrawState(DrawState& s) {
  UpdateLayout();
  const std::vector<Entry> entries = Graphics();
  // What Render leaves out under a cover is left out here too.
  size_t from = s.target ? LastCover(*s.target, entries) : entries.size();
  if (from == entries.size()) from = 0;
  // A graphic each, so one that moves redraws only around itself; the canvas's own placement goes
  // with every one of them.
  for (size_t i = from; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    s.BeginItem(e.graphic);
    WritePlacement(s);
    s.Add(e.alpha);
    if (e.alpha > 0) e.graphic->WriteDrawState(s);
  }
}

void Canvas::Fields(FieldVisitor& v) {
  v("renderMode", renderMode);
  v("worldCamera", worldCamera);
  v("planeDistance", planeDistance);
  v("referenceHeight", referenceHeight);
  SortingFields(v);
}

}  // namespace engine
