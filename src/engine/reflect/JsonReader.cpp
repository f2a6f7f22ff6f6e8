/*
 * Fills a record's fields from a parsed JSON object, led by the fields visited rather than by the
 * keys present. A stack of frames tracks the position: Find looks a name up in the top frame and
 * marks its key used, while Record and List push a frame for a nested value and pop it after the
 * visit. Faults in a value pass through Problem to Report, which logs, collects or drops them.
 * CollectProblems has to be called before the visits and Finish after them.
 */
#include "engine/reflect/JsonReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

JsonReader::JsonReader(const json& object, std::string context, RefResolver refs)
    : context_(std::move(context)), refs_(std::move(refs)) {
  // The frame holds a pointer to the caller's JSON, not a copy, so that object must outlive the
  // reader.
  frames_.push_back({&object, "", {}});
}

// The root frame is never popped, so its used set covers the whole visit; called earlier, this
// would report keys whose fields were still to come.
void JsonReader::Finish() { ReportUnused(frames_.front()); }

void JsonReader::ReportUnused(const Frame& f) {
  if (!f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    if (f.used.count(it.key())) continue;
    std::string path = f.path.empty() ? it.key() : f.path + "." + it.key();
    Report(LogLevel::Warning, fmt::format("unknown field '{}' skipped", path));
  }
}

// Warnings count as problems too. Muted reports are neither counted nor kept, which lets
// CollectList read entries twice without doubling its notes.
void JsonReader::Report(LogLevel level, std::string text) {
  if (muted_) return;
  ++problems_;
  if (collect_) collect_->push_back(std::move(text));
  else if (level == LogLevel::Warning) Log::Warningf("{}: {}", context_, text);
  else Log::Errorf("{}: {}", context_, text);
}

std::string JsonReader::PathOf(const char* name) const {
  const std::string& base = frames_.back().path;
  if (!name) return base;
  return base.empty() ? std::string(name) : base + "." + name;
}

// A key counts as used even when its value is then refused, so a wrong type is not reported again
// as unknown. Without a name the frame's node is itself the value, which is how list elements are
// read.
const json* JsonReader::Find(const char* name) {
  Frame& f = frames_.back();
  if (!name) return f.node;
  if (!f.node->is_object()) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  f.used.insert(it.key());
  return &*it;
}

void JsonReader::Problem(const char* name, std::string_view what) {
  // Only a nameless value marks the whole entry as bad; a fault in a named field of a record
  // leaves the entry in. The flag is set before Report so that inner lists still drop their bad
  // entries while muted.
  if (!name && elementBad_) *elementBad_ = true;
  Report(LogLevel::Error, fmt::format("field '{}': {}", PathOf(name), what));
}

void JsonReader::WrongType(const char* name, std::string_view expected, const json& got) {
  Problem(name, fmt::format("expected {}, found {}; skipped", expected, got.type_name()));
}

void JsonReader::Value(const char* name, bool& v) {
  const json* j = Find(name);
  if (!j) return;
  if (j->is_boolean()) v = j->get<bool>();
  else WrongType(name, "true or false", *j);
}

// The base class calls this after Value has read a whole number the field's type cannot hold, such
// as 300 for a uint8_t.
void JsonReader::OutOfRange(const char* name, int64_t v) {
  Problem(name, fmt::format("{} does not fit the field; skipped", v));
}

void JsonReader::Value(const char* name, int64_t& v) {
  const json* j = Find(name);
  if (!j) return;
  // is_number_integer is also true for unsigned values, so this test comes first; otherwise a
  // value above the int64_t maximum would wrap to a negative one.
  if (j->is_number_unsigned()) {
    auto u = j->get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return Problem(name, "number out of range; skipped");
    v = int64_t(u);
  } else if (j->is_number_integer()) {
    v = j->get<int64_t>();
  } else if (j->is_number_float()) {
    // A designer's 3.0 is fine; 3.5 is not an integer.
    double d = j->get<double>();
    // 1e3 reads as 1000. The bound lies just below 2^53, up to which a double holds each whole
    // number exactly; it also refuses infinity, which floor leaves equal to itself.
    if (d != std::floor(d) || std::fabs(d) > 9.0e15) return WrongType(name, "an integer", *j);
    v = int64_t(d);
  } else {
    WrongType(name, "an integer", *j);
  }
}

void JsonReader::Value(const char* name, double& v) {
  const json* j = Find(name);
  if (!j) return;
  if (j->is_number()) v = j->get<double>();
  else WrongType(name, "a number", *j);
}

namespace {
// Converting a double beyond the float range is undefined, so such values are refused.
bool FitsFloat(double d) { return std::fabs(d) <= double(std::numeric_limits<float>::max()); }
}  // namespace

void JsonReader::Value(const char* name, float& v) {
  const json* j = Find(name);
  if (!j) return;
  if (!j->is_number()) return WrongType(name, "a number", *j);
  double d = j->get<double>();
  if (!FitsFloat(d)) return Problem(name, "number out of range; skipped");
  v = float(d);
}

void JsonReader::Value(const char* name, std::string& v) {
  const json* j = Find(name);
  if (!j) return;
  if (j->is_string()) v = j->get<std::string>();
  else WrongType(name, "a string", *j);
}

// Members are read one by one: {"x": 1} over (5, 6) gives (1, 6), and a bad member does not stop
// the others.
void JsonReader::Components(const char* name, std::initializer_list<std::pair<const char*, float*>> parts,
                            std::string_view expected) {
  const json* j = Find(name);
  if (!j) return;
  if (!j->is_object()) return WrongType(name, expected, *j);
  for (auto& [key, out] : parts) {
    auto it = j->find(key);
    if (it == j->end()) continue;
    if (it->is_number() && FitsFloat(it->get<double>())) *out = float(it->get<double>());
    else if (it->is_number()) Problem(name, fmt::format("member '{}' is out of range; skipped", key));
    else Problem(name, fmt::format("member '{}' should be a number, found {}; skipped", key, it->type_name()));
  }
  for (auto it = j->begin(); it != j->end(); ++it) {
    bool known = false;
    for (auto& p : parts) known = known || it.key() == p.first;
    if (!known) Report(LogLevel::Warning, fmt::format("unknown field '{}.{}' skipped", PathOf(name), it.key()));
  }
}

void JsonReader::Value(const char* name, Vec2& v) { Components(name, {{"x", &v.x}, {"y", &v.y}}, "{\"x\", \"y\"}"); }

void JsonReader::Value(const char* name, Vec3& v) {
  Components(name, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, "{\"x\", \"y\", \"z\"}");
}

void JsonReader::Value(const char* name, Quat& v) {
  Components(name, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}}, "{\"x\", \"y\", \"z\", \"w\"}");
}

void JsonReader::Value(const char* name, Color& v) {
  Components(name, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}}, "{\"r\", \"g\", \"b\", \"a\"}");
}

void JsonReader::Value(const char* name, Rect& v) {
  Components(name, {{"x", &v.x}, {"y", &v.y}, {"width", &v.width}, {"height", &v.height}},
             "{\"x\", \"y\", \"width\", \"height\"}");
}

// A malformed reference leaves the field as it was, whereas a well-formed one that cannot be
// resolved clears it.
void JsonReader::Reference(const char* name, RefSlot& r) {
  const json* j = Find(name);
  if (!j) return;
  if (j->is_null()) return r.Clear();
  auto id = j->is_object() ? j->find("$ref") : j->end();
  if (!j->is_object() || id == j->end() || !id->is_number_integer())
    return WrongType(name, "{\"$ref\": id} or null", *j);
  std::string component;
  if (auto c = j->find("component"); c != j->end()) {
    if (!c->is_string()) return WrongType(name, "a component type name in \"component\"", *c);
    component = c->get<std::string>();
  }
  int64_t index = 0;
  if (auto k = j->find("index"); k != j->end()) {
    if (!k->is_number_integer() || k->get<int64_t>() < 0 || component.empty())
      return WrongType(name, "a component's index (with its type in \"component\")", *k);
    index = k->get<int64_t>();
  }
  for (auto it = j->begin(); it != j->end(); ++it)
    if (it.key() != "$ref" && it.key() != "component" && it.key() != "index")
      Report(LogLevel::Warning, fmt::format("unknown field '{}.{}' skipped", PathOf(name), it.key()));
  if (!refs_) {
    r.Clear();
    return Problem(name, "references are not supported here; left empty");
  }
  int64_t target = id->get<int64_t>();
  Object* o = refs_(target);
  if (!o) {
    r.Clear();
    return Problem(name, fmt::format("reference to missing object {}; left empty", target));
  }
  if (index > 0) {
    Component* match = nullptr;
    int64_t seen = 0;
    // Counts live components of the named type from 0, since seen++ runs only on a name match:
    // index 1 in A, B, A takes the second A. Index 0 goes through Assign below.
    for (auto& c : o->components())
      if (!c->destroyed() && c->TypeName() == component && seen++ == index) { match = c.get(); break; }
    if (!match || !r.AssignComponent(match)) {
      r.Clear();
      Problem(name, fmt::format("object {} ('{}') has no component '{}' #{}; left empty", target, o->name(), component, index));
    }
    return;
  }
  if (!r.Assign(o, component)) {
    r.Clear();
    Problem(name, fmt::format("object {} ('{}') has no component {}; left empty", target, o->name(),
                              component.empty() ? "of the referenced type" : "'" + component + "'"));
  }
}

void JsonReader::List(const char* name, ListSlot& l) {
  const json* j = Find(name);
  if (!j) return;
  if (!j->is_array()) return WrongType(name, "a list", *j);
  std::string path = PathOf(name);
  if (collect_) return CollectList(*j, l, path);
  l.Resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    frames_.push_back({&(*j)[i], path + "[" + std::to_string(i) + "]", {}});
    l.VisitElement(*this, i);
    frames_.pop_back();
  }
}

// Reads every entry once to tell good from bad and, only if some were bad, refills the list from
// the good ones. [1, "x", 3] for integers gives good = {0, 2} and the list 1, 3, with one note for
// "1 of 3".
void JsonReader::CollectList(const json& j, ListSlot& l, const std::string& path) {
  auto visit = [&](size_t slot, size_t entry) {
    frames_.push_back({&j[entry], path + "[" + std::to_string(entry) + "]", {}});
    l.VisitElement(*this, slot);
    frames_.pop_back();
  };
  std::vector<size_t> good;
  good.reserve(j.size());
  size_t dropped = 0;
  std::string first;
  // An entry may hold lists of its own, which come through here again, so the outer targets are
  // kept and restored after each entry.
  std::vector<std::string>* const outer = collect_;
  bool* const outerBad = elementBad_;
  std::vector<std::string> notes;  // of the entry being read
  l.Resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    bool bad = false;
    notes.clear();
    collect_ = &notes;
    elementBad_ = &bad;
    visit(i, i);
    collect_ = outer;
    elementBad_ = outerBad;
    if (!bad) {
      good.push_back(i);
      for (auto& n : notes) collect_->push_back(std::move(n));  // a good entry's own fields
    } else if (dropped++ == 0) {
      first = notes.empty() ? std::string() : notes.front();
    }
  }
  if (!dropped) return;
  // Fresh entries, so nothing read into a slot for a dropped entry stays behind.
  l.Resize(0);
  l.Resize(good.size());
  // Restoring the former value keeps an inner list from unmuting the second pass of an outer one.
  const bool wasMuted = std::exchange(muted_, true);
  for (size_t k = 0; k < good.size(); ++k) visit(k, good[k]);
  muted_ = wasMuted;
  // Report rather than Problem, because a list that is itself an entry of another list must not be
  // dropped for its own bad entries.
  Report(LogLevel::Error, fmt::format("field '{}': {} of {} entries dropped, not readable (the first: {})", path,
                                      dropped, j.size(), first));
}

void JsonReader::Record(const char* name, RecordSlot& r) {
  const json* j = Find(name);
  if (!j) return;
  if (!j->is_object()) return WrongType(name, "an object", *j);
  frames_.push_back({j, PathOf(name), {}});
  r.VisitFields(*this);
  // A record in a list has two frames, the element's and this one. Only this one gathers used
  // keys, so only this one is checked.
  ReportUnused(frames_.back());
  frames_.pop_back();
}

void JsonReader::Asset(const char* name, AssetSlot& a) {
  const json* j = Find(name);
  if (!j) return;
  if (j->is_null()) {
    a.SetPath("");
    return;
  }
  std::string kind = a.Kind();
  // Exactly one key is accepted, the slot's own kind: a "$clip" slot refuses {"$sprite": path}.
  auto p = j->is_object() && j->size() == 1 ? j->find(kind) : j->end();
  if (p == j->end() || !p->is_string())
    return WrongType(name, fmt::format("{{\"{}\": path}} or null", kind), *j);
  std::string path = p->get<std::string>();
  if (!a.SetPath(path)) Problem(name, fmt::format("unknown asset '{}'", path));
}

}  // namespace engine
