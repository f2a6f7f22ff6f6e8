/*
 * Keeps a flat list of JSON objects and hands out ids from 1 upwards, so the object with id n sits
 * at index n - 1. AddRect and AddPoint build a transform and pass it to Add, which appends an
 * object with an empty component list; AddComponent later finds that object by its id.
 */
#include "ObjectWriter.h"

#include <charconv>
#include <cstdlib>

namespace levelbake {

// As a float 0.1 is slightly more than 0.1; the shortest text is "0.1", and the double read from
// it prints short yet converts back to the same float.
double ObjectWriter::Short(double v) {
  float f = float(v);
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
  *res.ptr = 0;
  return std::strtod(buf, nullptr);
}

ojson ObjectWriter::Vec2(Pt p) { return ojson{{"x", Short(p.x)}, {"y", Short(p.y)}}; }
ojson ObjectWriter::Vec3(Pt p, double z) { return ojson{{"x", Short(p.x)}, {"y", Short(p.y)}, {"z", Short(z)}}; }
ojson ObjectWriter::Colour(Rgba c) {
  return ojson{{"r", Short(c.r)}, {"g", Short(c.g)}, {"b", Short(c.b)}, {"a", Short(c.a)}};
}

int ObjectWriter::Add(const std::string& name, int parent, bool active, bool rect, ojson transform) {
  int id = next_++;
  ojson o{{"id", id}, {"name", name}, {"active", active}};
  if (parent > 0) o["parent"] = parent;
  if (rect) o["rect"] = true;
  o["transform"] = std::move(transform);
  o["components"] = ojson::array();
  objects_.push_back(std::move(o));
  return id;
}

int ObjectWriter::AddRect(const std::string& name, int parent, Pt pos, Pt size, bool active) {
  ojson t{{"localPosition", Vec3(pos)},
          {"localRotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
          {"localScale", {{"x", 1}, {"y", 1}, {"z", 1}}},
          {"anchorMin", Vec2({0.5, 0.5})},
          {"anchorMax", Vec2({0.5, 0.5})},
          {"pivot", Vec2({0.5, 0.5})},
          {"sizeDelta", Vec2(size)},
          {"anchoredPosition", Vec2(pos)}};
  return Add(name, parent, active, true, std::move(t));
}

int ObjectWriter::AddPoint(const std::string& name, int parent, Pt pos, bool active) {
  ojson t{{"localPosition", Vec3(pos)},
          {"localRotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
          {"localScale", {{"x", 1}, {"y", 1}, {"z", 1}}}};
  return Add(name, parent, active, false, std::move(t));
}

// Fill the returned fields before adding another component to the same object, since that push may
// move the array and leave the reference dangling. An unknown id throws from at().
ojson& ObjectWriter::AddComponent(int object, const std::string& type) {
  ojson& comps = objects_.at(size_t(object - 1))["components"];
  comps.push_back(ojson{{"type", type}, {"fields", ojson::object()}});
  return comps.back()["fields"];
}

}  // namespace levelbake
