#pragma once
// Reads the subset of SVG that level and bonus pictures are drawn in: path (every command,
// relative forms included; arcs become cubics), circle, ellipse, rect, line, polyline, polygon,
// nested groups with transforms, and the fill / stroke presentation attributes or style
// properties, inherited through groups. Everything else (text, gradients, filters, images) is
// ignored with a warning, because the game draws flat colours only.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PathGeometry.h"

namespace levelbake {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
};
// "#rgb", "#rrggbb", "rgb(r, g, b)" or a basic colour name; nullopt for "none" or unreadable text.
std::optional<Rgba> ParseColor(const std::string& text);

struct SvgElement {
  std::string tag;
  std::string id;                    // may be empty
  std::vector<std::string> groupIds; // ids of the enclosing groups, innermost first
  int line = 0;
  Shape shape;                       // in document coordinates, transforms applied
  std::optional<Rgba> fill;          // after opacity
  std::optional<Rgba> stroke;
  double strokeWidth = 1;            // in document units
  std::map<std::string, std::string> attributes;  // the element's own, e.g. data-scale
  // The element's id, else the nearest group id: the name it is reported by.
  std::string Name() const;
};

struct SvgDocument {
  std::string file;
  double viewX = 0, viewY = 0, width = 0, height = 0;  // the viewBox
  std::vector<SvgElement> elements;                     // in document order
};

// A source the baker refuses: the message names the file, the line and the element.
class BakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

SvgDocument ParseSvgFile(const std::string& path);
SvgDocument ParseSvgText(const std::string& text, const std::string& fileName);

}  // namespace levelbake
