/*
 * Converts object trees to a JSON document and builds them again from one. Write first numbers the
 * whole set of objects, so that references and parents can be written as ids whatever their order.
 * Build checks the document's shape and lets a Builder work in passes over one list of entries:
 * read them, make the objects, add the components, then fill in the fields. The order matters,
 * because a field may refer to an object or component that is listed later. Most faults in single
 * entries are logged and skipped rather than ending the build.
 */
#include "engine/reflect/ObjectTree.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/Registry.h"

namespace engine {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Writing ----------------------------------------------------------------------------------------

namespace {
// Listing a parent before its children lets Builder make a single written tree in one straight
// pass.
void CollectPreOrder(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform()->children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

ojson ObjectTree::Write(const std::vector<Object*>& roots, const std::string& context, const OutsideIds& outside) {
  std::vector<Object*> order;
  for (Object* r : roots)
    if (r && !r->destroyed()) CollectPreOrder(r, order);
  std::unordered_map<const Object*, int64_t> ids;
  // Numbering starts at 1 because the reader takes 0 as no id.
  for (size_t i = 0; i < order.size(); ++i) ids.emplace(order[i], int64_t(i + 1));

  std::string where;  // the object and component being written, for the reference writer's lines
  auto refs = [&](const RefSlot& r, const std::string& path) -> ojson {
    Object* target = r.TargetObject();
    if (!target) return nullptr;
    std::optional<int64_t> id;
    if (auto it = ids.find(target); it != ids.end()) id = it->second;
    else if (outside) id = outside(target);
    if (!id) {
      Log::Warningf("{}: field '{}': '{}' is outside the written objects; written as null", where, path,
                    target->name());
      return nullptr;
    }
    ojson j = {{"$ref", *id}};
    Component* c = r.TargetComponent();
    if (c && !dynamic_cast<Transform*>(c)) {
      std::string type = c->TypeName();
      j["component"] = type;
      int index = 0;  // among the target's components of that type, when there are several
      for (auto& other : target->components()) {
        if (other.get() == c) break;
        // Destroyed components are not written, so they must not count: the index has to fit the
        // rebuilt object. If the target holds A, B, B, the second B gets index 1 and the first
        // gets none.
        if (!other->destroyed() && other->TypeName() == type) ++index;
      }
      if (index > 0) j["index"] = index;
    }
    return j;
  };

  ojson objects = ojson::array();
  for (Object* o : order) {
    int64_t id = ids[o];
    std::string objectContext = fmt::format("{}: object '{}' (id {})", context, o->name(), id);
    ojson e = ojson::object();
    e["id"] = id;
    e["name"] = o->name();
    e["active"] = o->activeSelf();
    // A parent that is not being written is left out, which makes this object top level in the
    // document; Build then puts it under the parent it is given.
    if (Transform* p = o->transform()->parent(); p && ids.count(p->gameObject())) e["parent"] = ids[p->gameObject()];
    if (o->rectTransform()) e["rect"] = true;
    if (o->layer != 0) e["layer"] = o->layer;
    if (!o->tag.empty()) e["tag"] = o->tag;

    where = objectContext + ": transform";
    JsonWriter tw(where, refs);
    o->transform()->Fields(tw);
    e["transform"] = std::move(tw.result());

    ojson comps = ojson::array();
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      // The transform has its own key in the entry, so it must not appear in this list as well.
      if (c == o->transform() || c->destroyed()) continue;
      std::string type = c->TypeName();
      where = fmt::format("{}: component '{}'", objectContext, type);
      JsonWriter cw(where, refs);
      c->Fields(cw);
      comps.push_back(ojson{{"type", type}, {"enabled", c->enabled()}, {"fields", std::move(cw.result())}});
    }
    e["components"] = std::move(comps);
    objects.push_back(std::move(e));
  }
  return ojson{{"objects", std::move(objects)}};
}

// Building ---------------------------------------------------------------------------------------

namespace {

// A component whose fields wait until the other objects and components exist. Both pointers are
// borrowed: the component belongs to its object, and the fields lie in the document.
struct PendingFields {
  Component* component;
  const json* fields;  // null: none given
  std::string context;
};

// One usable item of the 'objects' list. doc points into the caller's document, which must stay
// alive and unchanged during the run. object is null until Make, and creating marks an entry on
// the chain that Create is climbing, which is how a loop is noticed.
struct Entry {
  const json* doc = nullptr;
  std::string name;
  std::string context;
  int64_t id = 0;      // 0: none (cannot be referenced)
  int64_t parent = 0;  // 0: top level
  Object* object = nullptr;
  bool creating = false;
  std::vector<PendingFields> components;
};

// A JSON member of the wanted kind, or null (logged when present with another kind).
const json* Member(const json& obj, const char* key, json::value_t kind, const char* expected, const std::string& context) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  // The parser stores 3 as an unsigned integer and -3 as a signed one, so the exact test alone
  // would refuse an id of 3. A value of 2.0 is a float and does not fit.
  bool fits = it->type() == kind || (kind == json::value_t::number_integer && it->is_number_integer());
  if (!fits) {
    Log::Errorf("{}: '{}' should be {}, found {}; skipped", context, key, expected, it->type_name());
    return nullptr;
  }
  return &*it;
}

void WarnUnknownKeys(const json& obj, std::initializer_list<const char*> known, const std::string& context) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Log::Warningf("{}: unknown key '{}' skipped", context, it.key());
  }
}

class Builder {
 public:
  Builder(World& w, const std::string& source, Transform* parent, const ObjectTree::OutsideObjects& outside)
      : world_(w), source_(source), parent_(parent), outside_(outside) {}

  ObjectFileResult Run(const json& objects) {
    ReadEntries(objects);
    for (size_t i = 0; i < entries_.size(); ++i) Create(i);
    if (reordered_) RestoreSiblingOrder();
    for (Entry& e : entries_) AddComponents(e);
    auto resolve = [this](int64_t id) -> Object* {
      if (auto it = byId_.find(id); it != byId_.end()) return entries_[it->second].object;
      return outside_ ? outside_(id) : nullptr;
    };
    for (Entry& e : entries_) ReadFields(e, resolve);
    ObjectFileResult result;
    result.ok = true;
    // Compares actual parents, so entries that Create moved to the top count as roots too.
    for (Entry& e : entries_)
      if (e.object->transform()->parent() == parent_) result.roots.push_back(e.object);
    return result;
  }

 private:
  void ReadEntries(const json& objects) {
    for (size_t i = 0; i < objects.size(); ++i) {
      const json& o = objects[i];
      if (!o.is_object()) {
        Log::Errorf("{}: object #{} should be a JSON object, found {}; skipped", source_, i, o.type_name());
        continue;
      }
      Entry e;
      e.doc = &o;
      std::string fallback = fmt::format("{}: object #{}", source_, i);
      if (auto n = Member(o, "name", json::value_t::string, "a string", fallback)) e.name = n->get<std::string>();
      if (auto id = Member(o, "id", json::value_t::number_integer, "a positive integer", fallback)) e.id = id->get<int64_t>();
      e.context = e.id > 0 ? fmt::format("{}: object '{}' (id {})", source_, e.name, e.id)
                           : fmt::format("{}: object '{}' (#{})", source_, e.name, i);
      if (e.id <= 0) {
        Log::Errorf("{}: no valid id; built, but nothing can refer to it", e.context);
        e.id = 0;
      } else if (byId_.count(e.id)) {
        Log::Errorf("{}: id {} is used twice; built, but references go to the first", e.context, e.id);
        // Clearing the id keeps this entry out of byId_, so children and references still find the
        // first holder.
        e.id = 0;
      }
      if (auto p = Member(o, "parent", json::value_t::number_integer, "an object id", e.context)) e.parent = p->get<int64_t>();
      WarnUnknownKeys(o, {"id", "name", "active", "parent", "rect", "layer", "tag", "transform", "components"}, e.context);
      // The size before the push is the index this entry is about to get. It can differ from i: if
      // a stray number comes first and an object with id 4 second, i is 1 but the id maps to 0.
      if (e.id) byId_[e.id] = entries_.size();
      entries_.push_back(std::move(e));
    }
  }

  // Parents are made before their children, whatever the file order. Walks up the chain of
  // parents not yet made (no recursion: the file decides how long it is), then makes it top down.
  void Create(size_t i) {
    // Say entries 0, 1, 2 have ids 1, 2, 3, with 1 under 2 and 2 under 3. Create(0) collects 0, 1,
    // 2 and makes them as 2, 1, 0; the later calls find their objects made and do nothing.
    std::vector<size_t> chain;
    for (size_t at = i; !entries_[at].object;) {
      Entry& e = entries_[at];
      chain.push_back(at);
      e.creating = true;
      if (e.parent == 0) break;
      auto it = byId_.find(e.parent);
      if (it == byId_.end()) {
        Log::Errorf("{}: parent {} does not exist; placed at the top", e.context, e.parent);
        e.parent = 0;
        break;
      }
      // If ids 1 and 2 name each other, the climb from 1 reaches 2 and finds 1 still marked, so 2
      // goes to the top and 1 becomes its child. An entry that names itself is caught the same
      // way.
      if (entries_[it->second].creating) {
        Log::Errorf("{}: parent {} would make a loop; placed at the top", e.context, e.parent);
        e.parent = 0;
        break;
      }
      at = it->second;
    }
    // A longer chain means that an entry listed later was made ahead of its turn.
    if (chain.size() > 1) reordered_ = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) Make(entries_[*it]);
  }

  void Make(Entry& e) {
    // The lookup cannot fail: Create has set unknown parents to 0, and working top down has
    // already made the parent's object.
    Transform* parent = e.parent ? entries_[byId_.at(e.parent)].object->transform() : parent_;
    const json& d = *e.doc;
    bool rect = false;
    if (auto r = Member(d, "rect", json::value_t::boolean, "true or false", e.context)) rect = r->get<bool>();
    e.object = world_.CreateObject(e.name, parent, rect);
    if (auto a = Member(d, "active", json::value_t::boolean, "true or false", e.context); a && !a->get<bool>())
      e.object->SetActive(false);
    if (auto l = Member(d, "layer", json::value_t::number_integer, "an integer", e.context))
      e.object->layer = int(l->get<int64_t>());
    if (auto t = Member(d, "tag", json::value_t::string, "a string", e.context)) e.object->tag = t->get<std::string>();
    e.creating = false;
  }

  // Moving each object to the end in file order leaves siblings in that order, after children that
  // parent_ had before. If A (a child of P), Q and P are listed, making A brings P in ahead of Q;
  // this pass puts Q first again.
  void RestoreSiblingOrder() {
    for (Entry& e : entries_) e.object->transform()->SetAsLastSibling();
  }

  void AddComponents(Entry& e) {
    const json* comps = Member(*e.doc, "components", json::value_t::array, "a list", e.context);
    if (!comps) return;
    for (size_t i = 0; i < comps->size(); ++i) {
      const json& c = (*comps)[i];
      if (!c.is_object()) {
        Log::Errorf("{}: component #{} should be a JSON object, found {}; skipped", e.context, i, c.type_name());
        continue;
      }
      const json* type = Member(c, "type", json::value_t::string, "a type name", e.context);
      if (!type) {
        Log::Errorf("{}: component #{} has no type; skipped", e.context, i);
        continue;
      }
      std::string typeName = type->get<std::string>();
      auto made = Registry::Create(typeName);
      if (!made) {
        Log::Errorf("{}: unknown component type '{}'; built without it", e.context, typeName);
        continue;
      }
      std::string context = fmt::format("{}: component '{}'", e.context, typeName);
      WarnUnknownKeys(c, {"type", "enabled", "fields"}, context);
      Component* comp = e.object->AddComponent(std::move(made));
      if (auto en = Member(c, "enabled", json::value_t::boolean, "true or false", context); en && !en->get<bool>())
        comp->SetEnabled(false);
      e.components.push_back({comp, Member(c, "fields", json::value_t::object, "an object", context), context});
    }
  }

  void ReadFields(Entry& e, const JsonReader::RefResolver& resolve) {
    if (auto t = Member(*e.doc, "transform", json::value_t::object, "an object", e.context)) {
      JsonReader r(*t, e.context + ": transform", resolve);
      // The same Fields method that feeds the writer takes its values from the reader here, so one
      // list of fields serves both directions.
      e.object->transform()->Fields(r);
      r.Finish();
    }
    for (PendingFields& p : e.components) {
      // Without 'fields' the component keeps the values it was created with.
      if (!p.fields) continue;
      JsonReader r(*p.fields, p.context, resolve);
      p.component->Fields(r);
      r.Finish();
    }
  }

  World& world_;
  // Refers to an argument of Build, as outside_ does, so a Builder must not outlive that call.
  const std::string& source_;
  Transform* parent_;
  const ObjectTree::OutsideObjects& outside_;
  std::vector<Entry> entries_;
  // Holds indexes rather than pointers, since entries_ may reallocate while ids are still being
  // added.
  std::unordered_map<int64_t, size_t> byId_;
  bool reordered_ = false;
};

}  // namespace

ObjectFileResult ObjectTree::Build(World& w, const json& doc, const std::string& source, Transform* parent,
                                   const OutsideObjects& outside) {
  auto objects = doc.is_object() ? doc.find("objects") : doc.end();
  // Checked before BeginBuild, so a refused document never opens a build that would need closing.
  if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
    Log::Errorf("{}: expected {{\"objects\": [...]}}; nothing built", source);
    return {};
  }
  // A document that did not come through LoadFile may still hold 'parts'; it gets the warning here
  // and is not followed.
  WarnUnknownKeys(doc, {"objects"}, source);
  w.BeginBuild();
  Builder b(w, source, parent, outside);
  ObjectFileResult result = b.Run(*objects);
  w.EndBuild(result.roots);
  return result;
}

}  // namespace engine
