/*
 * Draws all pictures into one PNG, a row of equal cells for each. The sheet is sized from the
 * longest row, then every cell is drawn in a raster of its own, in the picture's coordinates, and
 * pasted into its place. Lines and marks are laid over the colours in a cell, so they stay
 * visible.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "LevelBaker.h"
#include "Rasterizer.h"

namespace levelbake {
namespace {

constexpr double kCell = 220, kGap = 12, kCaption = 30;
const Rgba kPage{0.96, 0.95, 0.92, 1}, kWhite{1, 1, 1, 1}, kInk{0.2, 0.2, 0.25, 1};

// Has to match the number of cells placed in a row, or the sheet comes out too narrow: 3 outlines
// and 5 regions make 9.
size_t CellsOf(const LevelSource& s) { return 1 + s.outlines.size() + s.regions.size(); }

Rgba Faded(Rgba c) { return {c.r, c.g, c.b, 0.25}; }

void Blank(Raster& r, const LevelSource& s) {
  for (auto& reg : s.regions) r.Fill(reg.shape, kWhite);
}

// Faint lines leave out the decor's fills, which could otherwise cover the outline the cell is
// about.
void Lines(Raster& r, const LevelSource& s, bool faint) {
  for (auto& o : s.outlines) r.StrokeSubpath(o.path, faint ? Faded(o.colour) : o.colour, {o.width});
  for (auto& d : s.decor) {
    if (d.fill && !faint) r.Fill(d.shape, *d.fill);
    if (d.stroke) r.Stroke(d.shape, faint ? Faded(*d.stroke) : *d.stroke, {d.strokeWidth});
  }
}

}  // namespace

void WriteContactSheet(const std::vector<LevelSource>& pictures, const std::string& pngPath) {
  size_t cols = 1;
  for (auto& p : pictures) cols = std::max(cols, CellsOf(p));
  // Nine columns and two rows give 12 + 9 * 232 = 2100 by 12 + 2 * 262 = 536 pixels.
  double w = kGap + cols * (kCell + kGap), h = kGap + pictures.size() * (kCaption + kCell + kGap);
  // The sheet works in pixels with y up, so cells are placed by their bottom-left corner.
  Raster sheet(Bounds{0, 0, w, h}, 1);
  sheet.Background(kPage);
  for (size_t row = 0; row < pictures.size(); ++row) {
    const LevelSource& s = pictures[row];
    double top = kGap + row * (kCaption + kCell + kGap);
    std::string caption = s.name + "  (" + std::to_string(s.outlines.size()) + " outlines, " +
                          std::to_string(s.regions.size()) + " regions)";
    sheet.Caption(kGap, top, 20, caption, kInk);
    Bounds page{-s.width / 2, -s.height / 2, s.width / 2, s.height / 2};
    double ppu = kCell / std::max(s.width, s.height);
    size_t col = 0;
    auto place = [&](const Raster& cell) {
      // The row's top is measured downwards, so it is taken from the height: in a sheet 536 high
      // the first row's cells start at 536 - 42 = 494.
      double x = kGap + col * (kCell + kGap), yTop = h - (top + kCaption);
      sheet.Paint(cell, Bounds{x, yTop - kCell, x + kCell, yTop});
      ++col;
    };
    {
      Raster r(page, ppu);
      r.Background(kWhite);
      DrawFinished(r, s);
      place(r);
    }
    for (auto& o : s.outlines) {
      Raster r(page, ppu);
      r.Background(kWhite);
      Lines(r, s, true);
      r.StrokeSubpath(o.path, o.colour, {o.width});
      // Dividing by the scale keeps the dots the same size in pixels whatever the picture's size.
      double dot = 4 / ppu;
      for (auto& seg : o.path.segments) r.Dot(seg.p0, dot, {0.9, 0.2, 0.5, 1});
      if (!o.path.segments.empty()) {
        r.Dot(o.path.segments.back().p1, dot * 1.6, {0.85, 0.1, 0.1, 1});
        // Drawn last and largest, so where a closed outline ends on its start the green dot is the
        // one seen.
        r.Dot(o.path.segments.front().p0, dot * 2, {0.1, 0.7, 0.2, 1});
      }
      place(r);
    }
    for (auto& reg : s.regions) {
      Raster r(page, ppu);
      r.Background(kWhite);
      Blank(r, s);
      r.Fill(reg.shape, reg.colour);
      Lines(r, s, false);
      r.Dot(reg.press, 5 / ppu, {0.1, 0.1, 0.1, 1});
      place(r);
    }
  }
  sheet.WritePng(pngPath);
}

}  // namespace levelbake
