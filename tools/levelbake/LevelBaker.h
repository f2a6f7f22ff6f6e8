#pragma once
// Turns a checked level or bonus source into what the game loads: PNG sprites under
// <resources>/Levels/<name>/ (or Bonus/<name>/) and the template <name>.prefab.json beside that
// folder, plus the catalogue settings assets. Component and field names are the game's own.
#include <string>
#include <vector>

#include "LevelSource.h"
#include "ObjectWriter.h"

namespace levelbake {

struct BakeOptions {
  std::string resourcesDir;   // <build>/assets/Resources
  double pixelsPerUnit = 1;   // sprite pixels per template unit
  double thumbnailSize = 256; // longest side of the thumbnail, pixels
};

struct BakeResult {
  ojson templateDoc;
  std::string templatePath;          // written file
  std::vector<std::string> sprites;  // resource paths of the written PNGs
};

// "Levels/level_03" or "Bonus/bonus_02": the asset path of a picture's template.
std::string AssetPath(const LevelSource& src);

// Writes the sprites and the template; throws BakeError when a file cannot be written.
BakeResult BakeLevel(const LevelSource& src, const BakeOptions& options);

// The closed edge chains that keep the fill pen inside a region, in template units.
std::vector<std::vector<Pt>> FenceLoops(const Shape& region);
// A region's white card as its sprite holds it: the shape and a little under its lines.
void DrawRegionCard(class Raster& r, const Shape& region);
// Regions reach this far under their lines (template units).
constexpr double kRegionBleed = 4;

// Draws the picture as a finished colouring: every region in its true colour, lines, decoration.
void DrawFinished(class Raster& r, const LevelSource& src);

// The "Data Level" catalogue: levels and bonus pictures in catalogue order (sources named
// level_01..., bonus_01... without gaps), the music variants as clip paths. Throws BakeError
// naming the file whose number is out of place.
ojson CatalogueDocument(const std::vector<std::string>& levelFiles, const std::vector<std::string>& bonusFiles,
                        const std::vector<std::string>& musicClips);
// "ModifyLevel": one designer number per level.
ojson ModifyLevelDocument(size_t levelCount);

}  // namespace levelbake
