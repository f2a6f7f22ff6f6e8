#pragma once
// What a level or bonus SVG means, by the conventions of content/README.md: outline paths in
// tracing order, regions in filling order with their true colours, the colour pool, focus points
// and scales, first-press points, auto-fill paths, dot blockers and always-shown decoration.
// Reading checks every rule a playable level needs and reports all breaches at once, each with
// the file, the line and the element named.
#include <optional>
#include <string>
#include <vector>

#include "SvgParser.h"

namespace levelbake {

enum class PictureKind { Level, Bonus };

// The pens cut paths into pieces of these lengths (template units); a shorter path has no piece.
constexpr double kMinTracingLength = 14;
constexpr double kMinAutoFillLength = 20;

struct Focus {
  Pt point;       // template units
  double scale = 1;
  int line = 0;   // of the focus-N element when the designer set it; 0 when the baker chooses
};

struct OutlineStep {
  std::string name;
  int line = 0;
  Subpath path;   // template units, y up
  Rgba colour;
  double width = 14;
  Focus focus;
};

struct FillStep {
  std::string name;
  int line = 0;
  Shape shape;    // template units, y up
  Rgba colour;
  Pt press;       // where the fill pen waits
  int pressLine = 0;  // of the press-N element, 0 when the baker chose the point
  std::optional<Subpath> autoFill;
  Focus focus;    // used by bonus pictures, one per region
};

struct Decoration {
  Shape shape;
  std::optional<Rgba> fill, stroke;
  double strokeWidth = 0;
};

struct LevelSource {
  std::string file;
  std::string name;   // "level_03", from the file name
  PictureKind kind = PictureKind::Level;
  int id = 0;         // catalogue index, from the file name's number
  double width = 0, height = 0;
  std::vector<OutlineStep> outlines;
  std::vector<FillStep> regions;
  std::vector<Rgba> pool;
  std::vector<Decoration> decor;   // drawn above everything, in document order
  std::vector<Bounds> blockers;    // dot-blocking boxes, template units
  // A level without outlines still focuses once (the state machine needs one focus point).
  Focus pictureFocus;
};

// "level_03_fish.svg" -> ("level_03", 2); nullopt when the name does not follow the pattern.
struct PictureName {
  std::string name;
  int id;
};
std::optional<PictureName> NameFromFile(const std::string& path, PictureKind kind);

// Throws BakeError listing every breach, one per line.
LevelSource ReadLevelSource(const SvgDocument& doc, PictureKind kind);

}  // namespace levelbake
