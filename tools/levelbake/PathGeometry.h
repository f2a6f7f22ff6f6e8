#pragma once
// Plane geometry of outlines and regions: points, cubic Bézier segments, shapes made of subpaths,
// arc lengths, flattening, bounds and point-in-shape. Every curve the SVG reader accepts (lines,
// quadratics, arcs, circles, ...) is turned into cubics here, because the game's paths are cubic.
#include <string>
#include <vector>

namespace levelbake {

struct Pt {
  double x = 0, y = 0;
  Pt operator+(Pt o) const { return {x + o.x, y + o.y}; }
  Pt operator-(Pt o) const { return {x - o.x, y - o.y}; }
  Pt operator*(double s) const { return {x * s, y * s}; }
  bool operator==(const Pt&) const = default;
};
double Distance(Pt a, Pt b);
double DistanceToSegment(Pt p, Pt a, Pt b);

// An affine map [a c e; b d f] as in SVG's matrix(a b c d e f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Pt Apply(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine Then(const Affine& outer) const;  // this first, then outer
  double MeanScale() const;                // for stroke widths
};

struct Cubic {
  Pt p0, c0, c1, p1;
  Pt At(double t) const;
  Pt Derivative(double t) const;
  // Arc length, adaptive Gauss-Legendre; relative error far below 1e-6 for smooth segments.
  double Length() const;
};

struct Subpath {
  std::vector<Cubic> segments;
  bool closed = false;
};

struct Bounds {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void Add(Pt p);
  void Grow(double by);
  bool Empty() const { return minX > maxX; }
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
  Pt Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

struct Shape {
  std::vector<Subpath> subpaths;
  bool evenOdd = false;  // fill-rule
  void Transform(const Affine& m);
  Bounds ControlBounds() const;  // hull of all points; contains the curve
  bool Empty() const { return subpaths.empty(); }
};

Cubic LineCubic(Pt a, Pt b);
Cubic QuadCubic(Pt a, Pt q, Pt b);
// SVG elliptical arc from `from` to `to`, as cubics of at most 90 degrees each.
std::vector<Cubic> ArcCubics(Pt from, double rx, double ry, double xRotationDeg, bool largeArc, bool sweep, Pt to);
Shape EllipseShape(double cx, double cy, double rx, double ry);
Shape RectShape(double x, double y, double w, double h, double rx, double ry);
Shape PolyShape(const std::vector<Pt>& points, bool closed);

// Polyline through a subpath with at most `tolerance` deviation; closed subpaths do not repeat
// their first point.
std::vector<Pt> Flatten(const Subpath& s, double tolerance);
// Drops points closer than `tolerance` to the line of their neighbours (Douglas-Peucker).
std::vector<Pt> Simplify(const std::vector<Pt>& poly, double tolerance, bool closed);
bool Contains(const Shape& s, Pt p);
bool PolygonContains(const std::vector<Pt>& poly, Pt p);
// Counter-clockwise hull (y up) without repeated points.
std::vector<Pt> ConvexHull(std::vector<Pt> points);
double SignedArea(const std::vector<Pt>& poly);

// Parses SVG path data ("M 10 10 c ..."); throws std::runtime_error naming the bad token.
Shape ParsePathData(const std::string& d);

}  // namespace levelbake
