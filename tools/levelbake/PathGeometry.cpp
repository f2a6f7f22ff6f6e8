/*
 * Reduces lines, quadratics, arcs, basic shapes and SVG path data to cubic segments, so that
 * length, transforms, bounds and flattening handle a single kind of curve. Flatten turns a subpath
 * into a polygon by recursive halving, and Contains tests points against such polygons. Text
 * enters through ParsePathData, which pulls commands and numbers from a PathLexer and shares the
 * line and arc builders with the shape functions; malformed text ends in a runtime_error.
 */
#include "PathGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace levelbake {

double Distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects p on the line and clamps to the ends. For p = (3,4) and the segment (0,0)-(2,0), t is
// 6/4, clamped to 1, so the distance is measured to (2,0). A segment of no length counts as the
// point a.
double DistanceToSegment(Pt p, Pt a, Pt b) {
  Pt d = b - a;
  double len2 = d.x * d.x + d.y * d.y;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0;
  return Distance(p, a + d * t);
}

// Applies this transform first and o second; the order matters. A shift by 10 followed by a
// doubling sends 0 to 20, the other way round to 10.
Affine Affine::Then(const Affine& o) const {
  return {o.a * a + o.c * b,     o.b * a + o.d * b,     o.a * c + o.c * d,
          o.b * c + o.d * d,     o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

double Affine::MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

Pt Cubic::At(double t) const {
  double s = 1 - t;
  return p0 * (s * s * s) + c0 * (3 * s * s * t) + c1 * (3 * s * t * t) + p1 * (t * t * t);
}

Pt Cubic::Derivative(double t) const {
  double s = 1 - t;
  return (c0 - p0) * (3 * s * s) + (c1 - c0) * (6 * s * t) + (p1 - c1) * (3 * t * t);
}

namespace {
// Five-point Gauss-Legendre on [a, b].
double Gauss5(const Cubic& c, double a, double b) {
  static const double x[5] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  // The nodes lie on [-1, 1], so they are mapped by midpoint and half width, and the sum is scaled
  // by the same half width.
  double h = (b - a) / 2, m = (a + b) / 2, sum = 0;
  for (int i = 0; i < 5; ++i) {
    Pt d = c.Derivative(m + h * x[i]);
    sum += w[i] * std::hypot(d.x, d.y);
  }
  return sum * h;
}

// Compares the estimate for the whole interval with the sum of its halves and splits until they
// agree. The tolerance is relative above length 1 and absolute below it, so tiny curves can finish
// too. Each half's estimate is passed down to save computing it again, and the depth limit ends
// the recursion at a cusp.
double Adaptive(const Cubic& c, double a, double b, double whole, int depth) {
  double m = (a + b) / 2;
  double left = Gauss5(c, a, m), right = Gauss5(c, m, b);
  // Cusps make the integrand non-smooth; subdividing isolates them.
  if (depth >= 18 || std::fabs(left + right - whole) <= 1e-9 * std::max(1.0, whole)) return left + right;
  return Adaptive(c, a, m, left, depth + 1) + Adaptive(c, m, b, right, depth + 1);
}
}  // namespace

double Cubic::Length() const { return Adaptive(*this, 0, 1, Gauss5(*this, 0, 1), 0); }

void Bounds::Add(Pt p) {
  minX = std::min(minX, p.x);
  minY = std::min(minY, p.y);
  maxX = std::max(maxX, p.x);
  maxY = std::max(maxY, p.y);
}

void Bounds::Grow(double by) {
  minX -= by;
  minY -= by;
  maxX += by;
  maxY += by;
}

void Shape::Transform(const Affine& m) {
  for (auto& s : subpaths)
    for (auto& c : s.segments) {
      c.p0 = m.Apply(c.p0);
      c.c0 = m.Apply(c.c0);
      c.c1 = m.Apply(c.c1);
      c.p1 = m.Apply(c.p1);
    }
}

// The box holds the whole curve but may be larger, because handles count. The cubic (0,0), (0,4),
// (4,4), (4,0) peaks at y = 3, yet its box reaches 4.
Bounds Shape::ControlBounds() const {
  Bounds b;
  for (auto& s : subpaths)
    for (auto& c : s.segments) {
      b.Add(c.p0);
      b.Add(c.c0);
      b.Add(c.c1);
      b.Add(c.p1);
    }
  return b;
}

// Handles at the thirds make the point move evenly, so t = 0.5 is the middle of the line.
Cubic LineCubic(Pt a, Pt b) { return {a, a + (b - a) * (1.0 / 3), a + (b - a) * (2.0 / 3), b}; }

Cubic QuadCubic(Pt a, Pt q, Pt b) { return {a, a + (q - a) * (2.0 / 3), b + (q - b) * (2.0 / 3), b}; }

std::vector<Cubic> ArcCubics(Pt from, double rx, double ry, double xRotationDeg, bool largeArc, bool sweep, Pt to) {
  // With equal ends the arc has no defined centre and is left out, which is why EllipseShape draws
  // two halves.
  if (from == to) return {};
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) return {LineCubic(from, to)};
  double phi = xRotationDeg * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
  // Endpoint to centre parameterisation, as SVG defines it.
  double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
  double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  // The radii are too small to span the ends, so both grow until they just fit: from (0,0) to
  // (10,0) with radius 1, lambda is 25 and the radius becomes 5.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After the radii have been enlarged, num is zero in theory and may round below it; the max
  // keeps the square root defined. The sign picks one of the two possible centres.
  double k = std::sqrt(std::max(0.0, num / den)) * (largeArc == sweep ? -1 : 1);
  double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  double cx = cp * cx1 - sp * cy1 + (from.x + to.x) / 2, cy = sp * cx1 + cp * cy1 + (from.y + to.y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) { return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); };
  double t1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double dt = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // atan2 gives the shorter way round; a full turn is added or taken off when the sweep flag asks
  // for the other direction.
  if (!sweep && dt > 0) dt -= 2 * M_PI;
  if (sweep && dt < 0) dt += 2 * M_PI;
  // Pieces span at most a quarter turn. The small subtraction keeps a half turn that rounds to
  // slightly above 2 quarters from becoming 3 pieces.
  int n = int(std::ceil(std::fabs(dt) / (M_PI / 2) - 1e-9));
  n = std::max(n, 1);
  // Handle length as a share of the radius, about 0.552 for a quarter turn. It is negative for a
  // negative step, which turns the tangents to the direction of travel.
  double step = dt / n, kk = 4.0 / 3 * std::tan(step / 4);
  auto point = [&](double t) {
    double x = rx * std::cos(t), y = ry * std::sin(t);
    return Pt{cp * x - sp * y + cx, sp * x + cp * y + cy};
  };
  auto tangent = [&](double t) {
    double x = -rx * std::sin(t), y = ry * std::cos(t);
    return Pt{cp * x - sp * y, sp * x + cp * y};
  };
  std::vector<Cubic> out;
  Pt start = from;
  for (int i = 0; i < n; ++i) {
    double a = t1 + step * i, b = a + step;
    // The last piece ends on the given point itself, not a computed one, so the next segment joins
    // without a gap.
    Pt end = i == n - 1 ? to : point(b);
    out.push_back({start, start + tangent(a) * kk, end - tangent(b) * kk, end});
    start = end;
  }
  return out;
}

Shape EllipseShape(double cx, double cy, double rx, double ry) {
  Subpath s;
  s.closed = true;
  Pt start{cx + rx, cy};
  auto half1 = ArcCubics(start, rx, ry, 0, false, true, {cx - rx, cy});
  auto half2 = ArcCubics({cx - rx, cy}, rx, ry, 0, false, true, start);
  s.segments = half1;
  s.segments.insert(s.segments.end(), half2.begin(), half2.end());
  Shape sh;
  sh.subpaths.push_back(std::move(s));
  return sh;
}

Shape RectShape(double x, double y, double w, double h, double rx, double ry) {
  // A single given radius serves for both axes. Each is then limited to half its side, where the
  // straight part has no length and line() leaves it out.
  if (rx <= 0 && ry > 0) rx = ry;
  if (ry <= 0 && rx > 0) ry = rx;
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  Subpath s;
  s.closed = true;
  auto line = [&](Pt a, Pt b) {
    if (!(a == b)) s.segments.push_back(LineCubic(a, b));
  };
  auto arc = [&](Pt a, Pt b) {
    for (auto& c : ArcCubics(a, rx, ry, 0, false, true, b)) s.segments.push_back(c);
  };
  if (rx <= 0) {
    line({x, y}, {x + w, y});
    line({x + w, y}, {x + w, y + h});
    line({x + w, y + h}, {x, y + h});
    line({x, y + h}, {x, y});
  } else {
    line({x + rx, y}, {x + w - rx, y});
    arc({x + w - rx, y}, {x + w, y + ry});
    line({x + w, y + ry}, {x + w, y + h - ry});
    arc({x + w, y + h - ry}, {x + w - rx, y + h});
    line({x + w - rx, y + h}, {x + rx, y + h});
    arc({x + rx, y + h}, {x, y + h - ry});
    line({x, y + h - ry}, {x, y + ry});
    arc({x, y + ry}, {x + rx, y});
  }
  Shape sh;
  sh.subpaths.push_back(std::move(s));
  return sh;
}

Shape PolyShape(const std::vector<Pt>& points, bool closed) {
  Subpath s;
  s.closed = closed;
  for (size_t i = 1; i < points.size(); ++i) s.segments.push_back(LineCubic(points[i - 1], points[i]));
  if (closed && points.size() > 2 && !(points.front() == points.back()))
    s.segments.push_back(LineCubic(points.back(), points.front()));
  Shape sh;
  if (!s.segments.empty()) sh.subpaths.push_back(std::move(s));
  return sh;
}

namespace {
// Appends only end points, so the caller must have stored the start of the first segment.
void FlattenCubic(const Cubic& c, double tol, std::vector<Pt>& out, int depth) {
  // Flat enough when both handles lie within tol of the chord.
  Pt d = c.p1 - c.p0;
  double len = std::hypot(d.x, d.y);
  auto dist = [&](Pt p) {
    if (len < 1e-12) return Distance(p, c.p0);
    return std::fabs((p.x - c.p0.x) * d.y - (p.y - c.p0.y) * d.x) / len;
  };
  // Distance from the chord's line is not enough: a handle on that line but far past the end, such
  // as 30 on a chord from 0 to 10, has distance zero while the curve overshoots. The length tests
  // force a split there.
  if (depth >= 16 || (dist(c.c0) <= tol && dist(c.c1) <= tol && Distance(c.c0, c.p0) <= len + tol &&
                      Distance(c.c1, c.p1) <= len + tol)) {
    out.push_back(c.p1);
    return;
  }
  // Halves the curve at t = 0.5 by repeated midpoints; m lies on the curve and joins both halves.
  Pt a = (c.p0 + c.c0) * 0.5, b = (c.c0 + c.c1) * 0.5, e = (c.c1 + c.p1) * 0.5;
  Pt ab = (a + b) * 0.5, be = (b + e) * 0.5, m = (ab + be) * 0.5;
  FlattenCubic({c.p0, a, ab, m}, tol, out, depth + 1);
  FlattenCubic({m, be, e, c.p1}, tol, out, depth + 1);
}

// Keeps the point farthest from the chord i-j if it is beyond tol, then treats both sides alike;
// otherwise everything between is dropped. Points i and j must already be marked as kept.
void SimplifyRange(const std::vector<Pt>& p, size_t i, size_t j, double tol, std::vector<bool>& keep) {
  if (j <= i + 1) return;
  Pt d = p[j] - p[i];
  double len = std::hypot(d.x, d.y);
  double best = -1;
  size_t at = i;
  for (size_t k = i + 1; k < j; ++k) {
    double dist = len < 1e-12 ? Distance(p[k], p[i]) : std::fabs((p[k].x - p[i].x) * d.y - (p[k].y - p[i].y) * d.x) / len;
    if (dist > best) best = dist, at = k;
  }
  if (best <= tol) return;
  keep[at] = true;
  SimplifyRange(p, i, at, tol, keep);
  SimplifyRange(p, at, j, tol, keep);
}
}  // namespace

std::vector<Pt> Flatten(const Subpath& s, double tolerance) {
  std::vector<Pt> out;
  if (s.segments.empty()) return out;
  out.push_back(s.segments.front().p0);
  for (auto& c : s.segments) FlattenCubic(c, tolerance, out, 0);
  // A closed polygon does not repeat its first point; users wrap round with a modulo instead.
  if (s.closed && out.size() > 1 && Distance(out.front(), out.back()) < 1e-9) out.pop_back();
  return out;
}

std::vector<Pt> Simplify(const std::vector<Pt>& poly, double tolerance, bool closed) {
  if (poly.size() < 3) return poly;
  std::vector<Pt> p = poly;
  // Repeating the first point lets the closing edge be simplified like the others; the copy is
  // removed again before returning. The first point itself is always kept.
  if (closed) p.push_back(poly.front());
  std::vector<bool> keep(p.size(), false);
  keep.front() = keep.back() = true;
  if (closed) {
    // A closed loop needs an interior split point or it collapses to nothing.
    size_t far = 1;
    for (size_t k = 1; k + 1 < p.size(); ++k)
      if (Distance(p[k], p[0]) > Distance(p[far], p[0])) far = k;
    keep[far] = true;
    SimplifyRange(p, 0, far, tolerance, keep);
    SimplifyRange(p, far, p.size() - 1, tolerance, keep);
  } else {
    SimplifyRange(p, 0, p.size() - 1, tolerance, keep);
  }
  std::vector<Pt> out;
  for (size_t k = 0; k < p.size(); ++k)
    if (keep[k]) out.push_back(p[k]);
  if (closed) out.pop_back();
  return out;
}

// Positive when the points run counter-clockwise with y up: (0,0), (2,0), (2,1), (0,1) gives 2,
// and the reverse order gives -2.
double SignedArea(const std::vector<Pt>& poly) {
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Pt& p = poly[i];
    const Pt& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

bool PolygonContains(const std::vector<Pt>& poly, Pt p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Pt& a = poly[i];
    const Pt& b = poly[j];
    // Counts edges crossed by a ray towards larger x. Comparing with > on both ends counts a
    // vertex lying on the ray consistently, and it skips horizontal edges, so the division never
    // meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::vector<Pt> ConvexHull(std::vector<Pt> pts) {
  std::sort(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  auto cross = [](Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Pt> hull(2 * pts.size());
  size_t k = 0;
  // Builds the lower chain from left to right and then the upper one back, dropping points that do
  // not turn left, including those in the middle of a straight edge. In the second loop t protects
  // the finished lower chain.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is cut.
  hull.resize(k - 1);
  return hull;
}

bool Contains(const Shape& s, Pt p) {
  // Counts crossings over all subpaths together, so inner ones can form holes. For two nested
  // rings running the same way, a point in the inner one has 2 crossings and winding 2: outside
  // under even-odd, inside otherwise.
  int winding = 0, crossings = 0;
  for (auto& sub : s.subpaths) {
    auto poly = Flatten(sub, 0.25);  // every fill region is closed implicitly
    for (size_t i = 0; i < poly.size(); ++i) {
      Pt a = poly[i], b = poly[(i + 1) % poly.size()];
      if ((a.y <= p.y) != (b.y <= p.y)) {
        double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) {
          ++crossings;
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  return s.evenOdd ? (crossings % 2) == 1 : winding != 0;
}

// Path data ---------------------------------------------------------------------------------------

namespace {
class PathLexer {
 public:
  explicit PathLexer(const std::string& d) : d_(d) {}
  void SkipSeparators() {
    while (i_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[i_])) || d_[i_] == ',')) ++i_;
  }
  bool AtEnd() {
    SkipSeparators();
    return i_ >= d_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return i_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[i_])) && d_[i_] != 'e' && d_[i_] != 'E';
  }
  // Takes a character unchecked, so call it only after AtCommand has returned true, which also
  // skipped the separators.
  char Command() { return d_[i_++]; }
  double Number() {
    SkipSeparators();
    size_t start = i_;
    if (i_ < d_.size() && (d_[i_] == '+' || d_[i_] == '-')) ++i_;
    bool digits = false, dot = false;
    // A second dot or a sign ends the number, so "1.5.5" reads as 1.5 and .5, and "10-5" as 10 and
    // -5.
    while (i_ < d_.size()) {
      char ch = d_[i_];
      if (std::isdigit(static_cast<unsigned char>(ch))) digits = true;
      else if (ch == '.' && !dot) dot = true;
      else break;
      ++i_;
    }
    if (digits && i_ < d_.size() && (d_[i_] == 'e' || d_[i_] == 'E')) {
      // The exponent is taken only if digits follow; otherwise the position returns to the e.
      size_t save = i_++;
      if (i_ < d_.size() && (d_[i_] == '+' || d_[i_] == '-')) ++i_;
      if (i_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[i_]))) {
        while (i_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[i_]))) ++i_;
      } else {
        i_ = save;
      }
    }
    if (!digits) throw std::runtime_error("expected a number at character " + std::to_string(start) + " of the path data");
    return std::strtod(d_.substr(start, i_ - start).c_str(), nullptr);
  }
  // Arc flags may be written without separators ("a5 5 0 011 1").
  bool Flag() {
    SkipSeparators();
    if (i_ < d_.size() && (d_[i_] == '0' || d_[i_] == '1')) return d_[i_++] == '1';
    throw std::runtime_error("expected an arc flag (0 or 1) at character " + std::to_string(i_) + " of the path data");
  }

 private:
  const std::string& d_;
  size_t i_ = 0;
};
}  // namespace

Shape ParsePathData(const std::string& d) {
  Shape shape;
  PathLexer lx(d);
  Subpath cur;
  Pt pos, start, lastCtrl;
  char prev = 0;
  auto flush = [&] {
    if (!cur.segments.empty()) shape.subpaths.push_back(cur);
    cur = Subpath{};
  };
  char cmd = 0;
  while (!lx.AtEnd()) {
    if (lx.AtCommand()) cmd = lx.Command();
    else if (cmd == 0) throw std::runtime_error("path data must begin with a command");
    bool rel = std::islower(static_cast<unsigned char>(cmd));
    Pt base = rel ? pos : Pt{};
    auto pt = [&] {
      // Separate statements fix the reading order, which the operands of a single expression would
      // not guarantee.
      double x = lx.Number();
      double y = lx.Number();
      return Pt{x, y} + base;
    };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M': {
        flush();
        pos = start = pt();
        cmd = rel ? 'l' : 'L';  // further pairs are line-tos
        prev = 'M';
        continue;
      }
      case 'L': {
        Pt p = pt();
        cur.segments.push_back(LineCubic(pos, p));
        pos = p;
        break;
      }
      case 'H': {
        double x = lx.Number() + (rel ? pos.x : 0);
        Pt p{x, pos.y};
        cur.segments.push_back(LineCubic(pos, p));
        pos = p;
        break;
      }
      case 'V': {
        double y = lx.Number() + (rel ? pos.y : 0);
        Pt p{pos.x, y};
        cur.segments.push_back(LineCubic(pos, p));
        pos = p;
        break;
      }
      case 'C': {
        Pt a = pt(), b = pt(), p = pt();
        cur.segments.push_back({pos, a, b, p});
        lastCtrl = b;
        pos = p;
        break;
      }
      case 'S': {
        // Mirrors the previous handle through the current point for a smooth join: at (10,0) with
        // the handle (8,3) it becomes (12,-3). After any other command there is nothing to mirror,
        // and the current point is used.
        Pt a = (prev == 'C' || prev == 'S') ? pos * 2 - lastCtrl : pos;
        Pt b = pt(), p = pt();
        cur.segments.push_back({pos, a, b, p});
        lastCtrl = b;
        pos = p;
        break;
      }
      case 'Q': {
        Pt q = pt(), p = pt();
        cur.segments.push_back(QuadCubic(pos, q, p));
        lastCtrl = q;
        pos = p;
        break;
      }
      case 'T': {
        Pt q = (prev == 'Q' || prev == 'T') ? pos * 2 - lastCtrl : pos;
        Pt p = pt();
        cur.segments.push_back(QuadCubic(pos, q, p));
        lastCtrl = q;
        pos = p;
        break;
      }
      case 'A': {
        double rx = lx.Number(), ry = lx.Number(), rot = lx.Number();
        bool large = lx.Flag(), sweep = lx.Flag();
        Pt p = pt();
        for (auto& c : ArcCubics(pos, rx, ry, rot, large, sweep, p)) cur.segments.push_back(c);
        pos = p;
        break;
      }
      case 'Z': {
        if (!(pos == start)) cur.segments.push_back(LineCubic(pos, start));
        cur.closed = true;
        flush();
        // The pen returns to the start, so a drawing command after Z begins a new subpath there
        // without needing an M.
        pos = start;
        prev = 'Z';
        cmd = 0;  // a number after Z without a new command is an error
        continue;
      }
      default:
        throw std::runtime_error(std::string("unknown path command '") + cmd + "'");
    }
    // Stored in upper case so that S and T recognise relative and absolute curves alike. M and Z
    // set it themselves because they change cmd.
    prev = char(std::toupper(static_cast<unsigned char>(cmd)));
  }
  flush();
  return shape;
}

}  // namespace levelbake
