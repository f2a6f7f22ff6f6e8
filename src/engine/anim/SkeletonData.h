#pragma once
// The stored description of a skeleton: bones in parent-first order with their setup pose, slots
// that show one part each (drawn in list order), skins that name the parts a slot can show, and
// clips of keyframes. Clip keys are offsets from the setup pose: a move adds to the bone's
// position, a turn adds to its angle (degrees, counter-clockwise) and a size multiplies its scale.
//
// Read as a settings asset (a JSON object of these fields); Prepare() checks it once and logs what
// it had to drop, so a bad file still gives a drawable skeleton.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class FieldVisitor;

// How a key's value goes on to the next key.
enum class KeyCurve { Linear = 0, Hold = 1, Smooth = 2 };

struct BoneData {
  std::string name;
  std::string parent;  // empty for a root
  Vec2 position;
  float angle = 0;
  Vec2 scale{1, 1};
  void Fields(FieldVisitor& v);
};

struct SlotData {
  std::string name;
  std::string bone;
  std::string part;  // shown in the setup pose; empty shows nothing
  Color tint = Color::White();
  void Fields(FieldVisitor& v);
};

// A picture a slot can show, placed in its bone's space. Its size is the sprite's in pixels
// (one skeleton unit per pixel) unless given.
struct PartData {
  std::string slot;
  std::string name;
  SpriteRef sprite;
  Vec2 offset;
  float angle = 0;
  Vec2 scale{1, 1};
  Vec2 size;  // zero: the sprite's pixel size
  void Fields(FieldVisitor& v);
};

struct SkinData {
  std::string name;
  std::vector<PartData> parts;
  void Fields(FieldVisitor& v);
};

struct VecKey {
  float time = 0;
  Vec2 value;
  KeyCurve curve = KeyCurve::Linear;
  void Fields(FieldVisitor& v);
};
struct AngleKey {
  float time = 0;
  float angle = 0;
  KeyCurve curve = KeyCurve::Linear;
  void Fields(FieldVisitor& v);
};
struct TintKey {
  float time = 0;
  Color tint = Color::White();
  KeyCurve curve = KeyCurve::Linear;
  void Fields(FieldVisitor& v);
};
struct PartKey {
  float time = 0;
  std::string part;  // empty hides the slot
  void Fields(FieldVisitor& v);
};

struct BoneKeys {
  std::string bone;
  std::vector<VecKey> move;
  std::vector<AngleKey> turn;
  std::vector<VecKey> size;
  void Fields(FieldVisitor& v);
};

struct SlotKeys {
  std::string slot;
  std::vector<TintKey> tint;
  std::vector<PartKey> part;
  void Fields(FieldVisitor& v);
};

struct ClipData {
  std::string name;
  float length = 0;  // seconds; 0 takes the last key's time
  std::vector<BoneKeys> bones;
  std::vector<SlotKeys> slots;
  void Fields(FieldVisitor& v);
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;  // "default" is searched after the skin in use
  std::vector<ClipData> clips;
  void Fields(FieldVisitor& v);

  // Drops bones whose parent does not come before them, slots and keys naming unknown bones or
  // slots, sorts keys by time and fills in clip lengths; each fix is logged under `what`.
  void Prepare(const std::string& what);
  int BoneIndex(const std::string& name) const;
  int SlotIndex(const std::string& name) const;
  const ClipData* FindClip(const std::string& name) const;
  const SkinData* FindSkin(const std::string& name) const;
};

}  // namespace engine
