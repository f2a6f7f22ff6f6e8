// The level baker on small fixtures: geometry it relies on, a valid level's template read back,
// and every refusal naming the file and the element.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LevelBaker.h"
#include "Rasterizer.h"

using namespace levelbake;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A 400 x 400 picture: two outlines, two regions (a square and a circle), a pool of two.
std::string Fixture(const std::string& outlines, const std::string& extra = "",
                    const std::string& pool = R"(<rect id="pool-1" width="5" height="5" fill="#ff0000"/>
                                                 <rect id="pool-2" width="5" height="5" fill="#0000ff"/>)") {
  // Joins the parts into one SVG. The first region carries its fill on the shape itself and the
  // second on its group, so both ways of giving a region its colour are used by every test that
  // builds on this. Callers replace the outlines or the pool, or append elements through extra, to
  // change one thing at a time.
  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400">)" + outlines +
         R"(<g id="regions"><rect id="region-1" x="50" y="50" width="100" height="100" fill="#ffd43b"/>
            <g id="region-2" fill="#69db7c"><circle cx="300" cy="300" r="50"/></g></g>)" +
         pool + extra + "</svg>";
}

// The first outline is a closed square of four segments, the second a single open cubic. The
// round-trip test relies on these counts and on the coordinates.
const std::string kOutlines = R"(<g stroke="#000" stroke-width="10" fill="none">
  <path id="outline-1" d="M 50 50 h 100 v 100 h -100 z"/>
  <path id="outline-2" d="M 250 300 C 250 200 350 200 350 300"/></g>)";

// Gives each test an empty folder named after the process id, so test processes running side by
// side do not share files. Sources are written there because the reader takes a path and checks
// the file's name as well as its content.
class LevelBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("levelbake_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to the parser.
    std::ofstream(path) << text;
    return path;
  }
  // The message of the refusal, or "" when the source was accepted.
  std::string Refusal(const std::string& text, const std::string& name = "level_01_fixture.svg",
                      PictureKind kind = PictureKind::Level) {
    // Only BakeError counts as a refusal; another exception type escapes and fails the test.
    try {
      ReadLevelSource(ParseSvgFile(Write(name, text)), kind);
    } catch (const BakeError& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir_;
};

// Finds the first component of the type and returns a pointer to its fields, or null when the
// object has none. The pointer leads into the object passed in, so that JSON must outlive it.
const json* Component(const json& doc, const json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  (void)doc;
  return nullptr;
}

const json& ObjectById(const json& doc, int id) {
  for (auto& o : doc["objects"])
    if (o["id"] == id) return o;
  // A reference to an id that is not in the template ends the test here with the id in the
  // message.
  throw std::runtime_error("no object " + std::to_string(id));
}

// Lists direct children in document order. Callers depend on that order: anchors follow the path's
// direction, and the entering handle comes before the leaving one. Roots have no parent key and
// are passed over.
std::vector<const json*> Children(const json& doc, int id) {
  std::vector<const json*> out;
  for (auto& o : doc["objects"])
    if (o.contains("parent") && o["parent"] == id) out.push_back(&o);
  return out;
}

Pt Position(const json& o) { return {o["transform"]["localPosition"]["x"], o["transform"]["localPosition"]["y"]}; }

}  // namespace

TEST(PathGeometry, BezierArcLengthMatchesTheParabolaWithinATenthOfAPercent) {
  // The quadratic (0,0) (50,100) (100,0) raised to a cubic is the parabola y = 200t(1-t), x = 100t,
  // whose length has a closed form.
  Cubic c = QuadCubic({0, 0}, {50, 100}, {100, 0});
  // The speed along the curve is sqrt(100^2 + (200 - 400t)^2). With u = 200 - 400t the length
  // becomes the integral of sqrt(1e4 + u^2) over u from -200 to 200, divided by 400, and F is its
  // antiderivative. The result is about 147.9.
  auto F = [](double u) { return u / 2 * std::sqrt(1e4 + u * u) + 1e4 / 2 * std::log(u + std::sqrt(1e4 + u * u)); };
  double exact = (F(200) - F(-200)) / 400;
  EXPECT_NEAR(c.Length(), exact, exact * 1e-3);
  // A straight line raised to a cubic keeps its length: sides 30 and 40 give 50.
  EXPECT_NEAR(LineCubic({0, 0}, {30, 40}).Length(), 50, 50 * 1e-3);
}

TEST(PathGeometry, ArcsBecomeCubicsOnTheCircle) {
  // A half circle of radius 100 through the arc command: length pi * r, end points exact.
  Shape s = ParsePathData("M 0 0 A 100 100 0 0 1 200 0");
  ASSERT_EQ(s.subpaths.size(), 1u);
  double len = 0;
  for (auto& c : s.subpaths[0].segments) {
    len += c.Length();
    // The centre is (100, 0), so points sampled inside each segment must lie 100 away from it; the
    // small tolerance is there because a cubic only approximates a circle.
    for (double t : {0.0, 0.3, 0.7}) EXPECT_NEAR(Distance(c.At(t), {100, 0}), 100, 0.05);
  }
  EXPECT_NEAR(len, M_PI * 100, M_PI * 100 * 1e-3);
  EXPECT_NEAR(s.subpaths[0].segments.back().p1.x, 200, 1e-9);
}

TEST(PathGeometry, RelativeAndAbsoluteCommandsDrawTheSamePath) {
  struct Case {
    const char* relative;
    const char* absolute;
  };
  const Case cases[] = {
      {"m10 10 l20 0 v20 h-20 z", "M10 10 L30 10 L30 30 L10 30 Z"},
      {"m10 10 c0 10 10 10 10 0 s10 -10 10 0", "M10 10 C10 20 20 20 20 10 C20 0 30 0 30 10"},
      {"m0 0 q10 10 20 0 t20 0", "M0 0 Q10 10 20 0 Q30 -10 40 0"},
      {"M0,0 10-5.5.5.5", "M0 0 L10 -5.5 L0.5 0.5"},
  };
  for (auto& c : cases) {
    Shape r = ParsePathData(c.relative), a = ParsePathData(c.absolute);
    ASSERT_EQ(r.subpaths.size(), a.subpaths.size()) << c.relative;
    // Equal counts are asserted first because the loop below indexes both shapes with the same i.
    ASSERT_EQ(r.subpaths[0].segments.size(), a.subpaths[0].segments.size()) << c.relative;
    for (size_t i = 0; i < r.subpaths[0].segments.size(); ++i)
      for (double t : {0.0, 0.5, 1.0})
        EXPECT_LT(Distance(r.subpaths[0].segments[i].At(t), a.subpaths[0].segments[i].At(t)), 1e-9) << c.relative;
  }
  // A move with only one coordinate must throw rather than take the next command as a number.
  EXPECT_THROW(ParsePathData("M 10 L 5 5"), std::runtime_error);
}

TEST_F(LevelBakeTest, GroupTransformsAndStylesReachTheElements) {
  // The raw string needs its own delimiter, since the text contains a closing parenthesis followed
  // by a quote, which would end a plain one.
  SvgDocument doc = ParseSvgFile(Write("t.svg", R"svg(<svg viewBox="0 0 100 100">
    <g transform="translate(10 20) scale(2)" fill="#ff0000" stroke="#00ff00" stroke-width="3">
      <circle id="c" cx="5" cy="5" r="5" style="fill: none"/><rect id="r" width="1" height="1" transform="rotate(90)"/></g></svg>)svg"));
  ASSERT_EQ(doc.elements.size(), 2u);
  Bounds b = doc.elements[0].shape.ControlBounds();
  // The circle spans 0 to 10 on both axes; scaled by 2 and then moved by (10, 20) it spans x 10 to
  // 30 and y 20 to 40.
  EXPECT_NEAR(b.minX, 10, 1e-9);
  EXPECT_NEAR(b.maxY, 40, 1e-9);
  // The element's own style wins over the fill inherited from the group.
  EXPECT_FALSE(doc.elements[0].fill.has_value());
  // Stroke width follows the group's scale: 3 * 2 = 6.
  EXPECT_NEAR(doc.elements[0].strokeWidth, 6, 1e-9);
  Bounds r = doc.elements[1].shape.ControlBounds();  // rotated into negative x before the scale
  // The rotation turns x from 0..1 into -1..0; the scale makes it -2..0 and the translation 8..10.
  EXPECT_NEAR(r.minX, 8, 1e-9);
  EXPECT_NEAR(r.maxX, 10, 1e-9);
  ASSERT_TRUE(doc.elements[1].fill.has_value());
  EXPECT_EQ(*doc.elements[1].fill, (Rgba{1, 0, 0, 1}));
}

// Bakes the fixture, reads the written template back from disk and follows its $ref ids from the
// level to its cards, fences and tracing paths, comparing them with the geometry of the source.
TEST_F(LevelBakeTest, ValidLevelRoundTripsThroughItsTemplate) {
  LevelSource src = ReadLevelSource(ParseSvgFile(Write("level_03_fixture.svg", Fixture(kOutlines))), PictureKind::Level);
  BakeOptions opt;
  opt.resourcesDir = (dir_ / "Resources").string();
  BakeResult res = BakeLevel(src, opt);
  std::ifstream in(res.templatePath);
  ASSERT_TRUE(in) << res.templatePath;
  json doc = json::parse(in);

  const json& root = doc["objects"][0];
  EXPECT_EQ(root["name"], "level_03");
  const json* lm = Component(doc, root, "LevelManager");
  ASSERT_NE(lm, nullptr);
  // The id counts from zero while the file name counts from one, so level_03 has id 2.
  EXPECT_EQ((*lm)["IDLevel"], 2);
  EXPECT_EQ((*lm)["CountOutLine"], 2);
  // Two outline steps and then two region steps; the lists with one entry per step below therefore
  // hold four.
  EXPECT_EQ((*lm)["TotalStep"], 4);
  const json& content = (*lm)["LevelContent"];
  EXPECT_EQ(content["SpriteFillColor"].size(), 4u);
  EXPECT_EQ(content["ImageCard"].size(), 4u);
  EXPECT_EQ(content["OutLineShow"].size(), 2u);
  // The fixture has no focus or press circles, yet the lists are filled, so the baker supplies an
  // entry where the source gives none.
  EXPECT_EQ((*lm)["PointFocus"].size(), 2u);
  EXPECT_EQ((*lm)["ScaleLevel"].size(), 2u);
  EXPECT_EQ(content["PointFirstPressPen"].size(), 2u);
  EXPECT_EQ(content["TrueColor"].size(), 2u);
  EXPECT_EQ((*lm)["FillBlurColor"].size(), 2u);
  EXPECT_EQ((*lm)["FillTutorial"].size(), 2u);
  EXPECT_EQ(content["RandomColors"].size(), 2u);
  // Without auto-fill paths in the source the reference is null.
  EXPECT_TRUE((*lm)["Penfillauto"].is_null());
  // The first region's fill is #ffd43b, whose green byte is d4.
  EXPECT_FLOAT_EQ(float(content["TrueColor"][0]["g"].get<double>()), float(0xd4 / 255.0));
  // Outline sprites come first, then the regions'; every sprite was written.
  EXPECT_EQ(content["SpriteFillColor"][0]["$sprite"], "Levels/level_03/line_1.png");
  // Index 2 is the first region, because indices 0 and 1 belong to the two outlines.
  EXPECT_EQ(content["SpriteFillColor"][2]["$sprite"], "Levels/level_03/region_1.png");
  for (auto& s : res.sprites) EXPECT_TRUE(fs::exists(fs::path(opt.resourcesDir) / s)) << s;

  // Each region's marker holds edge colliders along its border, below the card's parent.
  int card = content["ImageCard"][2]["$ref"];
  // The card and the collider marker are siblings, so the marker is searched for among the
  // children of the card's parent.
  int regionParent = ObjectById(doc, card)["parent"];
  const json* marker = nullptr;
  for (auto* c : Children(doc, regionParent))
    if (Component(doc, *c, "ColliderStep")) marker = c;
  ASSERT_NE(marker, nullptr);
  // The marker is baked switched off.
  EXPECT_FALSE((*marker)["active"].get<bool>());
  auto edges = Children(doc, (*marker)["id"]);
  ASSERT_EQ(edges.size(), 1u);
  const json& pts = (*Component(doc, *edges[0], "EdgeCollider2D"))["points"];
  ASSERT_GE(pts.size(), 5u);  // the square, closed
  // The square's centre (100, 100) in the picture is (-100, 100) in template units. The larger of
  // the two axis distances from the centre is 50 everywhere on its border, corners included, so
  // one check serves all four sides.
  for (auto& p : pts) EXPECT_NEAR(std::max(std::fabs(p["x"].get<double>() + 100), std::fabs(p["y"].get<double>() - 100)), 50, 0.5);

  // The second outline's path: anchors with entering (child 0) and leaving (child 1) handles, in
  // template units (origin at the centre, y up), and its stored length.
  const json* draw = Component(doc, ObjectById(doc, (*lm)["DrawOutline"]["$ref"]), "DrawOutLine");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ((*draw)["LevelManagers"]["$ref"], root["id"]);
  ASSERT_EQ((*draw)["path"].size(), 2u);
  int pathId = (*draw)["path"][1]["$ref"];
  const json* path = Component(doc, ObjectById(doc, pathId), "CustomPath");
  ASSERT_NE(path, nullptr);
  auto anchors = Children(doc, pathId);
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ((*path)["pathLengths"].size(), 1u);
  // Each picture point (x, y) becomes (x - 200, 200 - y): the start (250, 300) is (50, -100) and
  // the control point (250, 200) is (50, 0).
  const Cubic expected{{50, -100}, {50, 0}, {150, 0}, {150, -100}};
  EXPECT_NEAR((*path)["pathLengths"][0].get<double>(), expected.Length(), 1e-3);
  EXPECT_NEAR((*path)["totalLength"].get<double>(), expected.Length(), 1e-3);
  Pt a0 = Position(*anchors[0]), a1 = Position(*anchors[1]);
  EXPECT_NEAR(Distance(a0, expected.p0), 0, 1e-4);
  EXPECT_NEAR(Distance(a1, expected.p1), 0, 1e-4);
  auto h0 = Children(doc, (*anchors[0])["id"]), h1 = Children(doc, (*anchors[1])["id"]);
  ASSERT_EQ(h0.size(), 2u);
  ASSERT_EQ(h1.size(), 2u);
  // Handles are stored relative to their anchor, so the anchor is added back. The first anchor's
  // leaving handle gives the first control point, and the second anchor's entering handle gives
  // the second.
  EXPECT_NEAR(Distance(a0 + Position(*h0[1]), expected.c0), 0, 1e-4);
  EXPECT_NEAR(Distance(a1 + Position(*h1[0]), expected.c1), 0, 1e-4);

  // The square outline: four segments of 100, closed back to its start.
  const json* square = Component(doc, ObjectById(doc, (*draw)["path"][0]["$ref"]), "CustomPath");
  ASSERT_EQ((*square)["pathLengths"].size(), 4u);
  for (auto& l : (*square)["pathLengths"]) EXPECT_NEAR(l.get<double>(), 100, 1e-3);
}

// Each source breaks one rule, and its message must contain the file name and every fragment
// listed with the case.
TEST_F(LevelBakeTest, BrokenSourcesAreRefusedNamingFileAndElement) {
  // The group is left open here; each case that uses it adds its paths and closes it.
  const std::string inside = R"(<g stroke="#000" fill="none">)";
  struct Case {
    const char* what;
    std::string svg;
    std::vector<std::string> expect;
  };
  // Most cases add or replace one part of the valid fixture. The one-colour pool writes the same
  // red as #f00 and #ff0000, so colours are compared by value and not by spelling. The lengths sit
  // below their limits: 10 units for tracing against 14, and 15 for auto-fill against 20. The
  // press point (20, 20) is far from region-2, a circle around (300, 300) with radius 50.
  const std::vector<Case> cases = {
      {"gap in outline numbers",
       Fixture(inside + R"(<path id="outline-1" d="M0 0 h100"/><path id="outline-3" d="M0 0 h100"/></g>)"),
       {"element 'outline-3'", "outline-2 is missing"}},
      {"tracing path shorter than a piece", Fixture(inside + R"(<path id="outline-1" d="M0 0 h10"/></g>)"),
       {"element 'outline-1'", "tracing path is 10.00 units long; it must be at least 14"}},
      {"segment without length", Fixture(inside + R"(<path id="outline-1" d="M0 0 L0 0 L100 0"/></g>)"),
       {"element 'outline-1'", "segment 1 has no length"}},
      {"outline in two pieces", Fixture(inside + R"(<path id="outline-1" d="M0 0 h100 M0 50 h100"/></g>)"),
       {"element 'outline-1'", "one continuous stroke; it has 2 subpaths"}},
      {"one pool colour",
       Fixture(kOutlines, "", R"(<rect id="pool-1" width="5" height="5" fill="#f00"/><rect id="pool-2" width="5" height="5" fill="#ff0000"/>)"),
       {"level_01_fixture.svg: the colour pool", "at least two distinct colours; it has 1"}},
      {"auto-fill path too short",
       Fixture(kOutlines, R"(<path id="autofill-1" d="M60 60 h15"/><path id="autofill-2" d="M280 300 h40"/>)"),
       {"element 'autofill-1'", "auto-fill path is 15.00 units long; it must be at least 20"}},
      {"auto-fill for some regions only", Fixture(kOutlines, R"(<path id="autofill-1" d="M60 60 h50"/>)"),
       {"element 'autofill-1'", "all or nothing: 1 path for 2 regions"}},
      {"first-press point outside its region", Fixture(kOutlines, R"(<circle id="press-2" cx="20" cy="20" r="3"/>)"),
       {"element 'press-2'", "outside region-2"}},
      {"focus on a step that does not exist", Fixture(kOutlines, R"(<circle id="focus-3" cx="20" cy="20" r="3"/>)"),
       {"element 'focus-3'", "no outline step 3"}},
      {"focus scale not a number", Fixture(kOutlines, R"(<circle id="focus-1" cx="20" cy="20" r="3" data-scale="big"/>)"),
       {"element 'focus-1'", "data-scale \"big\""}},
      {"region without colour", Fixture(kOutlines, R"(<rect id="region-3" width="50" height="50" fill="none"/>)"),
       {"element 'region-3'", "needs a fill colour"}},
      {"bad path data", Fixture(R"(<path id="outline-1" d="M 10 L 5 5"/>)"), {"element 'outline-1'", "expected a number"}},
      {"not XML", "<svg viewBox='0 0 10 10'><g></svg>", {"level_01_fixture.svg:", "not well-formed XML"}},
  };
  for (auto& c : cases) {
    std::string msg = Refusal(c.svg);
    // An empty message means the source was accepted, and checking for that first gives a clearer
    // failure than missing fragments.
    ASSERT_FALSE(msg.empty()) << c.what << ": accepted";
    EXPECT_NE(msg.find("level_01_fixture.svg"), std::string::npos) << c.what << ": " << msg;
    for (auto& e : c.expect) EXPECT_NE(msg.find(e), std::string::npos) << c.what << ": expected \"" << e << "\" in\n" << msg;
  }
  // The unchanged fixture must pass, which shows that the refusals above come from what each case
  // altered.
  EXPECT_EQ(Refusal(Fixture(kOutlines)), "");
  EXPECT_NE(Refusal(Fixture(kOutlines), "sun.svg").find("the file name must be level_NN_subject.svg"), std::string::npos);
  // The same drawing that is valid as a level is refused as a bonus picture because it has
  // outlines.
  EXPECT_NE(Refusal(Fixture(kOutlines), "bonus_01_x.svg", PictureKind::Bonus).find("bonus pictures have no tracing stage"),
            std::string::npos);
}

TEST(Catalogue, ListsPicturesInNumberOrderAndRefusesGapsAndTwins) {
  // The level files are given out of order and with folders and subjects in their names; the
  // entries come out by number and keep only the number.
  json doc = CatalogueDocument({"a/level_02_apple.svg", "a/level_01_sun.svg"}, {"b/bonus_01_x.svg"}, {"Sounds/m1.wav"});
  ASSERT_EQ(doc["Level"].size(), 2u);
  EXPECT_EQ(doc["Level"][0]["$asset"], "Levels/level_01");
  EXPECT_EQ(doc["Level"][1]["$asset"], "Levels/level_02");
  EXPECT_EQ(doc["LevelBonus"][0]["$asset"], "Bonus/bonus_01");
  EXPECT_EQ(doc["BGM"][0]["$clip"], "Sounds/m1.wav");
  // Passes the files as levels only and returns the refusal's message, or an empty string when
  // they are accepted.
  auto refusal = [](std::vector<std::string> files) -> std::string {
    try {
      CatalogueDocument(files, {}, {});
    } catch (const BakeError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(refusal({"level_01_a.svg", "level_03_c.svg"}).find("level_03_c.svg: leaves a gap: number 2 is missing"),
            std::string::npos);
  EXPECT_NE(refusal({"level_01_a.svg", "level_01_b.svg"}).find("has the same number as"), std::string::npos);
}

// The second auto-fill path runs from one circle to the other across the gap between them, so the
// fence has to let the pen through there.
TEST_F(LevelBakeTest, RegionFencesLetThePenReachEveryPartAndKeepItOutOfHoles) {
  // Region 1: a frame (square with a square hole); region 2: two separate circles; auto-fill paths.
  std::string svg = R"(<svg viewBox="0 0 400 400"><path id="outline-1" d="M 20 20 h 200" stroke="#000"/>
    <path id="region-1" fill="#ff0000" fill-rule="evenodd" d="M 20 20 h 160 v 160 h -160 z M 60 60 h 80 v 80 h -80 z"/>
    <g id="region-2" fill="#00ff00"><circle cx="250" cy="300" r="30"/><circle cx="350" cy="300" r="30"/></g>
    <rect id="pool-1" width="5" height="5" fill="#123456"/><rect id="pool-2" width="5" height="5" fill="#654321"/>
    <path id="autofill-1" d="M 30 30 h 140"/><path id="autofill-2" d="M 240 300 h 120"/></svg>)";
  LevelSource src = ReadLevelSource(ParseSvgFile(Write("level_01_fences.svg", svg)), PictureKind::Level);
  BakeOptions opt;
  opt.resourcesDir = (dir_ / "Resources").string();
  json doc = BakeLevel(src, opt).templateDoc;
  // Returns one point list for each edge collider under the named marker. When no object has that
  // name the id stays -1, no children match and the result is empty, which the size assertions
  // catch.
  auto chainsOf = [&](const std::string& marker) {
    std::vector<std::vector<Pt>> out;
    int id = -1;
    for (auto& o : doc["objects"])
      if (o["name"] == marker) id = o["id"];
    for (auto* e : Children(doc, id)) {
      std::vector<Pt> pts;
      for (auto& p : (*Component(doc, *e, "EdgeCollider2D"))["points"]) pts.push_back({p["x"], p["y"]});
      out.push_back(pts);
    }
    return out;
  };
  auto frame = chainsOf("ColliderStep_1");
  ASSERT_EQ(frame.size(), 2u);  // the outer border and the hole's
  auto circles = chainsOf("ColliderStep_2");
  // One chain for two shapes: separate fences would shut the pen inside a single circle. The
  // midpoint tested below is 50 from both centres while the radius is 30, so it lies outside the
  // circles and inside the fence only if they are joined.
  ASSERT_EQ(circles.size(), 1u);
  // Template units: the circles' centres are (50, -100) and (150, -100); both lie inside the fence.
  EXPECT_TRUE(PolygonContains(circles[0], {50, -100}));
  EXPECT_TRUE(PolygonContains(circles[0], {150, -100}));
  EXPECT_TRUE(PolygonContains(circles[0], {100, -100}));  // and the way between them

  const json& root = doc["objects"][0];
  const json* lm = Component(doc, root, "LevelManager");
  // With a path for each region the reference is filled in, unlike in the round-trip test, and the
  // component it leads to points back to the level's root.
  ASSERT_TRUE((*lm)["Penfillauto"].is_object());
  const json* pen = Component(doc, ObjectById(doc, (*lm)["Penfillauto"]["$ref"]), "PenFillAuto");
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ((*pen)["path"].size(), 2u);
  EXPECT_EQ((*pen)["LevelManagers"]["$ref"], root["id"]);
}
