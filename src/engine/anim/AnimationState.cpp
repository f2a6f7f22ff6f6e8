/*
 * Plays skeleton clips on numbered tracks, with at most one entry per track. SetAnimation starts a
 * clip, Update advances the entries' times, and Apply samples the keys at those times and writes
 * the results into a skeleton. Tracks are applied in rising order, so where two of them key the
 * same property the higher one wins. Properties without keys keep what the skeleton already had.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// The stored time is left as it is and only fitted to the clip here: with length 2 and time 5, a
// looping entry gives 1 and any other gives 2.
float TrackEntry::ClipTime() const {
  float length = clip->length;
  if (length <= 0) return 0;
  if (loop) return std::fmod(time, length);
  return std::min(time, length);
}

namespace {
float Progress(KeyCurve curve, float t) {
  switch (curve) {
    case KeyCurve::Hold: return 0;
    // Eases in and out: a t of 0.25 gives 0.15625, while 0, 0.5 and 1 stay as they are.
    case KeyCurve::Smooth: return t * t * (3 - 2 * t);
    default: return t;
  }
}

Vec2 Blend(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
float Blend(float a, float b, float t) { return Lerp(a, b, t); }
Color Blend(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// The keys' value at time t: the first before it, the last after it, between them by the curve of
// the earlier key.
template <class K, class V, class Get> V Sample(const std::vector<K>& keys, float t, Get get) {
  // The keys must not be empty, which Apply checks before each call, and must be in rising time
  // order.
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].time) {
      const K& a = keys[i - 1];
      const K& b = keys[i];
      float span = b.time - a.time;
      // With keys at 1 and 3, a t of 1.5 gives 0.25.
      float f = span > 0 ? (t - a.time) / span : 1;
      return Blend(get(a), get(b), Progress(a.curve, f));
    }
  }
  return get(keys.back());
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0) return nullptr;
  const ClipData* clip = data_->FindClip(name);
  if (!clip) {
    Log::Errorf("AnimationState: no clip '{}'", name);
    return nullptr;
  }
  if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
  auto& entry = tracks_[size_t(track)];
  // Destroys the track's previous entry, so pointers to it from earlier calls become invalid.
  entry = std::make_unique<TrackEntry>();
  entry->track = track;
  entry->clip = clip;
  entry->loop = loop;
  TrackEntry* started = entry.get();
  // A listener may set another clip on this track; it then replaces this one.
  auto listeners = onStart;
  for (auto& fn : listeners)
    if (fn) fn(*started);
  // Looked up again because a listener may have changed the track, so the result can differ from
  // the entry started here or be null.
  return GetCurrent(track);
}

TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
  return tracks_[size_t(track)].get();
}

void AnimationState::ClearTrack(int track) {
  if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)].reset();
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::Update(float dt) {
  for (auto& e : tracks_)
    if (e) e->time += dt * timeScale * e->timeScale;
}

void AnimationState::Apply(Skeleton& skeleton) const {
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (auto& e : tracks_) {
    if (!e) continue;
    float t = e->ClipTime();
    for (const BoneKeys& k : e->clip->bones) {
      int i = data_->BoneIndex(k.bone);
      if (i < 0 || size_t(i) >= bones.size()) continue;
      const BoneData& setup = data_->bones[size_t(i)];
      BonePose& pose = bones[size_t(i)].pose;
      // Move and turn keys are offsets from the setup pose and size keys are factors on it: a
      // setup angle of 30 with a key of 10 gives 40. Starting from the setup pose keeps repeated
      // calls from adding up.
      if (!k.move.empty()) pose.position = setup.position + Sample<VecKey, Vec2>(k.move, t, [](const VecKey& x) { return x.value; });
      if (!k.turn.empty()) pose.angle = setup.angle + Sample<AngleKey, float>(k.turn, t, [](const AngleKey& x) { return x.angle; });
      if (!k.size.empty()) {
        Vec2 s = Sample<VecKey, Vec2>(k.size, t, [](const VecKey& x) { return x.value; });
        pose.scale = {setup.scale.x * s.x, setup.scale.y * s.y};
      }
    }
    for (const SlotKeys& k : e->clip->slots) {
      int i = data_->SlotIndex(k.slot);
      if (i < 0 || size_t(i) >= slots.size()) continue;
      if (!k.tint.empty()) slots[size_t(i)].tint = Sample<TintKey, Color>(k.tint, t, [](const TintKey& x) { return x.tint; });
      if (!k.part.empty()) {
        // Parts switch, never blend: the last key at or before t wins.
        const PartKey* shown = &k.part.front();
        for (const PartKey& p : k.part)
          if (p.time <= t) shown = &p;
        // A key with an empty part name leaves the slot showing nothing.
        slots[size_t(i)].part = shown->part.empty() ? nullptr : skeleton.FindPart(i, shown->part);
      }
    }
  }
}

}  // namespace engine
