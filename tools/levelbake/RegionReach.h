#pragma once
// Whether the fill pen can uncover all of a region, worked out on the region's baked raster: the
// space inside the region's edge chains, shrunk by the pen body's radius, is flooded from the
// first-press point; a texel of the region is reachable when it lies within the brush's reach of
// that flood. One texel per template unit, as the region's sprite is baked.
#include <limits>
#include <vector>

#include "PathGeometry.h"

namespace levelbake {

struct PenBody {
  double radius = 0;  // template units at the step's zoom
  double reach = 0;   // how far the brush uncovers around the pen's centre, template units
};

struct RegionReach {
  double area = 0;              // texels the reveal meter counts, template units squared
  double unreachableShare = 0;  // of those, the share the pen cannot uncover
  double pressClearance = 0;    // room around the first-press point before an edge
  // The narrowest gap the pen must pass to uncover the whole region: the widest body that still
  // does. Infinite when a body that fits at the press point reaches everything without moving
  // through anything narrower.
  double narrowestGap = std::numeric_limits<double>::infinity();
};

// cutOff: the alpha share from which the meter counts a texel of the region's sprite.
RegionReach MeasureReach(const Shape& region, const std::vector<std::vector<Pt>>& fence, Pt press, const PenBody& pen,
                         double cutOff);

}  // namespace levelbake
