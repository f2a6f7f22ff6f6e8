/*
 * Turns a fraction of the total length into a world position in two steps: GetInforPath walks the
 * stored lengths to find a segment and a parameter inside it, then GetPos evaluates the cubic
 * curve between that segment's anchors. Missing anchors, handles or lengths are replaced by a
 * fallback position and logged once per path.
 */
#include "play/CustomPath.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace VXO::ActionLib {

ENGINE_COMPONENT(CustomPath);

namespace {
// A handle the template left out counts as lying on its anchor, so the segment still ends there.
engine::Vec3 HandleOf(engine::Transform* anchor, int child) {
  return child < anchor->childCount() ? anchor->GetChild(child)->position() : anchor->position();
}
}  // namespace

engine::Transform* CustomPath::GetPoint(int order) const {
  engine::Transform* t = transform();
  return order >= 0 && order < t->childCount() ? t->GetChild(order) : nullptr;
}

std::pair<int32_t, float> CustomPath::GetInforPath(float t) const {
  const int32_t n = int32_t(pathLengths.size());
  // Index -1 matches no anchor, so GetPos falls back to the path object's own position.
  if (n == 0) return {n - 1, 1.0f};
  float r = totalLength * t;
  // r is the distance still to travel from the start of segment i. With lengths 2 and 3 and t =
  // 0.6, r starts at 3, passes the first segment with 1 left, and the result is segment 1 at 1/3.
  for (int32_t i = 0; i < n; ++i) {
    const float len = pathLengths[size_t(i)];
    if (r <= len) {
      if (len <= 0) {
        // A segment without length has no inside: whatever lands on it is at its end.
        if (!loggedEmptySegment_) {
          loggedEmptySegment_ = true;
          engine::Log::Errorf("CustomPath '{}': segment {} has no stored length; positions on it are its end", name(), i);
        }
        return {i, 1.0f};
      }
      return {i, r / len};
    }
    r -= len;
  }
  // Distance left over after the last segment, from a fraction above 1 or from rounding in the
  // sums, counts as the path's end.
  return {n - 1, 1.0f};
}

engine::Vec3 CustomPath::GetPos(float totalDelta) const {
  auto [i, u] = GetInforPath(totalDelta);
  return GetPos(i, u);
}

engine::Vec3 CustomPath::GetPos(int pathOrder, float delta) const {
  engine::Transform* start = GetPoint(pathOrder);
  engine::Transform* end = GetPoint(pathOrder + 1);
  // Segment i needs anchors i and i + 1, so a path with n stored lengths needs n + 1 children.
  if (!start || !end) {
    if (!loggedMissingAnchor_) {
      loggedMissingAnchor_ = true;
      engine::Log::Errorf("CustomPath '{}': no anchors for segment {} ({} children, {} stored lengths)", name(),
                          pathOrder, transform()->childCount(), pathLengths.size());
    }
    return transform()->position();
  }
  // The start anchor needs two children because its leaving handle is child 1; the end anchor
  // needs only child 0. This only logs, since HandleOf supplies the substitute.
  if ((start->childCount() < 2 || end->childCount() < 1) && !loggedMissingHandle_) {
    loggedMissingHandle_ = true;
    engine::Log::Errorf("CustomPath '{}': anchors of segment {} lack handles; they count as lying on their anchors",
                        name(), pathOrder);
  }
  return GetPos(start, end, delta);
}

engine::Vec3 CustomPath::GetPos(engine::Transform* startPoint, engine::Transform* endPoint, float delta) {
  const engine::Vec3 p0 = startPoint->position();
  const engine::Vec3 c0 = HandleOf(startPoint, 1);
  const engine::Vec3 c1 = HandleOf(endPoint, 0);
  const engine::Vec3 p1 = endPoint->position();
  const float u = delta, s = 1 - u;
  // The four weights add up to 1: at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At u = 0 only p0
  // remains and at u = 1 only p1, so neighbouring segments meet at their shared anchor.
  return p0 * (s * s * s) + c0 * (3 * s * s * u) + c1 * (3 * s * u * u) + p1 * (u * u * u);
}

void CustomPath::Fields(engine::FieldVisitor& v) {
  v("division", division);
  v("pathLengths", pathLengths);
  v("totalLength", totalLength);
}

}  // namespace VXO::ActionLib
