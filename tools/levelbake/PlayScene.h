#pragma once
// What the baker must know of the game scene to prove that a picture can be finished and stays
// clear of the buttons: the fill pen's body, the fill brush's reach, where a picture rests and
// the rectangles of the buttons and captions drawn over it. Everything is read from the scene
// file and its parts (and the brush's own art), so a change to the scene re-checks every picture.
//
// Canvas units throughout (the screen is 1080 wide, origin at its centre, y up).
#include <string>
#include <vector>

#include "PathGeometry.h"

namespace levelbake {

struct ScreenRect {
  std::string name;  // the scene object's name, for messages
  Bounds box;
};

struct PlayScene {
  std::string file;
  Bounds screen;
  // Where the root of a level and of a bonus picture rests.
  Pt levelRest, bonusRest;
  // The fill pen's body: the farthest point of its collider from the pen's centre, the largest
  // over every pen skin, and where that figure came from.
  double penRadius = 0;
  std::string penSource;
  // How far from the pen's centre one stamp of the fill brush reveals, in picture pixels at a
  // brush scale of 1 (the brush art's largest centred disc of solid enough cover), and the scale
  // the palette gives the brush.
  double brushRadiusPixels = 0;
  double brushScale = 1;
  std::string brushSource;
  // The alpha share from which the reveal meter counts a texel of a region's picture.
  double coverCutOff = 0.33;
  // Half the size of the outline's start and end markers.
  double markerHalfSize = 0;
  // Drawn over a level while it is played, and over a bonus picture.
  std::vector<ScreenRect> levelOverlay, bonusOverlay;
};

// Reads <scene>.scene.json and the parts it lists; the brush art is found as content/ui/<name>.svg
// beside the scenes folder. Throws BakeError naming the file and what is missing.
PlayScene ReadPlayScene(const std::string& sceneFile);

}  // namespace levelbake
