/*
 * Loads a game scene and its parts into one table of objects by id, then derives from it the
 * canvas rectangles, rest points, pen body and brush reach that the picture checks compare
 * against. A rectangle is found by walking up an object's parents and applying anchors, pivots and
 * scales on the way back down. The brush's reach is not stored in the scene, so its art is drawn
 * to a raster and the alpha measured. A required object or reference that is absent ends the read
 * with a BakeError instead of a half-filled result.
 */
#include "PlayScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "Rasterizer.h"
#include "SvgParser.h"

namespace levelbake {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The objects shown over a picture while it is played, by the names the scene gives them.
const char* const kLevelOverlay[] = {"RollBackButton", "SettingButton", "PenSkinButton", "AlbumButton",
                                     "GalleyBonusBtn", "DoneButton",    "NameLevel",     "Picture"};
const char* const kBonusOverlay[] = {"BackGalleyBonusLevel", "SettingButton", "DoneButtonGalleyBonus"};

// Brush pixels that take off at least a quarter of the mask per stamp count as reach: a few rubs
// clear them. Softer fringes only thin the cover.
constexpr int kSolidCover = 64;

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw BakeError(file.string() + ": the game scene cannot be opened");
  try {
    return json::parse(in);
  } catch (const std::exception& e) {
    throw BakeError(file.string() + ": not JSON: " + e.what());
  }
}

// The fallback works per axis: {"x": 3} with fallback {1, 1} gives (3, 1). A value that is not an
// object gives the whole fallback.
Pt Vec(const json& v, Pt fallback = {}) {
  if (!v.is_object()) return fallback;
  return {v.value("x", fallback.x), v.value("y", fallback.y)};
}

class Scene {
 public:
  explicit Scene(const std::string& file) : file_(file) {
    json root = ReadJson(file);
    Add(root);
    // Part names are relative to the main file's folder. Parts are added after the main file, and
    // a part's own list of parts is not followed.
    for (auto& part : root.value("parts", json::array())) Add(ReadJson(fs::path(file).parent_path() / part.get<std::string>()));
  }

  [[noreturn]] void Fail(const std::string& what) const { throw BakeError(file_ + ": " + what); }

  const json& Object(int id) const {
    auto it = objects_.find(id);
    if (it == objects_.end()) Fail("object " + std::to_string(id) + " is referred to but not in the scene");
    return it->second;
  }
  // The map is ordered by id, so among objects of the same name the one with the lowest id is
  // returned.
  const json& Named(const std::string& name) const {
    for (auto& [id, o] : objects_)
      if (o.value("name", "") == name) return o;
    Fail("the game scene has no object named '" + name + "'");
  }
  // Null means the object lacks the component. A component without fields gives a shared empty
  // object instead, so callers can tell the two apart and still read defaults from it. The fields
  // belong to the scene and must not outlive it.
  const json* Component(const json& object, const std::string& type) const {
    static const json kNoFields = json::object();
    auto list = object.find("components");
    if (list == object.end() || !list->is_array()) return nullptr;
    for (auto& c : *list)
      if (c.value("type", "") == type) {
        auto fields = c.find("fields");
        return fields != c.end() && fields->is_object() ? &*fields : &kNoFields;
      }
    return nullptr;
  }
  const json& WithComponent(const std::string& type) const {
    for (auto& [id, o] : objects_)
      if (Component(o, type)) return o;
    Fail("the game scene has no " + type);
  }
  int RefId(const json& value, const std::string& what) const {
    if (!value.is_object() || !value.contains("$ref")) Fail(what + " is not set");
    return value["$ref"].get<int>();
  }

  // Where an object sits on the canvas: its rectangle, its pivot and its scale, through every parent.
  struct Placed {
    Bounds rect;
    Pt pivot;
    double scale = 1;
  };
  // Recurses to the root first, because anchors are fractions of the parent's finished rectangle
  // and offsets are measured in the parent's accumulated scale. Of localScale just x is used, so
  // scaling is taken as uniform.
  Placed Place(const json& o) const {
    const json& t = o.value("transform", json::object());
    const double s = Vec(t.value("localScale", json::object()), {1, 1}).x;
    if (!o.contains("parent")) {
      Pt size = Vec(t.value("sizeDelta", json::object()));
      Pt p = Vec(t.value("localPosition", json::object()));
      return {Bounds{p.x - size.x / 2, p.y - size.y / 2, p.x + size.x / 2, p.y + size.y / 2}, p, s};
    }
    Placed parent = Place(Object(o["parent"].get<int>()));
    auto at = [&](Pt local) { return parent.pivot + local * parent.scale; };
    // An object without a rectangle becomes a point: its bounds have no size, yet its pivot and
    // scale still place its children.
    if (!o.value("rect", false)) {
      Pt p = at(Vec(t.value("localPosition", json::object())));
      return {Bounds{p.x, p.y, p.x, p.y}, p, parent.scale * s};
    }
    const Pt aMin = Vec(t.value("anchorMin", json::object()), {0.5, 0.5});
    const Pt aMax = Vec(t.value("anchorMax", json::object()), {0.5, 0.5});
    const Pt pivot = Vec(t.value("pivot", json::object()), {0.5, 0.5});
    const Pt size = Vec(t.value("sizeDelta", json::object()));
    const Pt pos = Vec(t.value("anchoredPosition", json::object()));
    const Bounds& pr = parent.rect;
    auto anchor = [&](Pt a) { return Pt{pr.minX + pr.Width() * a.x, pr.minY + pr.Height() * a.y}; };
    // The rectangle in the parent's scale, then scaled about its own pivot.
    Pt lo = anchor(aMin) + Pt{pos.x - pivot.x * size.x, pos.y - pivot.y * size.y} * parent.scale;
    // For a parent from -540 to 540 at scale 1, centre anchors, a centre pivot, size 200 and
    // position 100 give 0 to 200 with the pivot at 100; an own scale of 0.5 then shrinks that to
    // 50 to 150. With anchors 0 and 1 and position 0 the size adds to the parent's width: -40
    // gives -520 to 520.
    Pt hi = anchor(aMax) + Pt{pos.x + (1 - pivot.x) * size.x, pos.y + (1 - pivot.y) * size.y} * parent.scale;
    Pt pv{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    lo = pv + (lo - pv) * s;
    hi = pv + (hi - pv) * s;
    return {Bounds{lo.x, lo.y, hi.x, hi.y}, pv, parent.scale * s};
  }

 private:
  void Add(const json& doc) {
    // A repeated id replaces the earlier object, so a part can override the main file.
    for (auto& o : doc.value("objects", json::array())) objects_[o.value("id", 0)] = o;
  }
  std::string file_;
  std::map<int, json> objects_;
};

// The farthest point of a collider from the pen's centre, in canvas units.
std::optional<double> BodyRadius(const json& pen, double scale) {
  // The first circle, box or polygon collider in the list decides; other components are passed
  // over.
  for (auto& c : pen.value("components", json::array())) {
    const std::string type = c.value("type", "");
    const json& f = c.value("fields", json::object());
    const Pt offset = Vec(f.value("offset", json::object()));
    const double shift = std::hypot(offset.x, offset.y);
    if (type == "CircleCollider2D") return (f.value("radius", 0.5) + shift) * scale;
    if (type == "BoxCollider2D") {
      Pt size = Vec(f.value("size", json::object()), {1, 1});
      // Half the diagonal plus the offset's length is never less than the distance to the farthest
      // corner, so an offset box errs on the large side. A 6 by 8 box without offset gives 5.
      return (std::hypot(size.x, size.y) / 2 + shift) * scale;
    }
    if (type == "PolygonCollider2D") {
      double r = 0;
      for (auto& p : f.value("points", json::array())) r = std::max(r, Distance(Vec(p) + offset, {}));
      return r * scale;
    }
  }
  return std::nullopt;
}

}  // namespace

PlayScene ReadPlayScene(const std::string& sceneFile) {
  Scene scene(sceneFile);
  PlayScene out;
  out.file = sceneFile;
  out.screen = scene.Place(scene.WithComponent("Canvas")).rect;

  const json& gmObject = scene.WithComponent("GameManager");
  // The object was chosen for having this component, so the pointer cannot be null.
  const json& gm = *scene.Component(gmObject, "GameManager");
  out.levelRest = scene.Place(scene.Object(scene.RefId(gm.value("Parent_Level", json()), "GameManager.Parent_Level"))).pivot;
  const json& gallery = *scene.Component(scene.WithComponent("GalleryLevelBonusManager"), "GalleryLevelBonusManager");
  out.bonusRest =
      scene.Place(scene.Object(scene.RefId(gallery.value("PosSpawnLevelBonus", json()), "GalleryLevelBonusManager.PosSpawnLevelBonus")))
          .pivot;

  for (auto& ref : gm.value("SkinPenFillColor", json::array())) {
    const json& pen = scene.Object(scene.RefId(ref, "a GameManager.SkinPenFillColor entry"));
    auto r = BodyRadius(pen, scene.Place(pen).scale);
    if (!r) scene.Fail("the fill pen '" + pen.value("name", "") + "' has no circle, box or polygon collider: its body is unknown");
    if (*r > out.penRadius) {
      out.penRadius = *r;
      char buf[200];
      std::snprintf(buf, sizeof buf, "the collider of '%s' in %s", pen.value("name", "").c_str(), fs::path(sceneFile).filename().c_str());
      out.penSource = buf;
    }
  }
  if (out.penRadius <= 0) scene.Fail("GameManager.SkinPenFillColor lists no fill pen with a body");
  out.brushScale = gm.value("BrushPenFillColorScale", 1.0);

  // The brush art the reveal surface stamps with, measured as the game reads it (red times alpha;
  // the art is white).
  const json& scratch = *scene.Component(scene.WithComponent("ScratchCardManager"), "ScratchCardManager");
  const json& texture = scratch.value("EraseTexture", json());
  if (!texture.is_object() || !texture.contains("$sprite")) scene.Fail("ScratchCardManager.EraseTexture is not a sprite");
  fs::path sprite = texture["$sprite"].get<std::string>();
  // Two levels up from content/scenes/x.scene.json is content, so the sprite UI/dot.png is looked
  // for at content/ui/dot.svg.
  fs::path art = fs::path(sceneFile).parent_path().parent_path() / "ui" / sprite.filename().replace_extension(".svg");
  if (sprite.parent_path() != "UI" || !fs::exists(art)) scene.Fail("the brush " + sprite.string() + " has no art at " + art.string());
  auto brush = DrawSprite(ParseSvgFile(art.string()));
  const auto alpha = brush->Alpha();
  const double cx = brush->width() / 2.0, cy = brush->height() / 2.0;
  // Starts with the largest centred disc that fits the raster and pulls it in to the nearest pixel
  // centre with too little cover. In a 64 by 64 brush the start is 32; a weak pixel at x 50, y 32
  // lies about 18.5 from the centre and cuts the radius to that.
  double radius = std::min(cx, cy);
  for (int y = 0; y < brush->height(); ++y)
    for (int x = 0; x < brush->width(); ++x)
      if (alpha[size_t(y) * size_t(brush->width()) + size_t(x)] < kSolidCover)
        radius = std::min(radius, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
  out.brushRadiusPixels = radius;
  out.coverCutOff = scratch.value("MaskProgressCutOffValue", 0.33);
  {
    const json& t = scene.Named("StartDrawLine").value("transform", json::object());
    const Pt size = Vec(t.value("sizeDelta", json::object()));
    out.markerHalfSize = std::max(size.x, size.y) / 2;
  }
  out.brushSource = art.filename().string() + " (cover of a quarter or more) times GameManager.BrushPenFillColorScale";

  for (const char* name : kLevelOverlay) out.levelOverlay.push_back({name, scene.Place(scene.Named(name)).rect});
  for (const char* name : kBonusOverlay) out.bonusOverlay.push_back({name, scene.Place(scene.Named(name)).rect});
  return out;
}

}  // namespace levelbake
