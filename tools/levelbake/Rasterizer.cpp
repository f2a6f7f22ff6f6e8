/*
 * Draws shapes with cairo onto an ARGB surface and hands the result on as PNG files, alpha values
 * or a covered share. A Raster keeps one context for its whole life, with a matrix from y-up
 * template units to pixel rows, so a method that changes drawing state must leave it fit for the
 * next. Captions and backgrounds step out of that matrix and work in pixels. Sprites are drawn
 * through a Raster, while word art uses surfaces of its own sized from the measured text.
 */
#include "Rasterizer.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace levelbake {

// Sizes round up so that the area's edge is not cut off, and each side has at least one pixel. The
// small subtraction keeps rounding noise from adding a row: 10.0000001 pixels stay 10 instead of
// becoming 11.
Raster::Raster(const Bounds& area, double pixelsPerUnit)
    : area_(area),
      ppu_(pixelsPerUnit),
      width_(std::max(1, int(std::ceil(area.Width() * pixelsPerUnit - 1e-6)))),
      height_(std::max(1, int(std::ceil(area.Height() * pixelsPerUnit - 1e-6)))) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  // Template y points up, pixel rows go down.
  cairo_matrix_t m;
  // Pixel x is (x - minX) * ppu and pixel y is (maxY - y) * ppu. With y from 0 to 100 at 2 pixels
  // per unit, 100 lands on row 0 and 0 on row 200.
  cairo_matrix_init(&m, ppu_, 0, 0, -ppu_, -area.minX * ppu_, area.maxY * ppu_);
  cairo_set_matrix(cr_, &m);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Raster::~Raster() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Appends to the current path, so callers start a new one first. Just the first segment's p0 is
// used; later segments continue from the previous end and must therefore join up.
void Raster::AddPath(const Subpath& s) {
  if (s.segments.empty()) return;
  cairo_move_to(cr_, s.segments.front().p0.x, s.segments.front().p0.y);
  for (auto& c : s.segments) cairo_curve_to(cr_, c.c0.x, c.c0.y, c.c1.x, c.c1.y, c.p1.x, c.p1.y);
  if (s.closed) cairo_close_path(cr_);
}

void Raster::Fill(const Shape& s, Rgba c) {
  // The subpaths go into one path and are filled together, since the fill rule can cut holes only
  // between outlines of the same fill.
  cairo_new_path(cr_);
  for (auto& sub : s.subpaths) {
    AddPath(sub);
    cairo_close_path(cr_);  // a filled outline is closed whether or not it says so
  }
  cairo_set_fill_rule(cr_, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_fill(cr_);
}

void Raster::StrokeSubpath(const Subpath& s, Rgba c, StrokeStyle style) {
  Shape sh;
  sh.subpaths.push_back(s);
  Stroke(sh, c, style);
}

void Raster::Stroke(const Shape& s, Rgba c, StrokeStyle style) {
  cairo_new_path(cr_);
  for (auto& sub : s.subpaths) AddPath(sub);
  cairo_set_line_width(cr_, style.width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  // Round caps lengthen each dash by half the width at both ends. At width 10 the 12 on and 22 off
  // therefore show as 22 drawn and 12 clear.
  if (style.dashed) {
    double dash[2] = {style.width * 1.2, style.width * 2.2};
    cairo_set_dash(cr_, dash, 2, 0);
  }
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_stroke(cr_);
  // The dash pattern stays in the context, so without this reset the next solid stroke would be
  // dashed too.
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void Raster::Dot(Pt centre, double radius, Rgba c) {
  cairo_new_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_fill(cr_);
}

void Raster::Background(Rgba c) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  // This blends over the whole surface, so it has to come before the drawing it is meant to lie
  // behind.
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Raster::Paint(const Raster& other, const Bounds& dest, double alpha) {
  cairo_save(cr_);
  cairo_surface_flush(other.surface_);
  // Map the other raster's pixels onto dest (its top-left pixel at dest's top-left).
  cairo_translate(cr_, dest.minX, dest.maxY);
  // The negative y scale cancels the context's own flip, so the other picture stays upright. 200
  // pixels across a dest 50 units wide become 0.25 units each.
  cairo_scale(cr_, dest.Width() / other.width_, -dest.Height() / other.height_);
  cairo_set_source_surface(cr_, other.surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Raster::Caption(double x, double y, double size, const std::string& text, Rgba c) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr_, size);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  // Cairo places text by its baseline; adding the size makes y roughly the top of the letters.
  cairo_move_to(cr_, x, y + size);
  cairo_show_text(cr_, text.c_str());
  cairo_restore(cr_);
}

void Raster::WritePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Straight RGBA from cairo's premultiplied native-endian ARGB, rounded as cairo's own PNG
  // writer does, so the game reads the same pixels.
  std::vector<unsigned char> rgba(size_t(width_) * size_t(height_) * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
      const uint32_t a = p >> 24;
      unsigned char* o = &rgba[(size_t(y) * size_t(width_) + size_t(x)) * 4];
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Dividing by alpha undoes the premultiplying, and adding a / 2 rounds to nearest: red 64 at
      // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 was handled above, as it would divide by
      // zero.
      o[0] = (unsigned char)((((p >> 16) & 255) * 255 + a / 2) / a);
      o[1] = (unsigned char)((((p >> 8) & 255) * 255 + a / 2) / a);
      o[2] = (unsigned char)(((p & 255) * 255 + a / 2) / a);
      o[3] = (unsigned char)a;
    }
  // Rows unfiltered: the game decodes level pictures on every level switch, and unfiltering
  // is most of a decode; the files grow by about a quarter.
  stbi_write_force_png_filter = 0;
  if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4))
    throw BakeError(path + ": the picture could not be written");
}

// A pixel counts as covered at any alpha above 0, so faint antialiased edges count in full.
double Raster::CoveredShare() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  long covered = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) ++covered;
  return double(covered) / (double(width_) * height_);
}

std::vector<unsigned char> Raster::Alpha() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<unsigned char> out(size_t(width_) * size_t(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      out[size_t(y) * size_t(width_) + size_t(x)] =
          (unsigned char)(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] >> 24);
  return out;
}

// Inverts the constructor's matrix at the middle of a pixel: with minX 0, maxY 100 and 2 pixels
// per unit, pixel (0, 0) gives (0.25, 99.75).
Pt Raster::PixelCentre(int x, int y) const { return {area_.minX + (x + 0.5) / ppu_, area_.maxY - (y + 0.5) / ppu_}; }

void WriteWordArt(const std::string& text, Rgba fill, Rgba outline, double size, const std::string& pngPath) {
  // Strokes are 2 * border wide and centred on the letter edge, so border of it shows outside. At
  // size 100 that is 12 of a margin of 32, leaving 20 clear.
  const double border = size * 0.12, margin = border + size * 0.2;
  // Measure first, on a scratch surface.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* m = cairo_create(probe);
  cairo_select_font_face(m, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(m, size);
  cairo_text_extents_t ext;
  cairo_text_extents(m, text.c_str(), &ext);
  cairo_destroy(m);
  cairo_surface_destroy(probe);
  int w = int(std::ceil(ext.width + 2 * margin)), h = int(std::ceil(ext.height + 2 * margin + size * 0.06));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Subtracting the bearings puts the ink itself, not the text origin, at the margin.
  const double x = margin - ext.x_bearing, y = margin - ext.y_bearing;
  cairo_move_to(cr, x, y + size * 0.06);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_set_line_width(cr, 2 * border);
  cairo_stroke(cr);
  // The shadow's stroke used up its path, so the text is laid out again, this time without the
  // downward shift.
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
  // Keeps the path for the fill, which then covers the inner half of the outline.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw BakeError(pngPath + ": the picture could not be written");
}

// Cairo lets go of its cached fonts before fontconfig is shut down beneath them. No cairo object
// may still be in use when this is called.
void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

std::unique_ptr<Raster> DrawSprite(const SvgDocument& doc) {
  // Document y runs down; flipping it makes the raster's y-up space show the drawing upright.
  auto r = std::make_unique<Raster>(Bounds{doc.viewX, -(doc.viewY + doc.height), doc.viewX + doc.width, -doc.viewY}, 1);
  // A document point at y 10 becomes -10. With a view from 0 to 64 the raster spans -64 to 0, so
  // the point lands on row 10 as in the document.
  Affine flip{1, 0, 0, -1, 0, 0};
  for (auto& e : doc.elements) {
    Shape s = e.shape;
    s.Transform(flip);
    // Elements are painted in document order, later ones on top, and a stroke lies over its own
    // fill.
    if (e.fill) r->Fill(s, *e.fill);
    if (e.stroke) r->Stroke(s, *e.stroke, {e.strokeWidth});
  }
  return r;
}

void WriteSprite(const SvgDocument& doc, const std::string& pngPath) { DrawSprite(doc)->WritePng(pngPath); }

}  // namespace levelbake
