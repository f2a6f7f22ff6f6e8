#pragma once
// A smooth path made of scene objects: a chain of cubic Bézier segments. The anchors are the
// direct children of this object, in child order; anchor i's child 1 is the handle leaving it and
// its child 0 the handle entering it. Positions are asked for by the fraction of the stored total
// length travelled (0 = first anchor, 1 = last) and are world positions read at the time of the
// query, so the path moves, turns and scales with its parent. The segment lengths are authored
// data, stored with the path and never changed here.
//
// Equal steps of the fraction move by equal shares of the stored lengths between segments; within
// a segment they follow the Bézier parameter. A fraction below 0 extends the first segment's curve
// before its start; one above 1 gives the end.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace VXO::ActionLib {

class CustomPath : public engine::Component {
 public:
  int32_t division = 5;               // authoring sample count, unused at run time
  static constexpr float delta = 0.05f;  // authoring step, unused at run time
  std::vector<float> pathLengths;     // one per segment (anchors - 1)
  float totalLength = 0;              // sum of pathLengths

  float TotalLength() const { return totalLength; }
  const std::vector<float>& PathLengths() const { return pathLengths; }

  // Anchor `order`, or null when there is no such child.
  engine::Transform* GetPoint(int order) const;
  // (segment index, Bézier parameter within it) for fraction t of the total length. Without
  // stored lengths: (-1, 1). A distance on a segment's end stays in that segment with 1.
  std::pair<int32_t, float> GetInforPath(float t) const;
  // World position at fraction totalDelta of the total length.
  engine::Vec3 GetPos(float totalDelta) const;
  // World position on segment pathOrder at Bézier parameter delta.
  engine::Vec3 GetPos(int pathOrder, float delta) const;
  // The cubic Bézier point between two anchors (their handles are their children).
  static engine::Vec3 GetPos(engine::Transform* startPoint, engine::Transform* endPoint, float delta);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Authoring faults are reported once per path, not on every query of every frame.
  mutable bool loggedEmptySegment_ = false;
  mutable bool loggedMissingAnchor_ = false;
  mutable bool loggedMissingHandle_ = false;
};

}  // namespace VXO::ActionLib
