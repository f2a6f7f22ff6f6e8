#pragma once
// The executable's flags. Unknown flags and bad values are errors (exit code 2).
#include <string>

namespace tracetint {

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool fixedStep = false;         // advance 1/60 s per frame whatever the clock says (as headless)
  long long frames = -1;          // quit after this many frames; -1 runs until closed
  std::string screenshot;         // PNG written after the last frame
  std::string screenshotDir;      // with screenshotEvery: a PNG every N frames
  int screenshotEvery = 0;
  int windowWidth = 540, windowHeight = 960;
  std::string scene = "SampleScene";
  std::string dataDir;            // overrides the private storage folder
  int network = -1;               // -1 from the machine, 0 forced offline, 1 forced online
  bool printRecord = false;       // print the stored player record and exit
  bool autoplay = false;          // the automatic player plays
  int autoplayLevels = 0;         // levels it finishes; 0: every level
  unsigned long long seed = 1;    // the automatic player's and the game's random numbers
  std::string jumpLevel;          // typed into the level jump tool once the game has started
  bool monkey = false;            // random presses, drags and releases (with --seed)
  bool drawEveryFrame = false;    // draw still frames too (to compare, or chase a drawing fault)

  bool Parse(int argc, char** argv, std::string& error);
  // What the flags alone cannot tell: a window's screenshot without --frames, an empty
  // TRACETINT_DATA_DIR, a jump to a level the catalogue lacks. Reads the environment and the catalogue.
  bool CheckAgainstMachine(std::string& error) const;
  static std::string Usage();
};

}  // namespace tracetint
