/*
 * Looks for the largest scale, and the placement nearest a wanted one, at which a picture and its
 * markers stay on the screen and clear of the overlay. PictureCover draws the picture once at low
 * resolution and stores running sums, so that the many placements FitView tries can be tested
 * without drawing again. A View takes a template point p to p * scale + offset; the Obstruction
 * functions use it to compare picture, markers and overlay.
 */
#include "ZoomFit.h"

#include <algorithm>
#include <cmath>

#include "LevelBaker.h"
#include "Rasterizer.h"

namespace levelbake {
namespace {

// One texel spans two template units.
constexpr double kCoverPixelsPerUnit = 0.5;
constexpr int kCoverAlpha = 32;     // fainter anti-aliased fringes do not count as picture
constexpr double kScaleStep = 0.02;
constexpr double kOffsetStep = 5;   // canvas units between the placements tried
// Reached on both sides of the ideal spot: 600 / 5 gives 120 steps each way, so 241 by 241
// placements per scale.
constexpr double kOffsetRange = 600;
// A chosen view keeps a unit more than the check asks, so the game's float placement stays clear.
constexpr double kFitMargin = kClearMargin + 1;

Bounds Box(Pt centre, double half) { return {centre.x - half, centre.y - half, centre.x + half, centre.y + half}; }

}  // namespace

// The two kinds of view differ in whether the offset is scaled. With rest at 0, a focus at x = 10
// and scale 2, the level offset is -10 and the bonus offset -20. The Focus functions below are the
// exact inverses, so each must change along with its partner.
View LevelView(Pt rest, const Focus& f) { return {f.scale, rest - f.point}; }
View BonusView(Pt rest, const Focus& f) { return {f.scale, (rest - f.point) * f.scale}; }
Focus LevelFocus(Pt rest, const View& v) { return {rest - v.offset, v.scale}; }
Focus BonusFocus(Pt rest, const View& v) { return {rest - v.offset * (1 / v.scale), v.scale}; }

// The area has to be final before the raster is made, since the raster covers just that rectangle.
// Strokes and bleed reach beyond the control points, hence the growth.
PictureCover::PictureCover(const LevelSource& src) {
  area_ = {-src.width / 2, -src.height / 2, src.width / 2, src.height / 2};
  // Everything drawn counts, also what strays past the viewBox.
  auto add = [&](Bounds b, double grow) {
    if (b.Empty()) return;
    b.Grow(grow);
    area_.Add({b.minX, b.minY});
    area_.Add({b.maxX, b.maxY});
  };
  for (auto& r : src.regions) add(r.shape.ControlBounds(), 2 * kRegionBleed + 2);
  for (auto& o : src.outlines) {
    Shape s;
    s.subpaths.push_back(o.path);
    add(s.ControlBounds(), o.width + 2);
  }
  for (auto& d : src.decor) add(d.shape.ControlBounds(), d.strokeWidth + 2);
  Raster r(area_, kCoverPixelsPerUnit);
  DrawFinished(r, src);
  width_ = r.width();
  height_ = r.height();
  const auto alpha = r.Alpha();
  // The extra row and column stay zero, so the sums need no special case at the top and left
  // edges.
  sums_.assign(size_t(width_ + 1) * size_t(height_ + 1), 0);
  auto sum = [&](int x, int y) -> int& { return sums_[size_t(y) * size_t(width_ + 1) + size_t(x)]; };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const bool on = alpha[size_t(y) * size_t(width_) + size_t(x)] >= kCoverAlpha;
      // Entry (x, y) counts the drawn texels above and to the left of it. The two neighbours both
      // include the diagonal block, so it is subtracted once.
      sum(x + 1, y + 1) = int(on) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
      if (on) {
        Pt c = r.PixelCentre(x, y);
        // Half a texel is one template unit; it widens drawn_ from texel centres to their edges.
        const double half = 0.5 / kCoverPixelsPerUnit;
        drawn_.Add({c.x - half, c.y - half});
        drawn_.Add({c.x + half, c.y + half});
      }
    }
}

// Rounds outwards, so a partly touched texel counts: a box from 3 to 5 units right of the area's
// edge covers columns 1 and 2. Parts outside the raster hold no picture.
bool PictureCover::AnyIn(const Bounds& b) const {
  // Texel columns and rows (from the top) that the box touches.
  int x0 = std::max(0, int(std::floor((b.minX - area_.minX) * kCoverPixelsPerUnit)));
  int x1 = std::min(width_, int(std::ceil((b.maxX - area_.minX) * kCoverPixelsPerUnit)));
  // Rows run downwards while y runs up, so the box's top gives the first row.
  int y0 = std::max(0, int(std::floor((area_.maxY - b.maxY) * kCoverPixelsPerUnit)));
  int y1 = std::min(height_, int(std::ceil((area_.maxY - b.minY) * kCoverPixelsPerUnit)));
  if (x0 >= x1 || y0 >= y1) return false;
  auto sum = [&](int x, int y) { return sums_[size_t(y) * size_t(width_ + 1) + size_t(x)]; };
  return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) > 0;
}

namespace {

// Gives the first edge crossed, or nullopt. Lying exactly on the margin is accepted.
std::optional<std::string> OutOfScreen(const Bounds& shown, const Bounds& screen, double margin) {
  if (shown.minX < screen.minX + margin) return std::string("reaches past the screen's left edge");
  if (shown.maxX > screen.maxX - margin) return std::string("reaches past the screen's right edge");
  if (shown.minY < screen.minY + margin) return std::string("reaches past the screen's bottom edge");
  if (shown.maxY > screen.maxY - margin) return std::string("reaches past the screen's top edge");
  return std::nullopt;
}

bool Overlap(const Bounds& a, const Bounds& b) { return a.maxX > b.minX && a.minX < b.maxX && a.maxY > b.minY && a.minY < b.maxY; }

}  // namespace

// Returns the reason the view is refused, or nullopt when it is clear. The screen test uses the
// drawn bounding box, but overlays are tested against actual texels, so an overlay may sit in an
// empty corner of the picture.
std::optional<std::string> Obstruction(const PictureCover& cover, const View& view, const std::vector<ScreenRect>& overlay,
                                       const Bounds& screen, double margin) {
  Bounds shown;
  shown.Add(view.Show({cover.drawn().minX, cover.drawn().minY}));
  shown.Add(view.Show({cover.drawn().maxX, cover.drawn().maxY}));
  if (auto why = OutOfScreen(shown, screen, margin)) return why;
  for (auto& o : overlay) {
    Bounds b = o.box;
    // Grown before the conversion because the margin is in canvas units, not template units.
    b.Grow(margin);
    // The overlay's box in template units, where the picture's cover is kept.
    Bounds t;
    t.Add({(b.minX - view.offset.x) / view.scale, (b.minY - view.offset.y) / view.scale});
    t.Add({(b.maxX - view.offset.x) / view.scale, (b.maxY - view.offset.y) / view.scale});
    if (cover.AnyIn(t)) return "lies under '" + o.name + "'";
  }
  return std::nullopt;
}

std::optional<std::string> Obstruction(const Marker& marker, const View& view, const std::vector<ScreenRect>& overlay,
                                       const Bounds& screen, double margin) {
  // Only the marker's position follows the view; its size stays the same at any scale.
  const Bounds shown = Box(view.Show(marker.at), marker.halfSize);
  if (auto why = OutOfScreen(shown, screen, margin)) return why;
  for (auto& o : overlay) {
    Bounds b = o.box;
    b.Grow(margin);
    if (Overlap(shown, b)) return "lies under '" + o.name + "'";
  }
  return std::nullopt;
}

// Tries scales from the largest down and returns at the first with a clear placement, so size
// matters more than closeness to target. nullopt means that none of the tried scales fits.
std::optional<View> FitView(const PictureCover& cover, Pt centre, double maxScale, Pt target,
                            const std::vector<Marker>& markers, const std::vector<ScreenRect>& overlay,
                            const Bounds& screen) {
  const double least = std::min(1.0, maxScale);
  // The small addition keeps a quotient such as 24.9999999999 from losing a step. With maxScale at
  // 1 or below, a single scale is tried.
  const int steps = std::max(0, int(std::floor((maxScale - least) / kScaleStep + 1e-9)));
  const int reach = int(kOffsetRange / kOffsetStep);
  for (int k = steps; k >= 0; --k) {
    const double s = std::round((least + k * kScaleStep) * 100) / 100;
    // The offset that puts centre exactly on target.
    const Pt ideal = target - centre * s;
    std::optional<View> best;
    double bestDistance = 1e300;
    for (int i = -reach; i <= reach; ++i)
      for (int j = -reach; j <= reach; ++j) {
        const Pt d{i * kOffsetStep, j * kOffsetStep};
        const double distance = d.x * d.x + d.y * d.y;
        // This cheap test comes first to spare the obstruction checks; of equally distant
        // placements the first found stays.
        if (distance >= bestDistance) continue;
        View v{s, {std::round(ideal.x + d.x), std::round(ideal.y + d.y)}};
        if (Obstruction(cover, v, overlay, screen, kFitMargin)) continue;
        bool markersClear = true;
        for (auto& m : markers) markersClear = markersClear && !Obstruction(m, v, overlay, screen, kFitMargin);
        if (!markersClear) continue;
        best = v;
        bestDistance = distance;
      }
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace levelbake
