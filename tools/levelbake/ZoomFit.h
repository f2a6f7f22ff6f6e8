#pragma once
// Where the game shows a picture while a step is played, and whether the whole picture then stays
// on the screen and clear of the buttons and captions drawn over it.
//
// The game's focus move (the level's and the bonus picture's) scales the root by s and moves it so
// that a template point p shows on the canvas at offset + s * p, with
//   level: offset = rest - focus          (the root goes to twice the rest position minus the focus)
//   bonus: offset = s * (rest - focus)    (the bonus rule scales the whole target)
// where focus is the focus point in template units. The baker picks the focus and scale of every
// step the designer left open so that the view fits, and refuses designer-set ones that do not.
#include <optional>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "PlayScene.h"

namespace levelbake {

struct View {
  double scale = 1;
  Pt offset;  // canvas units
  Pt Show(Pt p) const { return offset + p * scale; }
};

View LevelView(Pt rest, const Focus& f);
View BonusView(Pt rest, const Focus& f);
Focus LevelFocus(Pt rest, const View& v);
Focus BonusFocus(Pt rest, const View& v);

// The picture's drawn texels (its finished colouring: regions, lines, decoration), asked quickly
// whether any lies in a box.
class PictureCover {
 public:
  explicit PictureCover(const LevelSource& src);
  bool AnyIn(const Bounds& templateBox) const;
  const Bounds& drawn() const { return drawn_; }

 private:
  Bounds area_, drawn_;
  int width_ = 0, height_ = 0;
  std::vector<int> sums_;  // summed-area table, (width + 1) x (height + 1)
};

// Something that must show clear of the overlay besides the picture: a marker or the waiting pen
// at a template point, halfSize canvas units each way whatever the zoom.
struct Marker {
  Pt at;
  double halfSize = 0;
};

// Keeps some air between the picture and the buttons and the screen's edges (canvas units).
constexpr double kClearMargin = 16;

// Where the view puts the picture, or a marker, where it must not be ("reaches past the screen's
// left edge", "lies under 'AlbumButton'"); nothing when it is clear.
std::optional<std::string> Obstruction(const PictureCover& cover, const View& view, const std::vector<ScreenRect>& overlay,
                                       const Bounds& screen, double margin = kClearMargin);
std::optional<std::string> Obstruction(const Marker& marker, const View& view, const std::vector<ScreenRect>& overlay,
                                       const Bounds& screen, double margin = kClearMargin);

// The largest zoom from maxScale down to 1 (or maxScale itself when below 1) at which the whole
// picture and the markers fit, with `centre` brought as near to `target` as the fit allows;
// nothing when no placement at any of those zooms fits.
std::optional<View> FitView(const PictureCover& cover, Pt centre, double maxScale, Pt target,
                            const std::vector<Marker>& markers, const std::vector<ScreenRect>& overlay,
                            const Bounds& screen);

}  // namespace levelbake
