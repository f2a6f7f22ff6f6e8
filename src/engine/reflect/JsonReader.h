#pragma once
// Fills what a Fields() list visits from a JSON object in the form JsonWriter writes. Fields the
// object lacks keep their values; a value of the wrong type is logged and skipped; keys that no
// field visits are logged as unknown and skipped (call Finish for the top level). Every log line
// starts with the context and names the field path ("Items[2].Name").
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

class JsonReader final : public FieldVisitor {
 public:
  // Finds the object a {"$ref": id} names; null when there is none. Without a resolver,
  // references are reported as not supported.
  using RefResolver = std::function<Object*(int64_t id)>;
  JsonReader(const nlohmann::json& object, std::string context, RefResolver refs = nullptr);

  // Logs the top-level keys no field visited.
  void Finish();
  int problems() const { return problems_; }
  // For records from outside (the save file): every problem goes to `into` instead of the log,
  // and a list entry that cannot be read is dropped rather than left at its default, with one note
  // per list for all its dropped entries.
  void CollectProblems(std::vector<std::string>& into) { collect_ = &into; }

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
  void OutOfRange(const char* name, int64_t v) override;

 private:
  struct Frame {
    const nlohmann::json* node;       // the object whose keys are fields, or the list element
    std::string path;
    std::set<std::string, std::less<>> used;
  };
  // The value for a field (null pointer when absent); marks the key as used.
  const nlohmann::json* Find(const char* name);
  std::string PathOf(const char* name) const;
  void Problem(const char* name, std::string_view what);
  void WrongType(const char* name, std::string_view expected, const nlohmann::json& got);
  // Reads the named float members of an object (a vector, colour or rectangle).
  void Components(const char* name, std::initializer_list<std::pair<const char*, float*>> parts,
                  std::string_view expected);
  void ReportUnused(const Frame& f);
  void Report(LogLevel level, std::string text);
  // The collecting form of List: bad entries found first, then the good ones read again in order.
  void CollectList(const nlohmann::json& j, ListSlot& l, const std::string& path);

  std::string context_;
  RefResolver refs_;
  std::vector<Frame> frames_;
  int problems_ = 0;
  std::vector<std::string>* collect_ = nullptr;
  bool* elementBad_ = nullptr;  // set when the list entry being read is itself of the wrong kind
  bool muted_ = false;
};

}  // namespace engine
