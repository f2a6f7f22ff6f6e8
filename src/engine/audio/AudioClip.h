#pragma once
// A sound loaded from a WAV file under the resource folder (other formats SDL_mixer reads, such
// as OGG, play on a real device too), with its length in seconds. Where "x.wav" is not shipped
// but "x.ogg" is (the web build's compressed sounds), the clip is read from that. Clips are shared: the cache
// below loads a file once and keeps it until nothing else holds it and unused assets are dropped.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string path, float lengthSeconds) : path_(std::move(path)), length_(lengthSeconds) {}
  // The file name without folder and extension ("pop" for "Sounds/pop.wav").
  std::string name() const;
  const std::string& path() const { return path_; }  // relative to the resource folder
  float length() const { return length_; }
  // Held by the playing device (decoded samples); released with the clip.
  std::shared_ptr<void> deviceData;

 private:
  std::string path_;
  float length_;
};

class ClipCache {
 public:
  // The file that holds a clip: the resource folder's path, or its .ogg when a .wav is not there.
  static std::string FileOf(const std::string& path);
  // "Sounds/pop.wav". Null, with a log line naming the file, when it is missing or unreadable;
  // a failure is not cached, so a file added later is found.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static bool Contains(const std::string& path);
  static std::vector<std::string> Unused();
  static size_t DropUnused();
  static void Clear();
};

// A clip field of a component or settings asset, written in object files as
// {"$clip": "Sounds/pop.wav"}.
class AudioClipRef {
 public:
  AudioClipRef() = default;
  AudioClipRef(std::shared_ptr<AudioClip> c) : clip_(std::move(c)) {}
  AudioClip* get() const { return clip_.get(); }
  AudioClip* operator->() const { return clip_.get(); }
  explicit operator bool() const { return clip_ != nullptr; }
  bool operator==(const AudioClipRef& o) const { return clip_ == o.clip_; }
  const std::shared_ptr<AudioClip>& shared() const { return clip_; }
  void VisitField(FieldVisitor& v, const char* name);

 private:
  std::shared_ptr<AudioClip> clip_;
};

}  // namespace engine
