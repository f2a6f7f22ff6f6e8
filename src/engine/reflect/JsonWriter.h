#pragma once
// Writes what a Fields() list visits into an ordered JSON object, keys in declared order:
// numbers, booleans and strings as themselves, Vec2/Vec3 as {"x","y"(,"z")}, Quat as
// {"x","y","z","w"}, Color as {"r","g","b","a"}, Rect as {"x","y","width","height"}, lists as
// arrays, records as objects, assets as {"$sprite": path} (whatever the slot's kind is) or null,
// references through the caller's RefWriter (null without one).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class JsonWriter final : public FieldVisitor {
 public:
  using RefWriter = std::function<nlohmann::ordered_json(const RefSlot&, const std::string& fieldPath)>;
  // context names the writer in log lines ("JsonRecord", "ObjectFile 'x': object 'Pen' (id 3)").
  explicit JsonWriter(std::string context, RefWriter refs = nullptr);

  // The object of named fields visited so far.
  nlohmann::ordered_json& result() { return root_; }

  // The float's shortest decimal form as a double, so 0.7f prints as 0.7 and reads back exactly.
  static double ShortFloat(float f);

  void Value(const char* name, bool& v) override;
  void Value(const char* name, int64_t& v) override;
  void Value(const char* name, double& v) override;
  void Value(const char* name, float& v) override;
  void Value(const char* name, std::string& v) override;
  void Value(const char* name, Vec2& v) override;
  void Value(const char* name, Vec3& v) override;
  void Value(const char* name, Quat& v) override;
  void Value(const char* name, Color& v) override;
  void Value(const char* name, Rect& v) override;
  void Reference(const char* name, RefSlot& r) override;
  void List(const char* name, ListSlot& l) override;
  void Record(const char* name, RecordSlot& r) override;
  void Asset(const char* name, AssetSlot& a) override;

 private:
  void Put(const char* name, nlohmann::ordered_json j);
  std::string PathOf(const char* name) const;

  std::string context_;
  RefWriter refs_;
  nlohmann::ordered_json root_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json* current_ = &root_;  // an object for named fields, an array for elements
  std::string path_;                          // field path of current_, for log lines
};

}  // namespace engine
