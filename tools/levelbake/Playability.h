#pragma once
// The proof that a child can finish a picture: a level has a tracing stage (it is what raises the
// palette); the fill pen's body reaches every part of every region from its first-press point;
// no region is smaller than a finger fills comfortably; and while any step is played the whole
// picture, the outline's markers and the waiting fill pen show on the screen, clear of the
// buttons and captions. Zooms the designer left open are chosen here so that they fit.
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlayScene.h"
#include "RegionReach.h"

namespace levelbake {

// A region must show at least a fingertip's area (a disc 80 canvas units across, some 5 mm on a
// phone): a smaller one is hard to make out and to aim the pen at.
constexpr double kMinRegionArea = 3.14159 * 40 * 40;

struct RegionFigures {
  std::string name;
  double scale = 1;    // the picture's zoom while the region is coloured
  PenBody pen;         // template units at that zoom
  RegionReach reach;
};

struct PlayFigures {
  std::vector<RegionFigures> regions;
  std::string breaches;  // one line per breach, naming the file, the line and the element
};

// Fits the open zooms into src and checks every rule above.
PlayFigures MeasurePlayable(LevelSource& src, const PlayScene& scene);
// The same; throws BakeError listing every breach.
PlayFigures ProvePlayable(LevelSource& src, const PlayScene& scene);

}  // namespace levelbake
