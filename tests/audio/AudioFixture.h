/*
 * Builds on disk what the audio tests load, then starts an engine on it, so each test runs against
 * files it fully controls. SetUp writes clips, mixers, template, settings and a second scene,
 * points storage at an empty place, installs the null device and creates the harness last. Tests
 * then drive the harness and read the device's events and playing clips through the small query
 * helpers. TearDown undoes this in reverse, engine first.
 */
#pragma once
// A headless world with the null audio device, a scratch resource folder holding the audio
// player's template, its two mixers and short WAV clips of known length, and a scratch storage
// folder for the player record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../engine/audio/AudioTestSupport.h"
#include "../support/GlobalsGuard.h"
#include "audio/AudioGlobal.h"
#include "audio/AudioPlayer.h"
#include "data/DataStatusGame.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/testing/Harness.h"

namespace audio_test {

using Kind = engine::NullAudioDevice::Kind;

// Each reference must match what SetUp writes: "Audio/SoundMixer:Sound" is the group Sound in
// Audio/SoundMixer.mixer.json. Both lists hold sound first and music second.
inline constexpr const char* kPlayerTemplate = R"({"objects": [
  {"id": 1, "name": "Audio player", "active": true, "components": [{"type": "AudioPlayer", "enabled": true,
   "fields": {"audioMixer": [{"$mixer": "Audio/SoundMixer"}, {"$mixer": "Audio/MusicMixer"}],
              "audioMixerGroups": [{"$mixerGroup": "Audio/SoundMixer:Sound"},
                                   {"$mixerGroup": "Audio/MusicMixer:Music"}]}}]}]})";

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clip lengths in seconds, named after what they stand for.
    const std::pair<const char*, float> clips[] = {{"pop", 0.5f}, {"chime", 1.0f}, {"click", 0.25f},
                                                   {"music_a", 2.0f}, {"music_b", 2.0f}, {"music_default", 2.0f}};
    for (auto [name, seconds] : clips) WriteClip(name, seconds);
    WriteResource("Audio/SoundMixer.mixer.json",
                  R"({"groups": [{"name": "Sound"}], "exposed": {"SoundVol": "Sound"}})");
    WriteResource("Audio/MusicMixer.mixer.json",
                  R"({"groups": [{"name": "Music"}], "exposed": {"MusicVol": "Music"}})");
    WriteResource("Audio player.prefab.json", kPlayerTemplate);
    WriteResource("Audio setting.asset.json", R"({"isStopSoundOnLoadScene": true, "isStopMusicOnLoadScene": true})");
    std::filesystem::create_directories(assets_.resources().parent_path() / "Scenes");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // harness starts. A stream makes no folders, hence the call before it.
    std::ofstream(assets_.resources().parent_path() / "Scenes/Next.scene.json")
        << R"({"objects": [{"id": 1, "name": "NextRoot", "active": true}]})";
    // The process id keeps test processes running side by side out of each other's records.
    storage_ = std::filesystem::temp_directory_path() / ("tracetint-audio-data-" + std::to_string(::getpid()));
    // A run that died before TearDown may have left a folder under the same id.
    std::filesystem::remove_all(storage_);
    engine::Storage::SetFolder(storage_.string());
    device = &engine::AudioDevice::UseNull();
    h = std::make_unique<engine::testing::Harness>();
  }

  void TearDown() override {
    // The world goes while the process-wide state and the storage folder it may use still exist.
    h.reset();
    test_support::GlobalsGuard::ForgetProcess();
    std::filesystem::remove_all(storage_);
  }

  void WriteClip(const std::string& name, float seconds) {
    engine::testsupport::WriteWav(assets_.resources() / ("Sounds/" + name + ".wav"), seconds);
  }
  // Writing the same file again replaces its text.
  void WriteResource(const std::string& file, const std::string& text) {
    auto path = assets_.resources() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  static engine::AudioClipRef Clip(const std::string& name) {
    return engine::AudioClipRef(engine::ClipCache::Load("Sounds/" + name + ".wav"));
  }

  // Device events of one kind for one clip, or for every clip.
  size_t Count(Kind k, const std::string& clip = {}) const { return device->Find(k, clip).size(); }
  // Matches the whole name; the list is copied once so both iterators belong to the same
  // container.
  bool IsPlaying(const std::string& clip) const {
    auto p = device->PlayingClips();
    return std::find(p.begin(), p.end(), clip) != p.end();
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> h;
  // Borrowed from AudioDevice, and null until SetUp has run.
  engine::NullAudioDevice* device = nullptr;

 private:
  engine::testsupport::ScratchAssets assets_;
  std::filesystem::path storage_;
};

}  // namespace audio_test
