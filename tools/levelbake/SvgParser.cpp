/*
 * Turns SVG text into a flat list of drawable elements in document order, with group transforms,
 * inherited styles and opacity already worked into them. A Reader is made for one text: it takes
 * the view rectangle from the root, then walks the tree depth first, handing down a Context copy
 * so that siblings cannot affect one another. Shapes are built in their own coordinates first and
 * transformed afterwards. Input that is refused ends the read with a BakeError, so a caller does
 * not get a half-filled document.
 */
#include "SvgParser.h"

#include <tinyxml2.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace levelbake {
namespace {

// Text of nothing but blanks gives an empty string; that case is tested before the positions are
// used in arithmetic. For "  a b " the ends are 2 and 4, so three characters are kept and the
// inner blank survives.
std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Reads numbers up to the first thing that is not one and returns what it has, without an error:
// "10,20 x 5" gives 10 and 20. Callers therefore check the count. A separator is optional where a
// sign starts the next number, so "10-5" gives 10 and -5.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p) {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
    if (!*p) break;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // When strtod consumes nothing, p would stay where it is and the loop would not end.
    if (end == p) break;
    out.push_back(v);
    p = end;
  }
  return out;
}

// The properties that groups pass down to their children.
struct Style {
  // SVG's initial paint is a black fill and no stroke. An empty optional stands for "none".
  std::optional<Rgba> fill = Rgba{0, 0, 0, 1};
  std::optional<Rgba> stroke;
  // opacity holds the product over the enclosing groups, while the other values come from the
  // nearest element that sets them.
  double strokeWidth = 1, opacity = 1, fillOpacity = 1, strokeOpacity = 1;
  bool evenOdd = false;
};

// What an element receives from its ancestors: the transform from its parent's coordinates to the
// document's, the inherited style, and the group ids with the innermost first.
struct Context {
  Affine transform;
  Style style;
  std::vector<std::string> groupIds;
};

class Reader {
 public:
  explicit Reader(std::string file) { doc_.file = std::move(file); }

  // Moves doc_ out at the end, so a Reader serves for a single call.
  SvgDocument Read(const std::string& text) {
    tinyxml2::XMLDocument xml;
    if (xml.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
      throw BakeError(doc_.file + ":" + std::to_string(xml.ErrorLineNum()) + ": not well-formed XML: " + xml.ErrorStr());
    const tinyxml2::XMLElement* root = xml.RootElement();
    if (!root || std::string(root->Name()) != "svg") throw BakeError(doc_.file + ": the root element is not <svg>");
    ReadViewBox(*root);
    Walk(*root, Context{});
    return std::move(doc_);
  }

 private:
  std::string Where(const tinyxml2::XMLElement& e) const { return doc_.file + ":" + std::to_string(e.GetLineNum()); }

  // A viewBox wins over width and height, and a malformed one is refused instead of falling back
  // to them. Without a viewBox the origin stays at 0, 0, and a missing width or height reads as 0
  // and is refused.
  void ReadViewBox(const tinyxml2::XMLElement& root) {
    if (const char* vb = root.Attribute("viewBox")) {
      auto n = Numbers(vb);
      if (n.size() != 4 || n[2] <= 0 || n[3] <= 0)
        throw BakeError(Where(root) + ": viewBox \"" + vb + "\" must be four numbers with a positive width and height");
      doc_.viewX = n[0], doc_.viewY = n[1], doc_.width = n[2], doc_.height = n[3];
      return;
    }
    double w = root.DoubleAttribute("width", 0), h = root.DoubleAttribute("height", 0);
    if (w <= 0 || h <= 0) throw BakeError(Where(root) + ": the <svg> needs a viewBox (or a width and height)");
    doc_.width = w, doc_.height = h;
  }

  // Folds a transform list into one matrix. "translate(10) scale(2)" takes x = 1 to 2 first and
  // then to 12. Text without an opening bracket ends the list, so an empty attribute gives the
  // identity.
  Affine ParseTransform(const tinyxml2::XMLElement& e, const std::string& text) const {
    Affine m;
    size_t i = 0;
    while (i < text.size()) {
      size_t open = text.find('(', i);
      if (open == std::string::npos) break;
      size_t close = text.find(')', open);
      if (close == std::string::npos) throw BakeError(Where(e) + ": transform \"" + text + "\" lacks a ')'");
      std::string name = Trim(text.substr(i, open - i));
      // A comma between two transforms ends up at the front of the second one's name, as in
      // "translate(1),scale(2)".
      if (!name.empty() && name.front() == ',') name = Trim(name.substr(1));
      auto n = Numbers(text.substr(open + 1, close - open - 1));
      Affine t;
      // Must run before n is indexed. Only a lower limit is checked; surplus numbers are ignored.
      auto need = [&](size_t lo) {
        if (n.size() < lo) throw BakeError(Where(e) + ": transform " + name + "() needs " + std::to_string(lo) + " numbers");
      };
      if (name == "matrix") {
        need(6);
        t = {n[0], n[1], n[2], n[3], n[4], n[5]};
      } else if (name == "translate") {
        need(1);
        t.e = n[0];
        t.f = n.size() > 1 ? n[1] : 0;
      } else if (name == "scale") {
        need(1);
        t.a = n[0];
        // A single number scales both axes, whereas a single number in translate leaves y unmoved.
        t.d = n.size() > 1 ? n[1] : n[0];
      } else if (name == "rotate") {
        need(1);
        double r = n[0] * M_PI / 180, c = std::cos(r), s = std::sin(r);
        t = {c, s, -s, c, 0, 0};
        if (n.size() >= 3) {
          // Rotation about a point: move that point to the origin, rotate, then move it back.
          Affine to{1, 0, 0, 1, n[1], n[2]}, back{1, 0, 0, 1, -n[1], -n[2]};
          t = back.Then(t).Then(to);
        }
      } else if (name == "skewX") {
        need(1);
        t.c = std::tan(n[0] * M_PI / 180);
      } else if (name == "skewY") {
        need(1);
        t.b = std::tan(n[0] * M_PI / 180);
      } else {
        throw BakeError(Where(e) + ": unknown transform \"" + name + "\"");
      }
      // The list applies right to left: the last transform acts on the element first.
      m = t.Then(m);
      i = close + 1;
    }
    return m;
  }

  // Sets one property on s, for attributes and style declarations alike. Keys outside this list
  // are passed over silently, so ordinary CSS from an editor does no harm.
  void ApplyProperty(const tinyxml2::XMLElement& e, Style& s, const std::string& key, const std::string& raw) {
    std::string v = Trim(raw);
    auto colour = [&](std::optional<Rgba>& slot) {
      // "none" has to be tested first, because ParseColor answers nullopt both for it and for
      // unreadable text, and only the latter is an error.
      if (v == "none") slot.reset();
      else if (auto c = ParseColor(v)) slot = c;
      else throw BakeError(Where(e) + ": element '" + IdOf(e) + "': colour \"" + v + "\" is not #rgb, #rrggbb, rgb() or a basic name");
    };
    if (key == "fill") colour(s.fill);
    else if (key == "stroke") colour(s.stroke);
    else if (key == "stroke-width") s.strokeWidth = std::atof(v.c_str());
    else if (key == "opacity") s.opacity *= std::atof(v.c_str());
    else if (key == "fill-opacity") s.fillOpacity = std::atof(v.c_str());
    else if (key == "stroke-opacity") s.strokeOpacity = std::atof(v.c_str());
    else if (key == "fill-rule") s.evenOdd = v == "evenodd";
  }

  static std::string IdOf(const tinyxml2::XMLElement& e) {
    const char* id = e.Attribute("id");
    return id ? id : e.Name();
  }

  // Takes the parent's style by value and changes the copy, so whatever the element leaves unset
  // stays inherited.
  Style ReadStyle(const tinyxml2::XMLElement& e, Style s) {
    // Opacity multiplies down the tree; the others are replaced.
    for (const char* key : {"fill", "stroke", "stroke-width", "opacity", "fill-opacity", "stroke-opacity", "fill-rule"})
      if (const char* v = e.Attribute(key)) ApplyProperty(e, s, key, v);
    // Read after the attributes so that a style declaration overrides the attribute of the same
    // name, as CSS does in SVG.
    if (const char* style = e.Attribute("style")) {
      std::stringstream ss(style);
      std::string item;
      while (std::getline(ss, item, ';')) {
        size_t colon = item.find(':');
        // Skips pieces that are not declarations, such as the blank left after a final semicolon.
        if (colon == std::string::npos) continue;
        ApplyProperty(e, s, Trim(item.substr(0, colon)), item.substr(colon + 1));
      }
    }
    return s;
  }

  double Num(const tinyxml2::XMLElement& e, const char* name, double def = 0) const { return e.DoubleAttribute(name, def); }

  // Builds the shape in the element's own coordinates. Errors from the geometry code know nothing
  // of the document, so they are rethrown here with the file, line and element.
  Shape GeometryOf(const tinyxml2::XMLElement& e, const std::string& tag) const {
    try {
      if (tag == "path") {
        const char* d = e.Attribute("d");
        return ParsePathData(d ? d : "");
      }
      if (tag == "circle") {
        double r = Num(e, "r");
        return EllipseShape(Num(e, "cx"), Num(e, "cy"), r, r);
      }
      if (tag == "ellipse") return EllipseShape(Num(e, "cx"), Num(e, "cy"), Num(e, "rx"), Num(e, "ry"));
      // Absent corner radii are passed as -1, which keeps them distinct from a written 0.
      if (tag == "rect")
        return RectShape(Num(e, "x"), Num(e, "y"), Num(e, "width"), Num(e, "height"), Num(e, "rx", -1), Num(e, "ry", -1));
      if (tag == "line") return PolyShape({{Num(e, "x1"), Num(e, "y1")}, {Num(e, "x2"), Num(e, "y2")}}, false);
      if (tag == "polygon" || tag == "polyline") {
        const char* pts = e.Attribute("points");
        auto n = Numbers(pts ? pts : "");
        // Thrown as a plain runtime_error on purpose: the handler below adds the position.
        if (n.size() % 2) throw std::runtime_error("points must come in x y pairs");
        std::vector<Pt> p;
        for (size_t i = 0; i + 1 < n.size(); i += 2) p.push_back({n[i], n[i + 1]});
        return PolyShape(p, tag == "polygon");
      }
    } catch (const BakeError&) {
      throw;
    } catch (const std::exception& ex) {
      throw BakeError(Where(e) + ": element '" + IdOf(e) + "': " + ex.what());
    }
    return {};
  }

  // Appends the drawable descendants of parent to doc_.elements. Groups add no element of their
  // own; they only change the Context used for their children.
  void Walk(const tinyxml2::XMLElement& parent, const Context& ctx) {
    for (const tinyxml2::XMLElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
      std::string tag = e->Name();
      if (auto colon = tag.find(':'); colon != std::string::npos) continue;  // editor metadata (sodipodi:, inkscape:)
      Context c = ctx;
      // The element's own transform acts first and the inherited one after it; swapping them would
      // move shapes wherever a group scales or rotates.
      if (const char* t = e->Attribute("transform")) c.transform = ParseTransform(*e, t).Then(ctx.transform);
      c.style = ReadStyle(*e, ctx.style);
      if (tag == "g" || tag == "a") {
        // Inserting at the front keeps the innermost id first, which SvgElement::Name relies on.
        if (const char* id = e->Attribute("id")) c.groupIds.insert(c.groupIds.begin(), id);
        Walk(*e, c);
        continue;
      }
      // Skipped together with their children and without a warning, since they draw nothing
      // themselves.
      if (tag == "title" || tag == "desc" || tag == "metadata" || tag == "defs") continue;
      if (tag != "path" && tag != "circle" && tag != "ellipse" && tag != "rect" && tag != "line" && tag != "polygon" &&
          tag != "polyline") {
        std::fprintf(stderr, "%s: warning: <%s> is not part of the picture subset and is ignored\n", Where(*e).c_str(),
                     tag.c_str());
        continue;
      }
      SvgElement el;
      el.tag = tag;
      el.id = e->Attribute("id") ? e->Attribute("id") : "";
      el.groupIds = c.groupIds;
      el.line = e->GetLineNum();
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) el.attributes[a->Name()] = a->Value();
      el.shape = GeometryOf(*e, tag);
      el.shape.evenOdd = c.style.evenOdd;
      el.shape.Transform(c.transform);
      if (c.style.fill) {
        el.fill = c.style.fill;
        // Opacity is folded into alpha here: a group at 0.5 around an element with fill-opacity
        // 0.5 gives a quarter of the colour's own alpha.
        el.fill->a *= c.style.opacity * c.style.fillOpacity;
      }
      if (c.style.stroke) {
        el.stroke = c.style.stroke;
        el.stroke->a *= c.style.opacity * c.style.strokeOpacity;
      }
      // The shape is already in document units, so its width has to follow. One number cannot
      // express an uneven scale, hence the mean.
      el.strokeWidth = c.style.strokeWidth * c.transform.MeanScale();
      doc_.elements.push_back(std::move(el));
    }
  }

  SvgDocument doc_;
};

}  // namespace

// A path without an id inside group "lid" is reported as "lid > <path>".
std::string SvgElement::Name() const {
  if (!id.empty()) return id;
  if (!groupIds.empty()) return groupIds.front() + " > <" + tag + ">";
  return "<" + tag + ">";
}

std::optional<Rgba> ParseColor(const std::string& raw) {
  std::string t = Trim(raw);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (!t.empty() && t[0] == '#') {
    std::string h = t.substr(1);
    // Short form doubles each digit: "#f80" becomes ff8800, so green is 136 / 255.
    if (h.size() == 3) h = std::string{h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6) return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = hex(h[size_t(i)])) < 0) return std::nullopt;
    return Rgba{(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0, 1};
  }
  if (t.rfind("rgb(", 0) == 0 && t.back() == ')') {
    // Drops the four characters of "rgb(" and the closing bracket. A percent sign stops Numbers
    // early, so percentages fail the count and give nullopt.
    auto n = Numbers(t.substr(4, t.size() - 5));
    if (n.size() != 3) return std::nullopt;
    return Rgba{n[0] / 255, n[1] / 255, n[2] / 255, 1};
  }
  // Names match in lower case only, unlike hex digits.
  static const std::map<std::string, Rgba> names = {
      {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}}, {"red", {1, 0, 0, 1}},
      {"green", {0, 128 / 255.0, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"yellow", {1, 1, 0, 1}}};
  if (auto it = names.find(t); it != names.end()) return it->second;
  return std::nullopt;
}

SvgDocument ParseSvgText(const std::string& text, const std::string& fileName) { return Reader(fileName).Read(text); }

// Uses the path as the document's name in messages. An empty file opens normally and is then
// refused by the XML parser.
SvgDocument ParseSvgFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw BakeError(path + ": cannot be opened");
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return ParseSvgText(text, path);
}

}  // namespace levelbake
