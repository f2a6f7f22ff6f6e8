#pragma once
// Builds object files in the engine's shape (see src/engine/reflect/ObjectFile.h): a list of
// objects with ids, parents, transforms and components with their fields, and the value forms
// the engine's reader expects for vectors, colours, references and assets.
#include <string>

#include <nlohmann/json.hpp>

#include "PathGeometry.h"
#include "SvgParser.h"

namespace levelbake {

using ojson = nlohmann::ordered_json;

class ObjectWriter {
 public:
  // A UI object (rect transform anchored at the parent's centre) at pos with size; returns its id.
  int AddRect(const std::string& name, int parent, Pt pos, Pt size, bool active = true);
  // A plain transform (path anchors and handles, marker points).
  int AddPoint(const std::string& name, int parent, Pt pos, bool active = true);
  // Appends a component; returns its fields object to fill in.
  ojson& AddComponent(int object, const std::string& type);
  ojson Document() const { return ojson{{"objects", objects_}}; }

  static ojson Ref(int object) { return ojson{{"$ref", object}}; }
  static ojson Ref(int object, const std::string& component) { return ojson{{"$ref", object}, {"component", component}}; }
  static ojson Sprite(const std::string& path) { return ojson{{"$sprite", path}}; }
  static ojson Asset(const std::string& path) { return ojson{{"$asset", path}}; }
  static ojson Vec2(Pt p);
  static ojson Vec3(Pt p, double z = 0);
  // Colours go through float so the game's exact comparisons see identical values.
  static ojson Colour(Rgba c);
  static double Short(double v);  // the float's shortest decimal form

 private:
  int Add(const std::string& name, int parent, bool active, bool rect, ojson transform);
  ojson objects_ = ojson::array();
  int next_ = 1;
};

}  // namespace levelbake
