/*
 * Builds a JSON tree from the visited fields. current_ points at the container being filled:
 * simple values go straight into it through Put, while List and Record aim it at a local
 * container, visit their contents, point it back and only then put the finished container into the
 * parent. path_ moves along with it and serves log lines and the RefWriter.
 */
#include "engine/reflect/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

using ojson = nlohmann::ordered_json;

JsonWriter::JsonWriter(std::string context, RefWriter refs) : context_(std::move(context)), refs_(std::move(refs)) {}

double JsonWriter::ShortFloat(float f) {
  if (!std::isfinite(f)) return double(f);  // written as null; the reader reports it
  char buf[32];
  // to_chars gives the fewest digits that identify the float but no terminator, so one byte is
  // kept free for it. Widening 0.1f directly would print as 0.10000000149011612.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
  *res.ptr = 0;
  double d = std::strtod(buf, nullptr);
  // Rounding the decimal to a double and then to a float can in principle land on a neighbour.
  return float(d) == f ? d : double(f);
}

std::string JsonWriter::PathOf(const char* name) const {
  // Earlier elements are already in the array, so its size is the index of the one being written:
  // after two, the path ends in [2].
  if (!name) return path_ + "[" + std::to_string(current_->size()) + "]";
  return path_.empty() ? std::string(name) : path_ + "." + name;
}

void JsonWriter::Put(const char* name, ojson j) {
  if (name) (*current_)[name] = std::move(j);
  else current_->push_back(std::move(j));
}

void JsonWriter::Value(const char* name, bool& v) { Put(name, v); }
void JsonWriter::Value(const char* name, int64_t& v) { Put(name, v); }
void JsonWriter::Value(const char* name, double& v) { Put(name, v); }
void JsonWriter::Value(const char* name, float& v) { Put(name, ShortFloat(v)); }
void JsonWriter::Value(const char* name, std::string& v) { Put(name, v); }

void JsonWriter::Value(const char* name, Vec2& v) {
  // The member keys here and in the overloads below must match those JsonReader passes to
  // Components, or values would not read back.
  Put(name, ojson{{"x", ShortFloat(v.x)}, {"y", ShortFloat(v.y)}});
}

void JsonWriter::Value(const char* name, Vec3& v) {
  Put(name, ojson{{"x", ShortFloat(v.x)}, {"y", ShortFloat(v.y)}, {"z", ShortFloat(v.z)}});
}

void JsonWriter::Value(const char* name, Quat& v) {
  Put(name, ojson{{"x", ShortFloat(v.x)}, {"y", ShortFloat(v.y)}, {"z", ShortFloat(v.z)}, {"w", ShortFloat(v.w)}});
}

void JsonWriter::Value(const char* name, Color& v) {
  Put(name, ojson{{"r", ShortFloat(v.r)}, {"g", ShortFloat(v.g)}, {"b", ShortFloat(v.b)}, {"a", ShortFloat(v.a)}});
}

void JsonWriter::Value(const char* name, Rect& v) {
  Put(name, ojson{{"x", ShortFloat(v.x)}, {"y", ShortFloat(v.y)}, {"width", ShortFloat(v.width)},
                  {"height", ShortFloat(v.height)}});
}

void JsonWriter::Reference(const char* name, RefSlot& r) {
  if (!refs_) {
    // An empty reference loses nothing by becoming null, so only a set one is warned about.
    if (r.TargetObject()) Log::Warningf("{}: field '{}': references cannot be written here; written as null", context_, PathOf(name));
    Put(name, nullptr);
    return;
  }
  Put(name, refs_(r, PathOf(name)));
}

void JsonWriter::List(const char* name, ListSlot& l) {
  // Taken while current_ is still the parent, whose size gives the index when this list is itself
  // an element.
  std::string path = PathOf(name);
  ojson arr = ojson::array();
  ojson* saved = current_;
  std::string savedPath = std::move(path_);
  current_ = &arr;
  path_ = std::move(path);
  for (size_t i = 0; i < l.Size(); ++i) l.VisitElement(*this, i);
  current_ = saved;
  path_ = std::move(savedPath);
  Put(name, std::move(arr));
}

void JsonWriter::Record(const char* name, RecordSlot& r) {
  std::string path = PathOf(name);
  ojson obj = ojson::object();
  ojson* saved = current_;
  std::string savedPath = std::move(path_);
  current_ = &obj;
  path_ = std::move(path);
  r.VisitFields(*this);
  current_ = saved;
  path_ = std::move(savedPath);
  Put(name, std::move(obj));
}

// The single key is the slot's kind, the shape JsonReader::Asset accepts.
void JsonWriter::Asset(const char* name, AssetSlot& a) {
  std::string p = a.Path();
  if (p.empty()) Put(name, nullptr);
  else Put(name, ojson{{a.Kind(), p}});
}

}  // namespace engine
