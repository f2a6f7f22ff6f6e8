#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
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
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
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

namespace {
void Collect(Transform* t, float alpha, bool blocks, std::vector<Canvas::Entry>& out) {
  Object* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) {
      alpha = 1;
      blocks = true;
    }
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  for (Graphic* gr : o->GetComponents<Graphic>())
    if (gr->enabled()) out.push_back({gr, alpha, blocks});
  for (Transform* c : t->children()) Collect(c, alpha, blocks, out);
}
}  // namespace

std::vector<Canvas::Entry> Canvas::Graphics() const {
  std::vector<Entry> out;
  Collect(transform(), 1, true, out);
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
