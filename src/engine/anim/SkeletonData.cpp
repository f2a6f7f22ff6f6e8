/*
 * Lists each stored record's fields for a visitor, then checks the loaded data and looks entries
 * up by name. Prepare works in order of dependency: bones, then the slots that hang on them, then
 * the clip keys that name either, and last key order and clip length. Lookups walk the vectors and
 * return the first match, so an index or pointer holds only while its vector is unchanged.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

void BoneData::Fields(FieldVisitor& v) {
  v("name", name);
  v("parent", parent);
  v("position", position);
  v("angle", angle);
  v("scale", scale);
}

void SlotData::Fields(FieldVisitor& v) {
  v("name", name);
  v("bone", bone);
  v("part", part);
  v("tint", tint);
}

void PartData::Fields(FieldVisitor& v) {
  v("slot", slot);
  v("name", name);
  v("sprite", sprite);
  v("offset", offset);
  v("angle", angle);
  v("scale", scale);
  v("size", size);
}

void SkinData::Fields(FieldVisitor& v) {
  v("name", name);
  v("parts", parts);
}

void VecKey::Fields(FieldVisitor& v) {
  v("time", time);
  v("value", value);
  v("curve", curve);
}
void AngleKey::Fields(FieldVisitor& v) {
  v("time", time);
  v("angle", angle);
  v("curve", curve);
}
void TintKey::Fields(FieldVisitor& v) {
  v("time", time);
  v("tint", tint);
  v("curve", curve);
}
void PartKey::Fields(FieldVisitor& v) {
  v("time", time);
  v("part", part);
}

void BoneKeys::Fields(FieldVisitor& v) {
  v("bone", bone);
  v("move", move);
  v("turn", turn);
  v("size", size);
}

void SlotKeys::Fields(FieldVisitor& v) {
  v("slot", slot);
  v("tint", tint);
  v("part", part);
}

void ClipData::Fields(FieldVisitor& v) {
  v("name", name);
  v("length", length);
  v("bones", bones);
  v("slots", slots);
}

void SkeletonData::Fields(FieldVisitor& v) {
  v("bones", bones);
  v("slots", slots);
  v("skins", skins);
  v("clips", clips);
}

namespace {
// Sorts in place and returns the last key's time, or 0 for an empty list, so the caller can take a
// maximum without testing for keys. The sort is stable: keys at the same time keep their file
// order.
template <class K> float SortKeys(std::vector<K>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
  return keys.empty() ? 0.0f : keys.back().time;
}
}  // namespace

void SkeletonData::Prepare(const std::string& what) {
  // kept holds only the bones accepted so far, so a dropped bone takes the later ones that name it
  // along: if 'arm' is dropped, 'hand' with parent 'arm' is no longer known and goes too. Of two
  // bones with one name the first stays.
  std::vector<BoneData> kept;
  for (auto& b : bones) {
    auto known = [&](const std::string& n) {
      return std::any_of(kept.begin(), kept.end(), [&](const BoneData& k) { return k.name == n; });
    };
    if (b.name.empty() || known(b.name)) {
      Log::Errorf("{}: bone '{}' is unnamed or named twice; dropped", what, b.name);
      continue;
    }
    if (!b.parent.empty() && !known(b.parent)) {
      Log::Errorf("{}: bone '{}' names parent '{}', which does not come before it; dropped", what, b.name, b.parent);
      continue;
    }
    kept.push_back(b);
  }
  bones = std::move(kept);

  // This must follow the assignment to bones, because BoneIndex searches that list. A slot on a
  // bone dropped above is dropped here.
  std::erase_if(slots, [&](const SlotData& s) {
    if (BoneIndex(s.bone) >= 0) return false;
    Log::Errorf("{}: slot '{}' names unknown bone '{}'; dropped", what, s.name, s.bone);
    return true;
  });

  for (auto& clip : clips) {
    std::erase_if(clip.bones, [&](const BoneKeys& k) {
      if (BoneIndex(k.bone) >= 0) return false;
      Log::Errorf("{}: clip '{}' animates unknown bone '{}'; dropped", what, clip.name, k.bone);
      return true;
    });
    // SlotIndex sees only the slots left by the pass above, so keys for a slot that went with its
    // bone go as well.
    std::erase_if(clip.slots, [&](const SlotKeys& k) {
      if (SlotIndex(k.slot) >= 0) return false;
      Log::Errorf("{}: clip '{}' animates unknown slot '{}'; dropped", what, clip.name, k.slot);
      return true;
    });
    float last = 0;
    for (auto& k : clip.bones)
      last = std::max({last, SortKeys(k.move), SortKeys(k.turn), SortKeys(k.size)});
    for (auto& k : clip.slots) last = std::max({last, SortKeys(k.tint), SortKeys(k.part)});
    // Written as a negated test so that NaN is replaced too. A positive length stands even when
    // keys run past it. With length 0, move keys ending at 0.5 and tint keys ending at 1.2 give
    // 1.2; a clip without keys stays at 0.
    if (!(clip.length > 0)) clip.length = last;
  }
}

int SkeletonData::BoneIndex(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return int(i);
  return -1;
}

int SkeletonData::SlotIndex(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return int(i);
  return -1;
}

const ClipData* SkeletonData::FindClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const SkinData* SkeletonData::FindSkin(const std::string& name) const {
  for (auto& s : skins)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace engine
