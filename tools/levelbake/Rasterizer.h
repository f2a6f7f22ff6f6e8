#pragma once
// Draws shapes into RGBA pictures through cairo and writes them as PNG. A raster covers a
// rectangle of template space (y up) at a chosen number of pixels per unit, so a sprite's
// pixels line up with where the template places its image.
#include <memory>
#include <string>
#include <vector>

#include "PathGeometry.h"
#include "SvgParser.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace levelbake {

struct StrokeStyle {
  double width = 1;
  bool dashed = false;
};

class Raster {
 public:
  // area in template units; the raster is ceil(area size * pixelsPerUnit) pixels.
  Raster(const Bounds& area, double pixelsPerUnit);
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const Bounds& area() const { return area_; }

  void Fill(const Shape& s, Rgba c);
  void Stroke(const Shape& s, Rgba c, StrokeStyle style);
  void StrokeSubpath(const Subpath& s, Rgba c, StrokeStyle style);
  void Dot(Pt centre, double radius, Rgba c);
  void Background(Rgba c);
  // Paints another raster's pixels into dest (template units of this raster).
  void Paint(const Raster& other, const Bounds& dest, double alpha = 1);
  // Text in pixel coordinates from the top-left; for the contact sheet's captions.
  void Caption(double xPixels, double yPixels, double sizePixels, const std::string& text, Rgba c);
  // Throws BakeError when the file cannot be written.
  void WritePng(const std::string& path) const;
  // The share of pixels with any alpha: lets tests see that something was drawn.
  double CoveredShare() const;
  // Alpha of every pixel, rows from the top, as the PNG holds them.
  std::vector<unsigned char> Alpha() const;
  // The template point at the centre of pixel (x, y), y counted from the top row.
  Pt PixelCentre(int x, int y) const;

 private:
  void AddPath(const Subpath& s);
  Bounds area_;
  double ppu_;
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A whole SVG drawn as it looks (UI art), its viewBox at one pixel per unit.
std::unique_ptr<Raster> DrawSprite(const SvgDocument& doc);
// The same, written as PNG.
void WriteSprite(const SvgDocument& doc, const std::string& pngPath);

// A word drawn large and round for praise ("Great!"): the game's rounded font, filled and
// outlined thickly, with a soft drop shadow, on a transparent picture that fits it.
void WriteWordArt(const std::string& text, Rgba fill, Rgba outline, double sizePixels, const std::string& pngPath);
// Frees the font caches text drawing filled, so leak checkers see a clean exit.
void ReleaseFontCaches();

}  // namespace levelbake
