/*
 * Sorts the elements of a parsed SVG into roles by their ids, converts them to template units and
 * builds the LevelSource from them. Breaches go into a Checker while reading carries on with
 * placeholder values, so one run reports them together, and Throw at the end keeps a faulty source
 * from reaching the caller. Outlines and regions must be read first, because focus points,
 * first-press points and auto-fill paths are then stored into those finished steps.
 */
#include "LevelSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

namespace levelbake {
namespace {

const Rgba kDefaultLine{0x3d / 255.0, 0x2b / 255.0, 0x1f / 255.0, 1};

struct Role {
  std::string kind;  // outline, region, ...
  int number = 0;    // 0 for decor
};

// Tries the element's own id first and then its groups in stored order; the first name that fits a
// role wins. So a shape with the id region-2 inside a decor group is a region, and one with the id
// fin inside region-2 takes its role from the group.
std::optional<Role> RoleOf(const SvgElement& e) {
  static const std::regex numbered("^(outline|region|focus|press|pool|autofill|block)-([0-9]+)$");
  std::vector<std::string> names;
  if (!e.id.empty()) names.push_back(e.id);
  names.insert(names.end(), e.groupIds.begin(), e.groupIds.end());
  for (auto& n : names) {
    std::smatch m;
    if (std::regex_match(n, m, numbered)) return Role{m[1], std::atoi(m[2].str().c_str())};
    if (n == "decor") return Role{"decor", 0};
  }
  return std::nullopt;
}

// Fail only records, so callers must go on with usable values after it. The document is held by
// reference and must outlive the checker.
class Checker {
 public:
  explicit Checker(const SvgDocument& doc) : doc_(doc) {}
  void Fail(const SvgElement* e, const std::string& what) {
    std::string at = doc_.file;
    if (e) at += ":" + std::to_string(e->line) + ": element '" + e->Name() + "'";
    problems_.push_back(at + ": " + what);
  }
  void Throw() const {
    if (problems_.empty()) return;
    std::string all;
    for (auto& p : problems_) all += p + "\n";
    all.pop_back();
    throw BakeError(all);
  }

 private:
  const SvgDocument& doc_;
  std::vector<std::string> problems_;
};

std::string Plural(size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// The inside point farthest from the border: where a fill pen can wait without touching an edge.
std::optional<Pt> DeepestPoint(const Shape& s) {
  // Samples a grid of 41 by 41 points over the control bounds and keeps the inside one with the
  // greatest distance to the flattened border. A box 400 wide gives columns 10 apart, so a thinner
  // sliver can fall between samples and yield nullopt.
  Bounds b = s.ControlBounds();
  std::vector<std::vector<Pt>> polys;
  for (auto& sub : s.subpaths) polys.push_back(Flatten(sub, 1));
  std::optional<Pt> best;
  double bestDist = -1;
  const int n = 40;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      Pt p{b.minX + b.Width() * i / n, b.minY + b.Height() * j / n};
      if (!Contains(s, p)) continue;
      double d = 1e300;
      for (auto& poly : polys)
        for (size_t k = 0; k < poly.size(); ++k) d = std::min(d, DistanceToSegment(p, poly[k], poly[(k + 1) % poly.size()]));
      if (d > bestDist) bestDist = d, best = p;
    }
  return best;
}

// A zoom that brings a part of the picture close without pushing it off the screen.
double FittingScale(const Bounds& b) {
  // A part 560 by 600 gives min(1.25, 1.5) = 1.25; one 1000 wide gives at most 0.7, raised to 1.
  // The floor of 1.0 under each side keeps a perfectly horizontal or vertical line from dividing
  // by zero.
  double s = std::min(700 / std::max(b.Width(), 1.0), 900 / std::max(b.Height(), 1.0));
  return std::clamp(s, 1.0, 1.6);
}

}  // namespace

std::optional<PictureName> NameFromFile(const std::string& path, PictureKind kind) {
  std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  static const std::regex level("^(level_([0-9]{2}))(_[a-z0-9_]+)?\\.svg$");
  static const std::regex bonus("^(bonus_([0-9]{2}))(_[a-z0-9_]+)?\\.svg$");
  std::smatch m;
  if (!std::regex_match(base, m, kind == PictureKind::Level ? level : bonus)) return std::nullopt;
  int n = std::atoi(m[2].str().c_str());
  if (n < 1) return std::nullopt;
  return PictureName{m[1], n - 1};
}

LevelSource ReadLevelSource(const SvgDocument& doc, PictureKind kind) {
  Checker check(doc);
  LevelSource src;
  src.file = doc.file;
  src.kind = kind;
  src.width = doc.width;
  src.height = doc.height;
  if (auto n = NameFromFile(doc.file, kind)) {
    src.name = n->name;
    src.id = n->id;
  } else {
    check.Fail(nullptr, std::string("the file name must be ") + (kind == PictureKind::Level ? "level" : "bonus") +
                            "_NN_subject.svg (NN from 01, the place in the catalogue)");
  }
  // For a viewBox from 0,0 with size 800 by 600 the centre is 400,300, and the top middle point
  // 400,0 becomes 0,300.
  const double cx = doc.viewX + doc.width / 2, cy = doc.viewY + doc.height / 2;
  // Template units: the viewBox centre is the origin and y points up.
  Affine toTemplate{1, 0, 0, -1, -cx, cy};
  auto centreOf = [&](const SvgElement& e) { return toTemplate.Apply(e.shape.ControlBounds().Centre()); };

  // Ordered by number, so step order does not depend on the order in the file; elements sharing a
  // number keep document order. The pointers refer into doc.elements.
  std::map<std::string, std::map<int, std::vector<const SvgElement*>>> roles;
  for (auto& e : doc.elements) {
    auto r = RoleOf(e);
    if (!r) {
      std::fprintf(stderr, "%s:%d: warning: element '%s' has no role (see content/README.md) and is not baked\n",
                   doc.file.c_str(), e.line, e.Name().c_str());
      continue;
    }
    if (r->kind == "decor") {
      Decoration d{e.shape, e.fill, e.stroke, e.strokeWidth};
      d.shape.Transform(toTemplate);
      src.decor.push_back(std::move(d));
      continue;
    }
    roles[r->kind][r->number].push_back(&e);
  }

  // Numbers run 1, 2, 3 ... without gaps: the number is the step.
  auto numbered = [&](const std::string& kind, bool single, bool contiguous = true) {
    std::vector<std::vector<const SvgElement*>> out;
    auto& m = roles[kind];
    int expect = 1;
    for (auto& [n, els] : m) {
      // After a gap, counting resumes from the number found, so 1, 2, 5, 6 reports only that 3 is
      // missing. List positions then no longer match the numbers, but the recorded failure stops
      // the result.
      if (contiguous && n != expect) {
        check.Fail(els.front(), kind + "-" + std::to_string(expect) + " is missing: " + kind +
                                    " numbers must run 1, 2, 3 ... in step order");
        expect = n;
      }
      if (single && els.size() > 1) check.Fail(els[1], "a second element with the id " + kind + "-" + std::to_string(n));
      out.push_back(els);
      ++expect;
    }
    return out;
  };

  // Returns the path even when a segment or the total is too short, since that is recorded
  // already; only a wrong subpath count gives nullopt.
  auto checkPath = [&](const SvgElement& e, const Shape& shape, double minLength, const char* what) -> std::optional<Subpath> {
    if (shape.subpaths.size() != 1) {
      check.Fail(&e, std::string("a ") + what + " must be one continuous stroke; it has " +
                         Plural(shape.subpaths.size(), "subpath"));
      return std::nullopt;
    }
    Subpath sub = shape.subpaths.front();
    double total = 0;
    for (size_t i = 0; i < sub.segments.size(); ++i) {
      double len = sub.segments[i].Length();
      // Negated so that a NaN length fails as well.
      if (!(len > 1e-3)) check.Fail(&e, "segment " + std::to_string(i + 1) + " has no length (a repeated point)");
      total += len;
    }
    if (total < minLength) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s is %.2f units long; it must be at least %.0f", what, total, minLength);
      check.Fail(&e, buf);
    }
    return sub;
  };

  for (auto& els : numbered("outline", true)) {
    const SvgElement& e = *els.front();
    if (kind == PictureKind::Bonus) {
      check.Fail(&e, "bonus pictures have no tracing stage; draw fixed lines in the 'decor' group");
      continue;
    }
    Shape s = e.shape;
    s.Transform(toTemplate);
    auto sub = checkPath(e, s, kMinTracingLength, "tracing path");
    OutlineStep step;
    step.name = e.Name();
    step.line = e.line;
    step.path = sub.value_or(Subpath{});
    step.colour = e.stroke.value_or(kDefaultLine);
    step.width = e.stroke ? e.strokeWidth : 14;
    Bounds b = s.ControlBounds();
    step.focus = {b.Centre(), FittingScale(b)};
    src.outlines.push_back(std::move(step));
  }

  for (auto& els : numbered("region", false)) {
    FillStep step;
    step.line = els.front()->line;
    step.name = els.front()->groupIds.empty() || els.front()->id.rfind("region-", 0) == 0 ? els.front()->Name()
                                                                                         : els.front()->groupIds.front();
    std::optional<Rgba> colour;
    for (auto* e : els) {
      if (!e->fill) continue;
      if (!colour) colour = e->fill;
      Shape s = e->shape;
      s.Transform(toTemplate);
      step.shape.evenOdd = s.evenOdd;
      for (auto& sub : s.subpaths) step.shape.subpaths.push_back(sub);
    }
    if (!colour) check.Fail(els.front(), "a region needs a fill colour: its true colour");
    else if (colour->a < 1) check.Fail(els.front(), "a region's true colour must be opaque");
    step.colour = colour.value_or(Rgba{});
    if (step.shape.Empty()) check.Fail(els.front(), "a region needs a filled shape");
    if (!step.shape.Empty()) {
      Bounds b = step.shape.ControlBounds();
      step.focus = {b.Centre(), FittingScale(b)};
      if (auto p = DeepestPoint(step.shape)) step.press = *p;
      else check.Fail(els.front(), "the region is too thin to hold the fill pen");
    }
    src.regions.push_back(std::move(step));
  }
  if (src.regions.empty()) check.Fail(nullptr, "no region-1: a picture needs at least one region to colour");

  // A bonus picture has one focus per region, a level one per outline. A level without outlines
  // still accepts focus-1, which then goes to pictureFocus.
  const size_t focusSteps = kind == PictureKind::Bonus ? src.regions.size() : std::max<size_t>(src.outlines.size(), 1);
  src.pictureFocus = {Pt{}, 1};
  for (auto& els : numbered("focus", true, false)) {
    const SvgElement& e = *els.front();
    // Numbers may have gaps here, so the position in the list is not the step: a lone focus-3 is
    // entry 0 yet belongs to step 3.
    size_t n = size_t(RoleOf(e)->number);
    if (n > focusSteps) {
      check.Fail(&e, "there is no " + std::string(kind == PictureKind::Bonus ? "region " : "outline step ") +
                         std::to_string(n) + " to focus on");
      continue;
    }
    // A focus element without data-scale gives scale 1, not the fitted scale computed for the
    // step.
    Focus f{centreOf(e), 1, e.line};
    if (auto it = e.attributes.find("data-scale"); it != e.attributes.end()) {
      char* end = nullptr;
      f.scale = std::strtod(it->second.c_str(), &end);
      // Rejects empty text, trailing characters as in 1.5x, and numbers out of range; the negated
      // range test also rejects NaN.
      if (end == it->second.c_str() || *end || !(f.scale >= 0.25 && f.scale <= 4))
        check.Fail(&e, "data-scale \"" + it->second + "\" must be a number from 0.25 to 4");
    }
    if (kind == PictureKind::Bonus) src.regions[n - 1].focus = f;
    else if (src.outlines.empty()) src.pictureFocus = f;
    else src.outlines[n - 1].focus = f;
  }

  for (auto& els : numbered("press", true, false)) {
    const SvgElement& e = *els.front();
    size_t n = size_t(RoleOf(e)->number);
    if (n > src.regions.size()) {
      check.Fail(&e, "there is no region-" + std::to_string(n) + " for this first-press point");
      continue;
    }
    Pt p = centreOf(e);
    if (!Contains(src.regions[n - 1].shape, p)) check.Fail(&e, "the first-press point lies outside region-" + std::to_string(n));
    src.regions[n - 1].press = p;
    src.regions[n - 1].pressLine = e.line;
  }

  // Having no paths at all is allowed. Numbering must be contiguous here, so entry 0 belongs to
  // region-1, entry 1 to region-2.
  auto autos = numbered("autofill", true);
  if (!autos.empty() && autos.size() != src.regions.size())
    check.Fail(autos.front().front(), "auto-fill paths are all or nothing: " + Plural(autos.size(), "path") + " for " +
                                          Plural(src.regions.size(), "region"));
  for (size_t i = 0; i < autos.size() && i < src.regions.size(); ++i) {
    Shape s = autos[i].front()->shape;
    s.Transform(toTemplate);
    src.regions[i].autoFill = checkPath(*autos[i].front(), s, kMinAutoFillLength, "auto-fill path");
  }

  for (auto& [n, els] : roles["pool"])
    for (auto* e : els) {
      if (!e->fill) {
        check.Fail(e, "a pool swatch needs a fill colour");
        continue;
      }
      Rgba c = *e->fill;
      // Pool colours are made opaque, so two swatches that differ only in opacity count as one
      // below.
      c.a = 1;
      src.pool.push_back(c);
    }
  if (kind == PictureKind::Level) {
    // Counts distinct colours but leaves repeats in the pool: red, red, blue passes with two
    // distinct colours and keeps three entries.
    std::vector<Rgba> distinct;
    for (auto& c : src.pool)
      if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    if (distinct.size() < 2)
      check.Fail(nullptr, "the colour pool (pool-1, pool-2, ...) needs at least two distinct colours; it has " +
                              std::to_string(distinct.size()));
  }

  for (auto& [n, els] : roles["block"])
    for (auto* e : els) {
      Shape s = e->shape;
      s.Transform(toTemplate);
      src.blockers.push_back(s.ControlBounds());
    }

  // Must come before the return: placeholders such as an empty outline path exist only when a
  // failure was recorded.
  check.Throw();
  return src;
}

}  // namespace levelbake
