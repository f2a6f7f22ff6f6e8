#pragma once
// Mixers route audio sources through groups whose volumes, in decibels, multiply down the group
// tree: gain = 10^(dB/20), so 0 dB passes a sound unchanged and minus infinity silences it. A
// group's volume can be exposed under a parameter name ("SoundVol") that game code sets.
//
// Mixer assets live in the resource folder as <name>.mixer.json:
//   {"groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master", "volume": 0}],
//    "exposed": {"SoundVol": "Sound"}}
// and are referenced from object files as {"$mixer": "Audio/Main"} and, for one group,
// {"$mixerGroup": "Audio/Main:Sound"}.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& m, std::string name, AudioMixerGroup* parent)
      : mixer_(&m), name_(std::move(name)), parent_(parent) {}
  const std::string& name() const { return name_; }
  AudioMixer& mixer() const { return *mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float dB) { volumeDb_ = dB; }
  // This group's gain times its parents'.
  float Gain() const;

 private:
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  const std::string& name() const { return name_; }

  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  void ExposeVolume(std::string parameter, AudioMixerGroup* group);
  // False, with a log line, for an unknown parameter or a value that is not a number.
  bool SetFloat(std::string_view parameter, float dB);
  bool GetFloat(std::string_view parameter, float& dB) const;

  static float DbToGain(float dB);
  // Null, with a log line naming the source, when the text is not a valid mixer.
  static std::shared_ptr<AudioMixer> FromJson(const std::string& name, std::string_view json);

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

class MixerCache {
 public:
  // "Audio/Main" reads <ResourcesRoot>/Audio/Main.mixer.json once.
  static std::shared_ptr<AudioMixer> Load(const std::string& path);
  static size_t DropUnused();
  static void Clear();
};

class AudioMixerRef {
 public:
  AudioMixerRef() = default;
  AudioMixerRef(std::shared_ptr<AudioMixer> m) : mixer_(std::move(m)) {}
  AudioMixer* get() const { return mixer_.get(); }
  AudioMixer* operator->() const { return mixer_.get(); }
  explicit operator bool() const { return mixer_ != nullptr; }
  void VisitField(FieldVisitor& v, const char* name);

 private:
  std::shared_ptr<AudioMixer> mixer_;
};

class AudioMixerGroupRef {
 public:
  AudioMixerGroupRef() = default;
  // Keeps the group's mixer alive.
  AudioMixerGroupRef(std::shared_ptr<AudioMixer> m, AudioMixerGroup* g) : mixer_(std::move(m)), group_(g) {}
  AudioMixerGroup* get() const { return group_; }
  AudioMixerGroup* operator->() const { return group_; }
  explicit operator bool() const { return group_ != nullptr; }
  bool operator==(const AudioMixerGroupRef& o) const { return group_ == o.group_; }
  void VisitField(FieldVisitor& v, const char* name);

 private:
  std::shared_ptr<AudioMixer> mixer_;
  AudioMixerGroup* group_ = nullptr;
};

}  // namespace engine
