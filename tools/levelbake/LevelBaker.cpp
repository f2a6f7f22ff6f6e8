/*
 * Bakes a picture's source into what the game loads: sprite PNGs and a JSON template of nested
 * objects, with a gallery button as well for a bonus picture. BakeLevel makes a Baker and runs it
 * once; the run draws each sprite, adds the node that shows it and notes a reference, then hands
 * the gathered lists to the manager component on the root. Entries of those lists belong together
 * by index, so the order in which they are filled matters. The fences that hold the pen in a
 * region and the game's catalogue documents are worked out here too.
 */
#include "LevelBaker.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>

#include "Rasterizer.h"

namespace levelbake {
namespace fs = std::filesystem;

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kHintTint{1, 0.93, 0.55, 1};
constexpr double kBleed = kRegionBleed;  // under the lines (9 or more wide) so no seam shows

Rgba WithAlpha(Rgba c, double a) {
  c.a = a;
  return c;
}

// The widest stroke of the picture sets the weight of the hints. A picture without strokes gets
// 12, so its hints still have a visible border.
double LineWidth(const LevelSource& src) {
  double w = 0;
  for (auto& o : src.outlines) w = std::max(w, o.width);
  for (auto& d : src.decor)
    if (d.stroke) w = std::max(w, d.strokeWidth);
  return w > 0 ? w : 12;
}

// Bounds are asked of a shape, so a lone path is wrapped in one.
Shape PathShape(const Subpath& s) {
  Shape sh;
  sh.subpaths.push_back(s);
  return sh;
}

// Items are drawn in list order, each fill before its own stroke, so a later item covers an
// earlier one and no fill hides its border.
void DrawDecor(Raster& r, const LevelSource& src) {
  for (auto& d : src.decor) {
    if (d.fill) r.Fill(d.shape, *d.fill);
    if (d.stroke) r.Stroke(d.shape, *d.stroke, {d.strokeWidth});
  }
}

// Good for one run: nodes and sprite names pile up in its members. It keeps references to the
// source and the options, so both must outlive it.
class Baker {
 public:
  Baker(const LevelSource& src, const BakeOptions& o) : src_(src), opt_(o) {
    folder_ = AssetPath(src);
    // Also creates the parent folder, where the template itself is written next to the sprite
    // folder.
    fs::create_directories(fs::path(opt_.resourcesDir) / folder_);
  }

  BakeResult Run();

 private:
  // A written sprite: its path relative to the resources folder, and the area it covers in picture
  // units, which is what an image node needs to show it undistorted.
  struct Placed {
    std::string path;
    Bounds area;
  };

  // Draws and writes one PNG. The callback draws in picture coordinates, and the path goes into
  // the result's sprite list.
  template <class Draw> Placed Sprite(const std::string& file, Bounds area, Draw draw) {
    area.Grow(2);  // room for anti-aliased edges
    Raster r(area, opt_.pixelsPerUnit);
    draw(r);
    std::string rel = folder_ + "/" + file;
    r.WritePng((fs::path(opt_.resourcesDir) / rel).string());
    result_.sprites.push_back(rel);
    // The image covers exactly the raster's pixels, which may be a little larger than asked.
    Bounds exact = area;
    // The top left corner stays and the other two sides follow from the pixel count: at 2 pixels
    // per unit, a width of 100.3 that became 201 pixels is shown 100.5 wide. Using the width asked
    // for would squeeze the sprite slightly.
    exact.maxX = exact.minX + r.width() / opt_.pixelsPerUnit;
    exact.minY = exact.maxY - r.height() / opt_.pixelsPerUnit;
    return {rel, exact};
  }

  // The area's centre is used as the node's position, so the parent has to sit at the picture's
  // origin; that is why the groups are placed at zero.
  int Image(const std::string& name, int parent, const Placed& p, Rgba colour, bool active = true) {
    int id = w_.AddRect(name, parent, p.area.Centre(), {p.area.Width(), p.area.Height()}, active);
    auto& f = w_.AddComponent(id, "Image");
    f["sprite"] = ObjectWriter::Sprite(p.path);
    f["color"] = ObjectWriter::Colour(colour);
    // The picture's layers lie over one another and must not catch the touches.
    f["raycastTarget"] = false;
    return id;
  }

  int Path(const std::string& name, int parent, const Subpath& s);
  void WriteGalleryButton(const Bounds& page, double ppu);
  void Edges(int parent, const Shape& region);

  const LevelSource& src_;
  const BakeOptions& opt_;
  std::string folder_;
  ObjectWriter w_;
  BakeResult result_;
};

// Writes a path as an object with one child per anchor. The path needs at least one segment,
// because the last anchor is read from the last segment's end.
int Baker::Path(const std::string& name, int parent, const Subpath& s) {
  int id = w_.AddPoint(name, parent, {});
  std::vector<double> lengths;
  double total = 0;
  for (auto& c : s.segments) {
    // Each length is rounded before it is added, so the total agrees with the lengths stored
    // beside it.
    double len = ObjectWriter::Short(c.Length());
    lengths.push_back(len);
    total += len;
  }
  auto& f = w_.AddComponent(id, "CustomPath");
  f["division"] = 5;
  f["pathLengths"] = lengths;
  f["totalLength"] = ObjectWriter::Short(total);
  // Anchor i carries child 0, the handle entering it, and child 1, the handle leaving it; the
  // unused handles of the end anchors sit on their anchor.
  for (size_t i = 0; i <= s.segments.size(); ++i) {
    Pt anchor = i < s.segments.size() ? s.segments[i].p0 : s.segments.back().p1;
    Pt in = i > 0 ? s.segments[i - 1].c1 : anchor;
    Pt out = i < s.segments.size() ? s.segments[i].c0 : anchor;
    int a = w_.AddPoint("Anchor_" + std::to_string(i), id, anchor);
    // Handles are children of their anchor, so they are stored as offsets: a handle at (15, 20) on
    // an anchor at (10, 20) becomes (5, 0).
    w_.AddPoint("HandleIn", a, in - anchor);
    w_.AddPoint("HandleOut", a, out - anchor);
  }
  return id;
}

// The gallery's button for a bonus picture, whole: a card that takes the taps, the thumbnail made
// of one white piece per region, in region order, that the gallery tints piece by piece as the
// child colours, with the lines on top, and the badge of a picture never opened. The gallery lays
// the buttons out itself, so a new picture needs no scene change.
void Baker::WriteGalleryButton(const Bounds& page, double ppu) {
  // The button is a document of its own, so its references must use ids from this writer and not
  // from the level's.
  ObjectWriter w;
  // The longer side is fitted to the thumbnail size: at 256, a picture of 1000 by 800 becomes 256
  // by 204.8, on a card of 330 by 400.
  const double scale = opt_.thumbnailSize / std::max(src_.width, src_.height);
  const Pt size{src_.width * scale, src_.height * scale};
  const Pt card{opt_.thumbnailSize * 330 / 256, opt_.thumbnailSize * 400 / 256};
  // Ids count from 0 and the names from 1, so picture 0 gets LevelBonusBtn_1.
  int root = w.AddRect("LevelBonusBtn_" + std::to_string(src_.id + 1), 0, {}, card);
  int picture = w.AddRect("Picture", root, {}, size);
  ojson pieces = ojson::array(), colours = ojson::array();
  for (size_t i = 0; i < src_.regions.size(); ++i) {
    const FillStep& reg = src_.regions[i];
    std::string n = std::to_string(i + 1);
    Bounds b = reg.shape.ControlBounds();
    // Room for the white border that DrawRegionCard adds outside the shape, and two pixels more
    // for soft edges.
    b.Grow(kBleed + 2 / ppu);
    Raster r(b, ppu);
    DrawRegionCard(r, reg.shape);
    std::string rel = folder_ + "/piece_" + n + ".png";
    r.WritePng((fs::path(opt_.resourcesDir) / rel).string());
    result_.sprites.push_back(rel);
    Pt centre = b.Centre();
    // The size comes from the raster's real pixels. Run computes ppu by the same division as
    // scale, so a piece is as many units wide as it has pixels.
    int id = w.AddRect("Piece_" + n, picture, centre * scale, {r.width() / ppu * scale, r.height() / ppu * scale});
    auto& f = w.AddComponent(id, "Image");
    f["sprite"] = ObjectWriter::Sprite(rel);
    f["color"] = ObjectWriter::Colour(kWhite);
    f["raycastTarget"] = false;
    // Piece and colour are added in the same pass, so entry i of both lists means region i.
    pieces.push_back(ObjectWriter::Ref(id, "Image"));
    colours.push_back(ObjectWriter::Colour(reg.colour));
  }
  Raster lines(page, ppu);
  DrawDecor(lines, src_);
  std::string linesRel = folder_ + "/thumb_lines.png";
  lines.WritePng((fs::path(opt_.resourcesDir) / linesRel).string());
  result_.sprites.push_back(linesRel);
  // Added after the pieces so that it lies over them; its size is the whole picture's, matching
  // the page it was drawn on.
  int linesId = w.AddRect("Lines", picture, {}, size);
  auto& lf = w.AddComponent(linesId, "Image");
  lf["sprite"] = ObjectWriter::Sprite(linesRel);
  lf["color"] = ObjectWriter::Colour(kWhite);
  lf["raycastTarget"] = false;
  auto& pic = w.AddComponent(picture, "PictureLevelBonusBtn");
  pic["PieceImage"] = pieces;
  pic["ColorPieceImage"] = colours;
  // At a thumbnail size of 256 the badge is 100 wide and centred at (120, 150). The card reaches
  // 165 and 200 from its centre, so the badge is flush with the top and stands 5 out at the right.
  const double badge = card.x * 100 / 330;
  int ads = w.AddRect("AdsIcon", root, {card.x * 120 / 330, card.y * 150 / 400}, {badge, badge});
  auto& af = w.AddComponent(ads, "Image");
  af["color"] = ObjectWriter::Colour(kWhite);
  af["raycastTarget"] = false;
  af["sprite"] = ObjectWriter::Sprite("UI/marker_get.png");
  auto& btn = w.AddComponent(root, "LevelBonusBtn");
  btn["IDBtn"] = src_.id;
  btn["levelBonus"] = ObjectWriter::Asset(folder_);
  btn["Picture"] = ObjectWriter::Ref(picture, "PictureLevelBonusBtn");
  btn["AdsIcon"] = ObjectWriter::Ref(ads);
  w.AddComponent(root, "PointerEventRelay");
  auto& frame = w.AddComponent(root, "Image");
  frame["color"] = ObjectWriter::Colour(kWhite);
  // The card is the one image of the button that takes touches, so a tap on a piece or on the
  // badge reaches the root.
  frame["raycastTarget"] = true;
  frame["sprite"] = ObjectWriter::Sprite("UI/panel.png");
  std::string path = (fs::path(opt_.resourcesDir) / (folder_ + "_button.prefab.json")).string();
  std::ofstream out(path, std::ios::trunc);
  out << w.Document().dump(1) << "\n";
  // A stream that failed to open is in a failed state as well, so this one check covers opening
  // and writing.
  if (!out) throw BakeError(path + ": the gallery button could not be written");
}

// Gives each fence loop its own collider. The first point is repeated at the end, so a square is
// written as five points; FenceLoops has already dropped loops too short to enclose anything.
void Baker::Edges(int parent, const Shape& region) {
  int k = 0;
  for (auto& loop : FenceLoops(region)) {
    ojson points = ojson::array();
    for (auto& p : loop) points.push_back(ObjectWriter::Vec2(p));
    points.push_back(ObjectWriter::Vec2(loop.front()));  // closed chain
    int id = w_.AddPoint("Edge_" + std::to_string(++k), parent, {});
    w_.AddComponent(id, "EdgeCollider2D")["points"] = std::move(points);
  }
}

// Nodes are added from the back of the picture to the front: paper, regions, hints, lines, decor.
// Moving a block changes what covers what.
BakeResult Baker::Run() {
  const bool bonus = src_.kind == PictureKind::Bonus;
  const double line = LineWidth(src_);
  int root = w_.AddRect(src_.name, 0, {}, {src_.width, src_.height});
  // This reference is held until the end of the run and filled there, when all ids and lists are
  // known, so the writer must keep it valid while further nodes and components are added.
  ojson& manager = w_.AddComponent(root, bonus ? "LevelBonusManger" : "LevelManager");
  const Pt full{src_.width, src_.height};

  // The blank page: every region in white, so an uncoloured picture reads as a colouring page.
  Bounds all;
  for (auto& r : src_.regions) {
    Bounds b = r.shape.ControlBounds();
    // Two opposite corners are enough to take in the whole box.
    all.Add({b.minX, b.minY});
    all.Add({b.maxX, b.maxY});
  }
  all.Grow(kBleed);
  Image("Paper", root, Sprite("paper.png", all, [&](Raster& r) {
          for (auto& reg : src_.regions) DrawRegionCard(r, reg.shape);
        }), kWhite);

  // The region lists get one entry per region in the same order, and the game's steps find their
  // parts by index.
  ojson spriteFill = ojson::array(), imageCard = ojson::array(), outlineShow = ojson::array();
  ojson pressPoints = ojson::array(), trueColours = ojson::array(), randomColours = ojson::array();
  ojson blur = ojson::array(), hints = ojson::array(), focus = ojson::array(), scales = ojson::array();
  ojson paths = ojson::array(), autoPaths = ojson::array();
  std::vector<std::pair<std::string, Placed>> regionSprites;

  int regionsGroup = w_.AddRect("Regions", root, {}, full);
  for (size_t i = 0; i < src_.regions.size(); ++i) {
    const FillStep& reg = src_.regions[i];
    std::string n = std::to_string(i + 1);
    Bounds b = reg.shape.ControlBounds();
    b.Grow(kBleed);
    // One sprite serves both the white card and the colour layer, so the two cover exactly the
    // same texels.
    Placed card = Sprite("region_" + n + ".png", b, [&](Raster& r) { DrawRegionCard(r, reg.shape); });
    regionSprites.push_back({n, card});
    int parent = w_.AddRect("Region_" + n, regionsGroup, {}, full);
    int cardId = Image("Card_" + n, parent, card, kWhite);
    // The finished-colour layer starts invisible in the region's true colour; the game recolours
    // it with the child's choice before fading it in.
    int blurId = Image("Colour_" + n, parent, card, WithAlpha(reg.colour, 0));
    // The marker starts inactive, so the fence below it holds nothing until this region's step
    // switches it on.
    int marker = w_.AddPoint("ColliderStep_" + n, parent, {}, false);
    w_.AddComponent(marker, "ColliderStep");
    Edges(marker, reg.shape);
    int press = w_.AddPoint("Press_" + n, parent, reg.press);
    spriteFill.push_back(ObjectWriter::Sprite(card.path));
    imageCard.push_back(ObjectWriter::Ref(cardId));
    pressPoints.push_back(ObjectWriter::Ref(press));
    trueColours.push_back(ObjectWriter::Colour(reg.colour));
    blur.push_back(ObjectWriter::Ref(blurId, "Image"));
    // Only a bonus picture gets a focus point and scale per region. A level takes them from its
    // outlines further down, or a single pair for the whole picture when it has no outlines.
    if (bonus) {
      int f = w_.AddPoint("Focus_" + n, parent, reg.focus.point);
      focus.push_back(ObjectWriter::Ref(f));
      scales.push_back(ObjectWriter::Short(reg.focus.scale));
    }
  }
  int hintsGroup = w_.AddRect("Hints", root, {}, full);
  for (size_t i = 0; i < src_.regions.size(); ++i) {
    const FillStep& reg = src_.regions[i];
    std::string n = std::to_string(i + 1);
    Bounds b = reg.shape.ControlBounds();
    // The hint's stroke lies half outside the border: with a line of 10 it is 14 wide and reaches
    // 7 out, well within the 10 added here on top of the bleed.
    b.Grow(kBleed + line);
    Placed hint = Sprite("hint_" + n + ".png", b, [&](Raster& r) {
      r.Fill(reg.shape, WithAlpha(kWhite, 0.55));
      r.Stroke(reg.shape, kWhite, {line * 1.4});
    });
    // Drawn in white and tinted by the node's colour; inactive until a hint is wanted.
    hints.push_back(ObjectWriter::Ref(Image("Hint_" + n, hintsGroup, hint, kHintTint, false), "Image"));
  }

  // Outline steps come first in the step lists.
  ojson stepSprites = ojson::array(), stepCards = ojson::array();
  if (!bonus) {
    int linesGroup = w_.AddRect("Lines", root, {}, full);
    for (size_t i = 0; i < src_.outlines.size(); ++i) {
      const OutlineStep& o = src_.outlines[i];
      std::string n = std::to_string(i + 1);
      Bounds b = PathShape(o.path).ControlBounds();
      // Half the stroke falls outside the path, so growing by the full width leaves a margin. Line
      // and guide share these bounds and therefore lie exactly on each other.
      b.Grow(o.width);
      Placed drawn = Sprite("line_" + n + ".png", b, [&](Raster& r) { r.StrokeSubpath(o.path, o.colour, {o.width}); });
      Placed guide = Sprite("guide_" + n + ".png", b, [&](Raster& r) {
        r.StrokeSubpath(o.path, WithAlpha(o.colour, 0.8), {o.width * 0.6, true});
      });
      int parent = w_.AddRect("Line_" + n, linesGroup, {}, full);
      int cardId = Image("LineCard_" + n, parent, drawn, kWhite);
      // The guide is thinner and fainter than the finished line and starts hidden, since it is
      // shown only for its own step.
      int guideId = Image("Guide_" + n, parent, guide, kWhite, false);
      int f = w_.AddPoint("Focus_" + n, parent, o.focus.point);
      stepSprites.push_back(ObjectWriter::Sprite(drawn.path));
      stepCards.push_back(ObjectWriter::Ref(cardId));
      outlineShow.push_back(ObjectWriter::Ref(guideId));
      focus.push_back(ObjectWriter::Ref(f));
      scales.push_back(ObjectWriter::Short(o.focus.scale));
    }
    // A level that is only coloured still needs one view to work from, so the lists get the
    // picture's own focus instead of staying empty.
    if (src_.outlines.empty()) {
      int f = w_.AddPoint("Focus", root, src_.pictureFocus.point);
      focus.push_back(ObjectWriter::Ref(f));
      scales.push_back(ObjectWriter::Short(src_.pictureFocus.scale));
    }
  }
  // With 3 outlines, the first region is step 3, counted from 0. A bonus picture adds no outline
  // entries, so its steps begin with the regions.
  for (auto& s : spriteFill) stepSprites.push_back(s);
  for (auto& c : imageCard) stepCards.push_back(c);

  if (!src_.decor.empty()) {
    Bounds b;
    for (auto& d : src_.decor) {
      Bounds db = d.shape.ControlBounds();
      // An item without a stroke does not reach past its shape, so its box is not widened.
      db.Grow(d.stroke ? d.strokeWidth : 0);
      b.Add({db.minX, db.minY});
      b.Add({db.maxX, db.maxY});
    }
    Image("Decor", root, Sprite("decor.png", b, [&](Raster& r) { DrawDecor(r, src_); }), kWhite);
  }

  if (!src_.blockers.empty()) {
    int group = w_.AddPoint("Blockers", root, {});
    for (size_t i = 0; i < src_.blockers.size(); ++i) {
      const Bounds& b = src_.blockers[i];
      int id = w_.AddPoint("Block_" + std::to_string(i + 1), group, b.Centre());
      auto& f = w_.AddComponent(id, "BoxCollider");
      f["center"] = ObjectWriter::Vec3({});
      // The box is centred on its node and 100 deep, while the picture itself is flat.
      f["size"] = ObjectWriter::Vec3({b.Width(), b.Height()}, 100);
    }
  }

  int drawId = 0, autoId = 0;
  if (!bonus) {
    int pathsGroup = w_.AddPoint("Paths", root, {});
    for (size_t i = 0; i < src_.outlines.size(); ++i)
      paths.push_back(ObjectWriter::Ref(Path("Path_" + std::to_string(i + 1), pathsGroup, src_.outlines[i].path), "CustomPath"));
    // The first region speaks for all of them: once it has an autoFill, those of the others are
    // read without a check. A source must therefore give one to each region or to none.
    bool hasAuto = !src_.regions.empty() && src_.regions.front().autoFill.has_value();
    for (size_t i = 0; hasAuto && i < src_.regions.size(); ++i)
      autoPaths.push_back(
          ObjectWriter::Ref(Path("AutoPath_" + std::to_string(i + 1), pathsGroup, *src_.regions[i].autoFill), "CustomPath"));
    // The drawing component and the manager refer to each other, so the root's id is used here and
    // this node's id is kept for the manager.
    drawId = w_.AddPoint("DrawOutLine", root, {});
    auto& d = w_.AddComponent(drawId, "DrawOutLine");
    d["LevelManagers"] = ObjectWriter::Ref(root, "LevelManager");
    d["path"] = paths;
    if (hasAuto) {
      autoId = w_.AddPoint("PenFillAuto", root, {});
      auto& a = w_.AddComponent(autoId, "PenFillAuto");
      a["LevelManagers"] = ObjectWriter::Ref(root, "LevelManager");
      a["path"] = autoPaths;
    }
  }

  // The page is centred on the origin, like the coordinates of the shapes.
  Bounds page{-src_.width / 2, -src_.height / 2, src_.width / 2, src_.height / 2};
  double ppu = opt_.thumbnailSize / std::max(src_.width, src_.height);
  Raster thumb(page, ppu);
  DrawFinished(thumb, src_);
  std::string thumbPath = folder_ + "/thumb.png";
  thumb.WritePng((fs::path(opt_.resourcesDir) / thumbPath).string());
  result_.sprites.push_back(thumbPath);

  // The button gets the thumbnail's page and scale, so its pieces line up with its lines.
  if (bonus) WriteGalleryButton(page, ppu);

  for (auto& p : src_.pool) randomColours.push_back(ObjectWriter::Colour(p));
  ojson content{{"SpriteFillColor", stepSprites}, {"ImageCard", stepCards}, {"OutLineShow", outlineShow},
                {"PointFirstPressPen", pressPoints}, {"TrueColor", trueColours}, {"RandomColors", randomColours}};
  // The total has to agree with the step lists built above: 3 outlines and 5 regions make 8 steps.
  const int outlines = int(src_.outlines.size()), total = outlines + int(src_.regions.size());
  if (bonus) {
    manager["IDLevel"] = src_.id;
    manager["LevelContent"] = content;
    manager["FillBlurColor"] = blur;
    manager["FillTutorial"] = hints;
    manager["PointFocus"] = focus;
    manager["ScaleLevel"] = scales;
    manager["TotalStep"] = total;
  } else {
    manager["IDLevel"] = src_.id;
    manager["ID"] = src_.id;
    manager["LevelContent"] = content;
    manager["DrawOutline"] = ObjectWriter::Ref(drawId, "DrawOutLine");
    // An id of 0 means no node was made, as 0 also stands for no parent, and is written as null.
    manager["Penfillauto"] = autoId ? ObjectWriter::Ref(autoId, "PenFillAuto") : ojson(nullptr);
    manager["FillBlurColor"] = blur;
    manager["FillTutorial"] = hints;
    manager["PointFocus"] = focus;
    manager["ScaleLevel"] = scales;
    manager["ImageLevel"] = ObjectWriter::Sprite(thumbPath);
    manager["CountOutLine"] = outlines;
    manager["TotalStep"] = total;
  }

  // Taken only now, because the manager has just received its fields; a copy made earlier would
  // lack them.
  result_.templateDoc = w_.Document();
  result_.templatePath = (fs::path(opt_.resourcesDir) / (folder_ + ".prefab.json")).string();
  std::ofstream out(result_.templatePath, std::ios::trunc);
  out << result_.templateDoc.dump(1) << "\n";
  if (!out) throw BakeError(result_.templatePath + ": the template could not be written");
  return result_;
}

}  // namespace

// Edge chains along the region's border keep the fill pen inside it. A region of separate parts
// (bubbles, wheels) is fenced by the hull around all of them instead, or the pen could never
// leave the part it starts in and the region could not be finished.
namespace {

// Whether the region is filled just inside a loop, by a vote of points a unit inside its edges
// (one point could fall where another loop crosses).
bool FilledInside(const Shape& region, const std::vector<Pt>& loop) {
  int filled = 0, asked = 0;
  for (size_t k = 0; k < loop.size(); ++k) {
    Pt a = loop[k], d = loop[(k + 1) % loop.size()] - a;
    double len = std::hypot(d.x, d.y);
    // Very short edges get no vote. Skipping them also keeps a length of zero out of the division
    // below.
    if (len < 2) continue;
    Pt mid = a + d * 0.5, normal{-d.y / len, d.x / len};
    // Loops may run either way round, so the side that lies inside is found by trying.
    Pt p = PolygonContains(loop, mid + normal) ? mid + normal : mid - normal;
    // Where the loop is narrower than the step, both sides can fall outside; such an edge is left
    // out.
    if (!PolygonContains(loop, p)) continue;
    ++asked;
    filled += Contains(region, p);
  }
  // A tie counts as filled, and so does a loop where no edge could vote, so a doubtful loop
  // becomes a part and not a hole: 3 of 6 is enough.
  return asked == 0 || 2 * filled >= asked;
}

}  // namespace

// Flattens each border into a polygon, sorts the polygons into parts and holes, and returns the
// chains open, without a repeated first point. A region with no usable loop gives no chains.
std::vector<std::vector<Pt>> FenceLoops(const Shape& region) {
  std::vector<std::vector<Pt>> loops;
  for (auto& sub : region.subpaths) {
    auto loop = Simplify(Flatten(sub, 1.0), 1.0, true);
    // Fewer than three points enclose no area, and the vote above could find no inside.
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  // A loop is a hole when the region is not filled just inside it: overlapping parts drawn the
  // same way round (a tail over a body) are one part, not a part and a hole.
  std::vector<std::vector<Pt>> outer, holes;
  for (auto& loop : loops) (FilledInside(region, loop) ? outer : holes).push_back(loop);
  std::vector<std::vector<Pt>> chains;
  // The hull replaces every loop, holes included: two wheels with hubs give one chain around both.
  // With a single part, its border and its holes are each kept as a fence.
  if (outer.size() > 1) {
    std::vector<Pt> all;
    for (auto& l : outer) all.insert(all.end(), l.begin(), l.end());
    chains.push_back(ConvexHull(all));
  } else {
    chains = outer;
    chains.insert(chains.end(), holes.begin(), holes.end());
  }
  return chains;
}

// White, so that a node's colour can tint it to any shade. The stroke is centred on the border, so
// twice the bleed as width reaches one bleed outward; callers must grow their bounds by at least
// that much.
void DrawRegionCard(Raster& r, const Shape& region) {
  r.Fill(region, kWhite);
  r.Stroke(region, kWhite, {2 * kBleed});
}

// The path has no extension because it is used in two ways: as the folder of the sprites and, with
// a suffix added, as the name of the template beside it.
std::string AssetPath(const LevelSource& src) {
  return (src.kind == PictureKind::Bonus ? "Bonus/" : "Levels/") + src.name;
}

// Regions first, then outlines, then decor. Each region is widened by the bleed, so neighbours
// overlap beneath the lines instead of leaving a gap.
void DrawFinished(Raster& r, const LevelSource& src) {
  for (auto& reg : src.regions) {
    r.Fill(reg.shape, reg.colour);
    r.Stroke(reg.shape, reg.colour, {2 * kBleed});
  }
  for (auto& o : src.outlines) r.StrokeSubpath(o.path, o.colour, {o.width});
  DrawDecor(r, src);
}

BakeResult BakeLevel(const LevelSource& src, const BakeOptions& options) { return Baker(src, options).Run(); }

// The order of the given files does not matter, since the numbers in their names decide. A name
// that cannot be read, a repeated number or a gap throws instead of shifting the pictures behind
// it.
ojson CatalogueDocument(const std::vector<std::string>& levelFiles, const std::vector<std::string>& bonusFiles,
                        const std::vector<std::string>& musicClips) {
  auto list = [](const std::vector<std::string>& files, PictureKind kind) {
    std::vector<std::pair<int, std::string>> named;
    for (auto& f : files) {
      auto n = NameFromFile(f, kind);
      if (!n) throw BakeError(f + ": the file name must be " + (kind == PictureKind::Level ? "level" : "bonus") + "_NN_subject.svg");
      named.push_back({n->id, f});
    }
    std::sort(named.begin(), named.end());
    ojson out = ojson::array();
    for (size_t i = 0; i < named.size(); ++i) {
      // After sorting, entry i must carry id i. Ids 0, 1, 1 fail at the third entry as a repeat;
      // ids 0, 2 fail at the second, reported as number 2 missing because file numbers start at
      // 01.
      if (named[i].first != int(i)) {
        std::string why = i > 0 && named[i].first == named[i - 1].first ? "has the same number as " + named[i - 1].second
                                                                         : "leaves a gap: number " + std::to_string(i + 1) + " is missing";
        throw BakeError(named[i].second + ": " + why + "; pictures are numbered 01, 02, ... in catalogue order");
      }
      // AssetPath reads only the kind and the name, so a source with just these two is enough.
      LevelSource s;
      s.kind = kind;
      s.name = NameFromFile(named[i].second, kind)->name;
      out.push_back(ObjectWriter::Asset(AssetPath(s)));
    }
    return out;
  };
  ojson levels = list(levelFiles, PictureKind::Level);
  ojson bgm = ojson::array();
  for (auto& c : musicClips) bgm.push_back(ojson{{"$clip", c}});
  // Level and TotalLevel get the same list.
  return ojson{{"BGM", bgm}, {"Level", levels}, {"LevelBonus", list(bonusFiles, PictureKind::Bonus)}, {"TotalLevel", levels}};
}

// Lists the ids in plain order: a count of 3 gives 0, 1, 2, and a count of 0 an empty list.
ojson ModifyLevelDocument(size_t levelCount) {
  ojson ids = ojson::array();
  for (size_t i = 0; i < levelCount; ++i) ids.push_back(int(i));
  return ojson{{"ID", ids}};
}

}  // namespace levelbake
