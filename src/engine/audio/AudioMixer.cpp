/*
 * Reads mixers from JSON, shares them through a cache and works out the gain of their groups. Load
 * takes a mixer from the map or reads its file under the lock, and FromJson checks the text while
 * it builds the groups, which the mixer then owns. Gains are computed when asked for, so a volume
 * change reaches child groups without an update step. The slots at the end let object files name a
 * mixer or one of its groups as text, and they load through the same cache.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

// Walks up to the root, multiplying as it goes. A group at -20 dB (0.1) under a parent at -20 dB
// (0.1) gives 0.01, the same as -40 dB. A silenced parent therefore silences the groups below it.
float AudioMixerGroup::Gain() const {
  float g = AudioMixer::DbToGain(volumeDb_);
  return parent_ ? g * parent_->Gain() : g;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  // Each group has its own allocation, so its address stays the same when the vector grows. Child
  // groups, exposed parameters and group references all keep plain pointers to it.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
  // The group is dereferenced without a check by SetFloat and GetFloat, so it must not be null and
  // must live as long as the mixer.
  exposed_.emplace_back(std::move(parameter), group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  for (auto& [n, g] : exposed_)
    if (n == parameter) {
      // NaN would spread through every gain computed from this group. Minus infinity passes the
      // test, as it is the value for silence.
      if (std::isnan(dB)) {
        Log::Warningf("Mixer '{}': parameter '{}' set to a value that is not a number; ignored", name_, parameter);
        return false;
      }
      g->SetVolumeDb(dB);
      return true;
    }
  Log::Warningf("Mixer '{}' has no exposed parameter '{}'", name_, parameter);
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
  for (auto& [n, g] : exposed_)
    if (n == parameter) {
      dB = g->volumeDb();
      return true;
    }
  return false;
}

float AudioMixer::DbToGain(float dB) {
  if (std::isinf(dB) && dB < 0) return 0;
  // Gains above 0 dB are not limited here: 20 dB gives 10. The audio source clamps the final
  // product.
  return std::pow(10.0f, dB / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const std::string& name, std::string_view text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](std::string_view why) {
    Log::Errorf("Mixer '{}' cannot be read: {}", name, why);
    return std::shared_ptr<AudioMixer>();
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto m = std::make_shared<AudioMixer>(name);
  if (!j.contains("groups") || !j["groups"].is_array() || j["groups"].empty()) return fail("no \"groups\" list");
  // Groups are added in file order, and a parent is looked up before its child is added. A group
  // can thus name neither itself nor a later one, which rules out cycles and guarantees that the
  // recursion in Gain ends. A failure drops the half-built mixer with its groups.
  for (auto& g : j["groups"]) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return fail("a group without a name");
    std::string gname = g["name"];
    if (m->FindGroup(gname)) return fail("group '" + gname + "' appears twice");
    AudioMixerGroup* parent = nullptr;
    if (g.contains("parent")) {
      if (!g["parent"].is_string() || !(parent = m->FindGroup(g["parent"].get<std::string>())))
        return fail("group '" + gname + "' names a parent that is not listed before it");
    }
    AudioMixerGroup* group = m->AddGroup(gname, parent);
    // Without a volume the group stays at 0 dB and passes sound unchanged.
    if (g.contains("volume")) {
      if (!g["volume"].is_number()) return fail("group '" + gname + "' has a volume that is not a number");
      group->SetVolumeDb(g["volume"].get<float>());
    }
  }
  if (j.contains("exposed")) {
    if (!j["exposed"].is_object()) return fail("\"exposed\" is not an object");
    // This has to follow the group loop, because the names are resolved to groups at once. Several
    // parameters may name the same group.
    for (auto& [param, gname] : j["exposed"].items()) {
      AudioMixerGroup* g = gname.is_string() ? m->FindGroup(gname.get<std::string>()) : nullptr;
      if (!g) return fail("parameter '" + param + "' names no group");
      m->ExposeVolume(param, g);
    }
  }
  return m;
}

namespace {
std::mutex gMutex;
std::map<std::string, std::shared_ptr<AudioMixer>> gMixers;
}  // namespace

std::shared_ptr<AudioMixer> MixerCache::Load(const std::string& path) {
  std::lock_guard lock(gMutex);
  // The file is read with the lock held, so threads asking for one mixer at the same time share a
  // single instance and a volume set on it reaches them all. A failed load is not stored, and the
  // next call tries the file again.
  if (auto it = gMixers.find(path); it != gMixers.end()) return it->second;
  std::string full = Paths::ResourcesRoot() + "/" + path + ".mixer.json";
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    Log::Errorf("Mixer '{}' not found ({})", path, full);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto m = AudioMixer::FromJson(path, text.str());
  if (m) gMixers[path] = m;
  return m;
}

size_t MixerCache::DropUnused() {
  std::lock_guard lock(gMutex);
  // A mixer counts as used while a group reference holds it too, since that reference shares
  // ownership of the whole mixer.
  return std::erase_if(gMixers, [](auto& e) { return e.second.use_count() == 1; });
}

void MixerCache::Clear() {
  std::lock_guard lock(gMutex);
  gMixers.clear();
}

namespace {

struct MixerSlot final : AssetSlot {
  std::shared_ptr<AudioMixer>& mixer;
  explicit MixerSlot(std::shared_ptr<AudioMixer>& m) : mixer(m) {}
  const char* Kind() const override { return "$mixer"; }
  // A mixer from the cache is named after the path it was loaded by, so the text written here
  // loads the same mixer again.
  std::string Path() const override { return mixer ? mixer->name() : std::string(); }
  bool SetPath(const std::string& path) override {
    if (path.empty()) {
      mixer.reset();
      return true;
    }
    auto m = MixerCache::Load(path);
    if (!m) return false;
    mixer = std::move(m);
    return true;
  }
};

// Sets two fields that belong together: the group pointer, and the mixer whose ownership keeps
// that group alive. Path reads the mixer whenever a group is set, so neither may be changed alone.
struct GroupSlot final : AssetSlot {
  std::shared_ptr<AudioMixer>& mixer;
  AudioMixerGroup*& group;
  GroupSlot(std::shared_ptr<AudioMixer>& m, AudioMixerGroup*& g) : mixer(m), group(g) {}
  const char* Kind() const override { return "$mixerGroup"; }
  std::string Path() const override { return group ? mixer->name() + ":" + group->name() : std::string(); }
  bool SetPath(const std::string& path) override {
    if (path.empty()) {
      mixer.reset();
      group = nullptr;
      return true;
    }
    // The last colon splits the text: "Audio/Main:Sound" gives the mixer "Audio/Main" and the
    // group "Sound". A mixer path may therefore contain a colon, but a group name may not.
    auto colon = path.rfind(':');
    if (colon == std::string::npos) {
      Log::Errorf("Mixer group '{}' must be written as \"mixer:group\"", path);
      return false;
    }
    auto m = MixerCache::Load(path.substr(0, colon));
    AudioMixerGroup* g = m ? m->FindGroup(path.substr(colon + 1)) : nullptr;
    if (!g) {
      if (m) Log::Errorf("Mixer '{}' has no group '{}'", m->name(), path.substr(colon + 1));
      return false;
    }
    // Reached only once both were found, so a failed SetPath leaves the previous mixer and group
    // in place.
    mixer = std::move(m);
    group = g;
    return true;
  }
};

}  // namespace

void AudioMixerRef::VisitField(FieldVisitor& v, const char* name) {
  MixerSlot slot(mixer_);
  v.Asset(name, slot);
}

void AudioMixerGroupRef::VisitField(FieldVisitor& v, const char* name) {
  GroupSlot slot(mixer_, group_);
  v.Asset(name, slot);
}

}  // namespace engine
