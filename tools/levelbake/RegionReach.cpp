#include "RegionReach.h"

#include <algorithm>
#include <cmath>

#include "DistanceField.h"
#include "LevelBaker.h"
#include "Rasterizer.h"

namespace levelbake {
namespace {

Mask Threshold(const Raster& r, int from) {
  Mask m(r.width(), r.height());
  auto alpha = r.Alpha();
  for (size_t i = 0; i < alpha.size(); ++i) m.on[i] = alpha[i] >= from ? 1 : 0;
  return m;
}

class Field {
 public:
  Field(const Shape& region, const std::vector<std::vector<Pt>>& fence, double cutOff) {
    Bounds b = region.ControlBounds();
    for (auto& loop : fence)
      for (auto& p : loop) b.Add(p);
    b.Grow(kRegionBleed + 2);
    area_ = b;
    Raster card(b, 1);
    DrawRegionCard(card, region);
    region_ = Threshold(card, int(std::ceil(cutOff * 255)));
    Raster fenced(b, 1);
    Shape inside;
    inside.evenOdd = true;
    for (auto& loop : fence) inside.subpaths.push_back(PolyShape(loop, true).subpaths.front());
    fenced.Fill(inside, {1, 1, 1, 1});
    Mask walls = Threshold(fenced, 128);
    for (auto& w : walls.on) w = !w;
    // A texel centre's room is its distance to the nearest wall texel, less half a texel for the
    // edge lying between them; walls themselves have none (-1).
    clearance_ = DistanceTo(walls);
    for (size_t i = 0; i < clearance_.size(); ++i) clearance_[i] = walls.on[i] ? -1.0f : clearance_[i] - 0.5f;
  }

  int width() const { return region_.width; }
  int height() const { return region_.height; }
  const Mask& region() const { return region_; }
  float Clearance(int x, int y) const { return clearance_[size_t(y) * size_t(width()) + size_t(x)]; }
  // Texel of a template point, clamped into the raster.
  std::pair<int, int> Texel(Pt p) const {
    const Bounds& a = area_;
    int x = std::clamp(int(std::floor(p.x - a.minX)), 0, width() - 1);
    int y = std::clamp(int(std::floor(a.maxY - p.y)), 0, height() - 1);
    return {x, y};
  }

  // Region texels out of reach of every place the pen's centre can get to with the given room.
  size_t Unreachable(Pt press, double radius, double reach) const {
    Mask allowed(width(), height());
    for (size_t i = 0; i < allowed.on.size(); ++i) allowed.on[i] = clearance_[i] >= radius ? 1 : 0;
    auto [px, py] = Texel(press);
    auto distance = DistanceTo(Flood(allowed, px, py));
    size_t n = 0;
    for (size_t i = 0; i < distance.size(); ++i)
      if (region_.on[i] && distance[i] > reach) ++n;
    return n;
  }

 private:
  Bounds area_;
  Mask region_;
  std::vector<float> clearance_;
};

}  // namespace

RegionReach MeasureReach(const Shape& region, const std::vector<std::vector<Pt>>& fence, Pt press, const PenBody& pen,
                         double cutOff) {
  Field field(region, fence, cutOff);
  RegionReach out;
  const size_t total = field.region().Count();
  out.area = double(total);
  auto [px, py] = field.Texel(press);
  out.pressClearance = std::max(0.0f, field.Clearance(px, py));
  if (total == 0) return out;
  out.unreachableShare = double(field.Unreachable(press, pen.radius, pen.reach)) / double(total);
  // The widest body that still uncovers everything: bisect on the room it needs. A body that fits
  // at the press point and reaches everything from there passes no gap at all.
  double lo = 0, hi = out.pressClearance;
  if (field.Unreachable(press, hi, pen.reach) == 0) return out;
  while (hi - lo > 0.25) {
    const double mid = (lo + hi) / 2;
    (field.Unreachable(press, mid, pen.reach) == 0 ? lo : hi) = mid;
  }
  out.narrowestGap = 2 * lo;
  return out;
}

}  // namespace levelbake
