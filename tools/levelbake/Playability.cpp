/*
 * Fits a zoom to the steps that are played zoomed, then measures whether the fill pen can reach
 * and cover the regions at the resulting scale. Levels zoom while an outline is traced and are
 * coloured unzoomed; bonus pictures zoom per region. The chosen zooms are written back into the
 * source picture, and the reach check reads them from there, so fitting has to come first. Broken
 * rules are collected as text, which lets one run report them together.
 */
#include "Playability.h"

#include <cstdio>

#include "LevelBaker.h"
#include "ZoomFit.h"

namespace levelbake {
namespace {

std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
  char buf[300];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

class Breaches {
 public:
  explicit Breaches(const std::string& file) : file_(file) {}
  void Add(int line, const std::string& element, const std::string& what) {
    std::string at = file_;
    if (line > 0) at += ":" + std::to_string(line);
    if (!element.empty()) at += ": element '" + element + "'";
    all_ += (all_.empty() ? "" : "\n") + at + ": " + what;
  }
  const std::string& all() const { return all_; }

 private:
  std::string file_, all_;
};

class Prover {
 public:
  Prover(LevelSource& src, const PlayScene& scene) : src_(src), scene_(scene), cover_(src), breaches_(src.file) {}

  PlayFigures Run() {
    if (src_.kind == PictureKind::Level) {
      if (src_.outlines.empty())
        breaches_.Add(0, "", "a level needs an outline (outline-1): its tracing stage is what raises the palette, "
                             "so a level without one could never be finished");
      for (size_t i = 0; i < src_.outlines.size(); ++i) FitOutline(i);
      CheckLevelAtRest();
    } else {
      for (size_t i = 0; i < src_.regions.size(); ++i) FitBonusRegion(i);
    }
    PlayFigures figures;
    for (size_t i = 0; i < src_.regions.size(); ++i) figures.regions.push_back(CheckReach(i));
    figures.breaches = breaches_.all();
    return figures;
  }

 private:
  const std::vector<ScreenRect>& Overlay() const {
    return src_.kind == PictureKind::Bonus ? scene_.bonusOverlay : scene_.levelOverlay;
  }
  // Chooses a step's zoom: the focus (the designer's or the step's middle) is brought as near to the
  // rest position as the whole picture allows, at the largest zoom up to the focus's scale that fits.
  template <class ToFocus>
  void FitStep(Focus& focus, const std::vector<Marker>& markers, Pt rest, const std::string& element, int line,
               const std::string& step, ToFocus toFocus) {
    // toFocus builds a new Focus, so the source line is saved and put back for later messages.
    // When no view fits, the focus stays as it was and the remaining checks go on with its scale.
    const int at = focus.line;
    if (auto v = FitView(cover_, focus.point, focus.scale, rest, markers, Overlay(), scene_.screen)) {
      focus = toFocus(*v);
      focus.line = at;
    } else {
      breaches_.Add(line, element, "while " + step + " the picture, its markers and the fill pen cannot be placed on the screen clear of the buttons, even without a zoom");
    }
  }

  void FitOutline(size_t i) {
    OutlineStep& o = src_.outlines[i];
    // A path without segments has no ends to mark, and front() and back() would be undefined on
    // it, so the list stays empty.
    std::vector<Marker> markers;
    if (!o.path.segments.empty())
      markers = {{o.path.segments.front().p0, scene_.markerHalfSize}, {o.path.segments.back().p1, scene_.markerHalfSize}};
    const Pt rest = scene_.levelRest;
    FitStep(o.focus, markers, rest, o.name, o.line, o.name + " is traced", [&](const View& v) { return LevelFocus(rest, v); });
  }

  void FitBonusRegion(size_t i) {
    FillStep& r = src_.regions[i];
    const Pt rest = scene_.bonusRest;
    // The waiting pen keeps its size on the canvas whatever the zoom.
    std::vector<Marker> markers{{r.press, scene_.penRadius}};
    FitStep(r.focus, markers, rest, r.name, r.line, r.name + " is coloured", [&](const View& v) { return BonusFocus(rest, v); });
  }

  // A level is coloured at its rest position, unzoomed: the pen waits at each first-press point.
  void CheckLevelAtRest() {
    const View rest{1, scene_.levelRest};
    for (size_t i = 0; i < src_.regions.size(); ++i) {
      const FillStep& r = src_.regions[i];
      // A press point with a line of its own is blamed under its own name, counted from 1;
      // otherwise the region is named. The same choice is made in CheckReach.
      if (auto why = Obstruction(Marker{r.press, scene_.penRadius}, rest, Overlay(), scene_.screen))
        breaches_.Add(r.pressLine ? r.pressLine : r.line, r.pressLine ? "press-" + std::to_string(i + 1) : r.name,
                      "the first-press point " + *why);
    }
  }

  RegionFigures CheckReach(size_t i) {
    const FillStep& r = src_.regions[i];
    RegionFigures f;
    f.name = r.name;
    const bool bonus = src_.kind == PictureKind::Bonus;
    f.scale = bonus ? r.focus.scale : 1;
    // Template units at the step's zoom: the body keeps its canvas size; the level's brush keeps its
    // picture size, the bonus brush is enlarged a tenth and shrunk by the zoom.
    f.pen.radius = scene_.penRadius / f.scale;
    // With a brush of 100 pixels at scale 0.5, a level reaches 50 units. A bonus region at zoom 2
    // reaches 100 * 0.5 * 1.1 / 2 = 27.5, while a pen radius of 30 becomes 15.
    f.pen.reach = scene_.brushRadiusPixels * scene_.brushScale * (bonus ? 1.1 / f.scale : 1);
    f.reach = MeasureReach(r.shape, FenceLoops(r.shape), r.press, f.pen, scene_.coverCutOff);
    const std::string pressName = r.pressLine ? "press-" + std::to_string(i + 1) : r.name;
    const double body = 2 * f.pen.radius;
    // A body that does not fit at its starting point makes the unreachable share meaningless, so
    // just the first of these two breaches is reported.
    if (f.reach.pressClearance < f.pen.radius)
      breaches_.Add(r.pressLine ? r.pressLine : r.line, pressName,
                    Fmt("the first-press point has %.1f units of room; the fill pen's body (%.1f across) does not fit", f.reach.pressClearance, body));
    else if (f.reach.unreachableShare > 0)
      breaches_.Add(r.line, r.name,
                    Fmt("%.1f %% of the region is out of the fill pen's reach from its first-press point: a gap it must "
                        "pass is %.1f units wide, narrower than its body (%.1f)",
                        100 * f.reach.unreachableShare, f.reach.narrowestGap, body));
    // Area grows with the square of the zoom: 1500 units at zoom 2 show as 6000 and pass the
    // minimum of about 5027, but at zoom 1 they fail.
    const double shown = f.reach.area * f.scale * f.scale;
    if (shown < kMinRegionArea)
      breaches_.Add(r.line, r.name,
                    Fmt("the region shows %.0f square units, smaller than a finger can fill comfortably (%.0f)", shown, kMinRegionArea));
    return f;
  }

  LevelSource& src_;
  const PlayScene& scene_;
  PictureCover cover_;
  Breaches breaches_;
};

}  // namespace

PlayFigures MeasurePlayable(LevelSource& src, const PlayScene& scene) { return Prover(src, scene).Run(); }

// The throw comes after the whole picture has been measured, so src already holds the fitted zooms
// when it happens.
PlayFigures ProvePlayable(LevelSource& src, const PlayScene& scene) {
  PlayFigures f = MeasurePlayable(src, scene);
  if (!f.breaches.empty()) throw BakeError(f.breaches);
  return f;
}

}  // namespace levelbake
