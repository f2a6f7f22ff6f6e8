/*
 * Checks clips, mixers and sound sources without making a sound. The fixture writes WAV files and
 * a mixer into a scratch folder and puts a null device in place, which records what it is told to
 * play, stop or change in volume. Tests act on sources, step the world at 60 frames a second so
 * that sounds run out, and then compare the recorded events. The device and the caches are shared
 * by the process, so the fixture sets them up anew for each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using testsupport::ScratchAssets;
using testsupport::WriteWav;
using Kind = NullAudioDevice::Kind;

// Records the one asset slot it is shown.
struct AssetProbe final : FieldVisitor {
  // The caller fills in setTo before the visit; kind, path and setResult are the answers.
  std::string kind, path, setTo;
  bool setResult = false;
  void Value(const char*, bool&) override {}
  void Value(const char*, int64_t&) override {}
  void Value(const char*, double&) override {}
  void Value(const char*, std::string&) override {}
  void Value(const char*, Vec2&) override {}
  void Value(const char*, Vec3&) override {}
  void Value(const char*, Quat&) override {}
  void Value(const char*, Color&) override {}
  void Value(const char*, Rect&) override {}
  void Reference(const char*, RefSlot&) override {}
  void List(const char*, ListSlot&) override {}
  void Record(const char*, RecordSlot&) override {}
  void Asset(const char*, AssetSlot& a) override {
    // The path is read after the set, so it shows what the slot holds afterwards. With setTo empty
    // the slot is only read.
    kind = a.Kind();
    if (!setTo.empty()) setResult = a.SetPath(setTo);
    path = a.Path();
  }
};

class AudioTest : public ::testing::Test {
 protected:
  // The lengths of 0.5 s and 2 s matter to the timing in the tests below. The event counts there
  // also rely on the device starting with nothing recorded.
  void SetUp() override {
    WriteWav(assets_.resources() / "Sounds/pop.wav", 0.5f);
    WriteWav(assets_.resources() / "Sounds/music.wav", 2.0f);
    std::filesystem::create_directories(assets_.resources() / "Audio");
    std::ofstream(assets_.resources() / "Audio/Main.mixer.json")
        << R"({"groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master"},
                          {"name": "Music", "parent": "Master", "volume": -6.0206}],
               "exposed": {"SoundVol": "Sound", "MasterVol": "Master"}})";
    ClipCache::Clear();
    MixerCache::Clear();
    device_ = &AudioDevice::UseNull();
    Log::Clear();
  }
  void TearDown() override {
    ClipCache::Clear();
    MixerCache::Clear();
  }
  // The main clip is set but not started, so a test that plays only one-shots never hears "music".
  AudioSource* MakeSource(const char* name, const char* clip = "Sounds/music.wav") {
    auto* s = world_.CreateObject(name)->AddComponent<AudioSource>();
    s->clip = ClipCache::Load(clip);
    return s;
  }
  void StepSeconds(float s) {
    // Rounded rather than cut off, so a product just below a whole number does not lose a frame:
    // 0.35 s is 21 frames.
    for (int i = 0; i < int(std::lround(s * 60)); ++i) world_.Step(1.0f / 60);
  }

  // Comes before the world so that the folder is removed after the world is gone.
  ScratchAssets assets_;
  World world_;
  NullAudioDevice* device_ = nullptr;
};

TEST_F(AudioTest, ClipHasItsLengthAndIsCachedByPath) {
  auto a = ClipCache::Load("Sounds/pop.wav");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->length(), 0.5f, 1e-4);
  EXPECT_EQ(a->name(), "pop");
  EXPECT_EQ(ClipCache::Load("Sounds/pop.wav"), a);
  EXPECT_FALSE(ClipCache::Load("Sounds/missing.wav"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Sounds/missing.wav"));
  std::ofstream(assets_.resources() / "Sounds/bad.wav") << "not a wav";
  EXPECT_FALSE(ClipCache::Load("Sounds/bad.wav"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Sounds/bad.wav"));
}

// The pages of an Ogg Vorbis file that its length is read from: the identification header and a
// last page whose granule position counts the samples.
std::string OggPages(uint32_t rate, uint64_t samples) {
  // Writes a number as n bytes, lowest first. Shifting a 64-bit value by 64 or more is undefined,
  // so bytes from the ninth on are written as plain 0; the 12-byte field below needs this.
  auto le = [](uint64_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += char(i < 8 ? (v >> (8 * i)) & 0xff : 0);  // wider fields are zero-padded
    return b;
  };
  // Builds one page: a 26-byte fixed part, the segment count, one length byte and the packet. A
  // packet must be shorter than 255 bytes to fit a single length byte; an empty one has no
  // segments. The checksum is left at 0.
  auto page = [&](int type, uint64_t granule, int seq, const std::string& packet) {
    std::string p = "OggS" + std::string(1, '\0') + char(type) + le(granule, 8) + le(7, 4) + le(seq, 4) + le(0, 4);
    p += packet.empty() ? std::string(1, '\0') : std::string(1, '\1') + char(packet.size());
    return p + packet;
  };
  // Holds the version, one channel, the sample rate, three bitrates left at 0, the block sizes and
  // the framing bit: 30 bytes in all.
  std::string ident = "\x01vorbis" + le(0, 4) + "\x01" + le(rate, 4) + le(0, 12) + "\xb8\x01";
  // Type 2 marks the first page of a stream and type 4 the last.
  return page(2, 0, 0, ident) + page(4, samples, 1, "");
}

TEST_F(AudioTest, OggClipStandsInForAMissingWav) {
  // 12000 samples at 8000 a second are the 1.5 s expected below. The clip is asked for by its .wav
  // name, and FileOf tells which file was really used.
  std::ofstream(assets_.resources() / "Sounds/voice.ogg", std::ios::binary) << OggPages(8000, 12000);
  auto clip = ClipCache::Load("Sounds/voice.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 1.5f, 1e-4);
  EXPECT_EQ(ClipCache::FileOf("Sounds/voice.wav"), (assets_.resources() / "Sounds/voice.ogg").string());
  // A shipped WAV is read before an Ogg of the same name.
  std::ofstream(assets_.resources() / "Sounds/pop.ogg", std::ios::binary) << OggPages(8000, 80000);
  // The Ogg would be 80000 / 8000 = 10 s long, so 0.5 s shows that the WAV was read.
  EXPECT_NEAR(ClipCache::Load("Sounds/pop.wav")->length(), 0.5f, 1e-4);

  // The first page takes 27 + 1 + 30 = 58 bytes, so cutting at 60 leaves two bytes of the last
  // page and no sample count. A rate of 0 gives no length, as samples are divided by it.
  for (const std::string& bad : {std::string("OggS but nothing after it"), OggPages(8000, 12000).substr(0, 60),
                                 OggPages(0, 12000)}) {
    // Each pass writes the same file name, so the cache and the log are emptied to judge each file
    // by itself.
    ClipCache::Clear();
    Log::Clear();
    std::ofstream(assets_.resources() / "Sounds/bad.ogg", std::ios::binary) << bad;
    EXPECT_FALSE(ClipCache::Load("Sounds/bad.wav")) << bad.size();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Sounds/bad.wav"));
  }
}

TEST_F(AudioTest, DropUnusedKeepsHeldClips) {
  auto held = ClipCache::Load("Sounds/pop.wav");
  // The result is discarded, leaving the cache as the only holder, so this is the one clip
  // dropped.
  ClipCache::Load("Sounds/music.wav");
  EXPECT_EQ(ClipCache::DropUnused(), 1u);
  EXPECT_TRUE(ClipCache::Contains("Sounds/pop.wav"));
  EXPECT_FALSE(ClipCache::Contains("Sounds/music.wav"));
}

TEST_F(AudioTest, ClipAndGroupFieldsReadAndWriteAssetPaths) {
  AudioClipRef clip;
  AssetProbe p;
  p.setTo = "Sounds/pop.wav";
  p(nullptr, clip);
  EXPECT_EQ(p.kind, "$clip");
  EXPECT_TRUE(p.setResult);
  EXPECT_EQ(p.path, "Sounds/pop.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "pop");

  AudioMixerGroupRef group;
  AssetProbe g;
  // A group is addressed as the mixer's path, a colon and the group's name. Music stands at
  // -6.0206 dB under a Master at 0 dB, hence the gain of 0.5.
  g.setTo = "Audio/Main:Music";
  g(nullptr, group);
  EXPECT_EQ(g.kind, "$mixerGroup");
  EXPECT_TRUE(g.setResult);
  EXPECT_EQ(g.path, "Audio/Main:Music");
  EXPECT_NEAR(group->Gain(), 0.5f, 1e-4);

  // An unknown group, an unknown mixer and a path without a group: each is refused and leaves the
  // reference empty.
  for (const char* bad : {"Audio/Main:Nope", "Audio/Nope:Sound", "Audio/Main"}) {
    AudioMixerGroupRef r;
    AssetProbe b;
    b.setTo = bad;
    b(nullptr, r);
    EXPECT_FALSE(b.setResult) << bad;
    EXPECT_FALSE(r) << bad;
  }
}

// Gain is 10^(dB / 20), so -20 dB is 0.1 and 6.0206 dB is 2. Minus infinity is allowed and means
// silence.
TEST(AudioMixer, DecibelsBecomeGain) {
  struct Case { float dB, gain; };
  for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-INFINITY, 0}, Case{6.0206f, 2}})
    EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4) << c.dB;
}

TEST(AudioMixer, ExposedParametersSetGroupVolumesDownTheTree) {
  auto m = AudioMixer::FromJson("m", R"({"groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master"}],
                                         "exposed": {"SoundVol": "Sound", "MasterVol": "Master"}})");
  ASSERT_TRUE(m);
  AudioMixerGroup* sound = m->FindGroup("Sound");
  EXPECT_TRUE(m->SetFloat("SoundVol", -20));
  EXPECT_TRUE(m->SetFloat("MasterVol", -6.0206f));
  // Gains multiply up the tree: 0.1 for Sound times 0.5 for Master. GetFloat below still returns
  // the -20 set on the parameter, without the parent's share.
  EXPECT_NEAR(sound->Gain(), 0.05f, 1e-4);
  float dB = 0;
  EXPECT_TRUE(m->GetFloat("SoundVol", dB));
  EXPECT_FLOAT_EQ(dB, -20);
  Log::Clear();
  EXPECT_FALSE(m->SetFloat("MusicVol", 0));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "MusicVol"));
  // NaN is refused and the earlier value stays, so a bad number cannot spread into the gains.
  EXPECT_FALSE(m->SetFloat("SoundVol", NAN));
  EXPECT_TRUE(m->GetFloat("SoundVol", dB));
  EXPECT_FLOAT_EQ(dB, -20);
}

TEST(AudioMixer, BadMixerFilesAreRefusedWithALogLine) {
  // In order: no JSON, no object, no groups, a name used twice, a parent listed after its child, a
  // volume that is no number, and an exposed parameter for an unknown group. Requiring parents
  // first also rules out loops in the tree.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"groups": []})",
      R"({"groups": [{"name": "A"}, {"name": "A"}]})",
      R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B"}]})",
      R"({"groups": [{"name": "A", "volume": "loud"}]})",
      R"({"groups": [{"name": "A"}], "exposed": {"Vol": "B"}})",
  };
  for (const char* text : bad) {
    Log::Clear();
    EXPECT_FALSE(AudioMixer::FromJson("broken", text)) << text;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Mixer 'broken' cannot be read")) << text;
  }
}

TEST_F(AudioTest, PlayOnAwakeIsOffByDefault) {
  MakeSource("Quiet");
  auto* loud = world_.CreateObject("Loud")->AddComponent<AudioSource>();
  loud->playOnAwake = true;
  loud->clip = ClipCache::Load("Sounds/music.wav");
  // The flag and the clip were set after AddComponent, so the source is switched off and on to be
  // enabled again with both in place. "Quiet" adds no event.
  loud->SetEnabled(false);
  loud->SetEnabled(true);
  ASSERT_EQ(device_->events().size(), 1u);
  EXPECT_EQ(device_->events()[0].source, "Loud");
}

TEST_F(AudioTest, OneShotsOverlapAndEndAfterTheirLength) {
  AudioSource* s = MakeSource("SFX");
  auto pop = AudioClipRef(ClipCache::Load("Sounds/pop.wav"));
  s->PlayOneShot(pop);
  StepSeconds(0.25f);
  s->PlayOneShot(pop, 0.5f);
  auto plays = device_->Find(Kind::Play, "pop");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_EQ(device_->PlayingClips().size(), 2u);
  // Now at 0.6 s: the first pop ended at 0.5 s and the second runs until 0.75 s. The last step
  // goes to 0.85 s, when both are over.
  StepSeconds(0.35f);  // the first has ended, the second still sounds
  EXPECT_EQ(device_->PlayingClips().size(), 1u);
  EXPECT_TRUE(s->isPlaying());
  StepSeconds(0.25f);
  EXPECT_FALSE(s->isPlaying());
  // A sound that runs out by itself records no Stop; that event is kept for sounds that are cut.
  EXPECT_TRUE(device_->Find(Kind::Stop).empty());
}

TEST_F(AudioTest, StopCutsTheClipAndEveryOneShot) {
  AudioSource* s = MakeSource("SFX");
  auto pop = AudioClipRef(ClipCache::Load("Sounds/pop.wav"));
  s->loop = true;
  s->Play();
  s->PlayOneShot(pop);
  s->PlayOneShot(pop);
  StepSeconds(3.0f);  // longer than the music: only the loop is left
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(pop);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(device_->PlayingClips().empty());
  EXPECT_EQ(device_->Find(Kind::Stop, "music").size(), 1u);
  EXPECT_EQ(device_->Find(Kind::Stop, "pop").size(), 1u);  // the two finished ones are not cut again
}

TEST_F(AudioTest, PlayRestartsTheMainClipButKeepsOneShots) {
  AudioSource* s = MakeSource("BGM");
  s->Play();
  s->PlayOneShot(AudioClipRef(ClipCache::Load("Sounds/pop.wav")));
  // Playing again cuts the running music and starts it anew, which makes two plays and one stop.
  // The one-shot goes on untouched.
  s->Play();
  EXPECT_EQ(device_->Find(Kind::Play, "music").size(), 2u);
  EXPECT_EQ(device_->Find(Kind::Stop, "music").size(), 1u);
  EXPECT_TRUE(device_->Find(Kind::Stop, "pop").empty());
}

TEST_F(AudioTest, HeardVolumeFollowsSourceAndMixerGroup) {
  AudioSource* s = MakeSource("SFX");
  auto mixer = MixerCache::Load("Audio/Main");
  ASSERT_TRUE(mixer);
  s->outputAudioMixerGroup = AudioMixerGroupRef(mixer, mixer->FindGroup("Sound"));
  s->SetVolume(0.5f);
  mixer->SetFloat("SoundVol", -6.0206f);
  s->loop = true;
  s->Play();
  ASSERT_EQ(device_->Find(Kind::Play).size(), 1u);
  // 0.5 from the source times 0.5 from Sound, with Master still at 0 dB.
  EXPECT_NEAR(device_->Find(Kind::Play)[0].volume, 0.25f, 1e-4);

  mixer->SetFloat("MasterVol", -INFINITY);
  world_.Step(1.0f / 60);  // mixer changes reach playing voices within the frame
  auto vols = device_->Find(Kind::Volume);
  ASSERT_EQ(vols.size(), 1u);
  EXPECT_EQ(vols[0].volume, 0.0f);

  mixer->SetFloat("MasterVol", 0);
  // 2 is clamped to 1, so the volume heard is 1 * 0.5 = 0.5, where 2 would have given 1. The
  // source tells the device at once, without a step; the Master change just before adds no event
  // of its own, so the count is 2.
  s->SetVolume(2);  // clamped
  auto after = device_->Find(Kind::Volume);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(after[1].volume, 0.5f, 1e-4);
}

TEST_F(AudioTest, DisablingTheObjectSilencesItsSource) {
  AudioSource* s = MakeSource("BGM");
  s->loop = true;
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(device_->Find(Kind::Stop, "music").size(), 1u);
  // Playing on an inactive object only logs a warning, so the count of plays stays at one.
  s->Play();
  EXPECT_EQ(device_->Find(Kind::Play).size(), 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "disabled"));
}

// SDL's dummy driver discards sound, so it counts as no device: the null device records instead.
TEST(AudioDevice, DummyDriverFallsBackToTheNullDevice) {
  // The driver setting and the open device belong to the whole process, so they are changed in a
  // child and the other tests keep theirs.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Closed first so that Get below has to open a device again, this time under the dummy driver.
    // The child leaves through _exit, which skips the test runner's own end of run, and reports by
    // its exit code.
    AudioDevice::Close();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::Clear();
    bool ok = AudioDevice::Get().isNull() && Log::Contains("No audio device");
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked first because the exit code means something only if the child ended normally; a crash
  // fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
