/*
 * Drives AudioManager with four named sources and checks what each one plays. SetUp wires the
 * sources before the first frame, so they are in place when the manager's start work runs. The
 * sound and music switches, absent clips or sources, and the delayed background music are then
 * judged by the device's events. The music tests also go through DataStatusGame, whose IdBGM picks
 * the track once the wait is over.
 */
#include "AudioFixture.h"
#include "audio/AudioManager.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

using namespace audio_test;

namespace {

class AudioManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // Each source gets an object of its own, because the recorded events are told apart by that
    // object's name.
    auto source = [&](const char* name) { return h->world().CreateObject(name)->AddComponent<engine::AudioSource>(); };
    engine::AudioSource* bgm = source("BGM");
    // A volume other than 1 lets the music test tell that the source's own volume is used.
    bgm->SetVolume(0.7f);
    am = h->world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    am->SourceBGM = bgm;
    am->SourceSFX = source("SFX");
    am->SourceSFXFill = source("SFXFill");
    am->SourceVoice = source("Voice");
    am->BGMDefault = Clip("music_default");
  }
  // Play events of a source, by clip name.
  std::vector<std::string> PlayedOn(const std::string& source) const {
    std::vector<std::string> out;
    for (auto& e : device->Find(Kind::Play))
      if (e.source == source) out.push_back(e.clip);
    return out;
  }
  AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, TheFirstIsInsAndASecondTakesItsOwnObjectAway) {
  EXPECT_EQ(AudioManager::Ins(), am);
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::Object> second = h->world().CreateObject("Second");
  second->AddComponent<AudioManager>();
  // The surplus object is gone after this frame; the test doesn't expect it to vanish within
  // AddComponent.
  h->Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::Ins(), am);
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesEffectsButNotTheVoice) {
  am->PlaySoundSFX(Clip("pop"));
  am->PlaySoundSFX(Clip("click"));  // one-shots overlap
  EXPECT_EQ(device->PlayingClips().size(), 2u);
  am->SetCanPlaySound(false);
  EXPECT_FALSE(am->CanPlaySound);
  EXPECT_TRUE(device->PlayingClips().empty());  // switching off cuts what plays
  am->PlaySoundSFX(Clip("pop"));
  am->PlaySoundSFXFill(Clip("pop"));
  am->PlaySoundVoice(Clip("chime"));
  // The pop asked for while the switch was off is absent, so the list still holds the two earlier
  // plays.
  EXPECT_EQ(PlayedOn("SFX"), (std::vector<std::string>{"pop", "click"}));
  EXPECT_TRUE(PlayedOn("SFXFill").empty());
  EXPECT_EQ(PlayedOn("Voice"), std::vector<std::string>{"chime"});
  am->SetCanPlaySound(true);
  am->PlaySoundSFXFill(Clip("pop"));
  am->PlaySoundSFX(Clip("click"), am->SourceVoice.get());  // a given source is used instead
  EXPECT_EQ(PlayedOn("SFXFill"), std::vector<std::string>{"pop"});
  EXPECT_EQ(PlayedOn("Voice"), (std::vector<std::string>{"chime", "click"}));
}

TEST_F(AudioManagerTest, MissingClipsAndSourcesPlayAndStopNothing) {
  am->PlaySoundSFX({});
  // From here the clips are valid but their sources are null, the opposite of the call above.
  am->SourceSFX = nullptr;
  am->SourceBGM = nullptr;
  am->PlaySoundSFX(Clip("pop"));
  am->PlayMusic(Clip("music_a"), true);
  am->StopPlayVfx();
  am->StopPlayMusic();
  am->SetCanPlayMusic(false);
  EXPECT_TRUE(device->events().empty());
}

TEST_F(AudioManagerTest, TheMusicSwitchMutesTheRunningMusicAndBringsItBackAtPointFour) {
  am->PlayMusic(Clip("music_a"), true);
  ASSERT_EQ(device->Find(Kind::Play, "music_a").size(), 1u);
  EXPECT_FLOAT_EQ(device->Find(Kind::Play, "music_a")[0].volume, 0.7f);
  am->SetCanPlayMusic(false);
  // Muting must not stop the clip: it keeps running through these three seconds at volume 0, ready
  // to be heard again.
  h->StepSeconds(3);
  EXPECT_TRUE(IsPlaying("music_a"));
  am->PlayMusic(Clip("music_b"), true);  // switched off: no new music either
  EXPECT_TRUE(device->Find(Kind::Play, "music_b").empty());
  am->SetCanPlayMusic(true);
  auto volumes = device->Find(Kind::Volume, "music_a");
  // Exactly two changes are expected: 0 on switching off and 0.4 on switching on. The source's
  // earlier 0.7 is not restored.
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_FLOAT_EQ(volumes[0].volume, 0);
  EXPECT_FLOAT_EQ(volumes[1].volume, 0.4f);
  am->StopPlayMusic();
  EXPECT_FALSE(IsPlaying("music_a"));
}

// One run of the delayed start: the id to choose by, the catalogue's tracks (null means no entry),
// the clip expected, and whether the log must mention the missing setup.
struct BgmCase {
  int idBGM;
  const char* catalogue[2];
  const char* plays;
  bool logged;
};

class BackgroundMusic : public AudioManagerTest, public ::testing::WithParamInterface<BgmCase> {};

TEST_P(BackgroundMusic, StartsTwoRealSecondsAfterStartChosenByIdBGM) {
  const BgmCase& c = GetParam();
  std::string bgm;
  // Null names are skipped, so {"music_a", nullptr} writes a list of one entry.
  for (const char* name : c.catalogue)
    if (name) bgm += (bgm.empty() ? "" : ", ") + std::string(R"({"$clip": "Sounds/)") + name + R"(.wav"})";
  if (!bgm.empty()) WriteResource("Data Level.asset.json", R"({"BGM": [)" + bgm + "]}");  // else no catalogue
  // A value that no case uses, so the 1 found after the first frame must have been written by the
  // start work.
  DataStatusGame::Instance()->LocalData().IdBGM() = 7;
  h->Step();
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().IdBGM(), 1);  // set when the scene starts
  // Has to follow the first frame, which would overwrite it with 1. It still takes effect because
  // the id is read after that frame.
  DataStatusGame::Instance()->LocalData().IdBGM() = c.idBGM;
  // At a quarter speed the 2.1 seconds stepped below are about 0.5 seconds of game time, so a wait
  // in game time would still be running at the final check.
  h->world().SetTimeScale(0.25f);  // the wait counts real time, not game time
  h->StepSeconds(1.9f);
  EXPECT_TRUE(device->Find(Kind::Play).empty());
  h->StepSeconds(0.2f);
  auto plays = device->Find(Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, c.plays);
  EXPECT_EQ(plays[0].source, "BGM");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(engine::Log::Contains("do not setup A/B test BGM"), c.logged);
}

// The id counts from 1: 1 picks music_a and 2 picks music_b. Ids 0 and 3 fall back to the default
// and are logged. Id 2 with a single entry, or id 1 without a catalogue, falls back to the default
// without that message.
INSTANTIATE_TEST_SUITE_P(Choices, BackgroundMusic,
                         ::testing::Values(BgmCase{1, {"music_a", "music_b"}, "music_a", false},
                                           BgmCase{2, {"music_a", "music_b"}, "music_b", false},
                                           BgmCase{3, {"music_a", "music_b"}, "music_default", true},
                                           BgmCase{0, {"music_a", "music_b"}, "music_default", true},
                                           BgmCase{2, {"music_a", nullptr}, "music_default", false},
                                           BgmCase{1, {nullptr, nullptr}, "music_default", false}),
                         [](const auto& info) {
                           // Builds names such as IdBGM2Playsmusic_bOf2, where the last number
                           // counts the catalogue's entries. Test names must be unique within the
                           // suite.
                           return "IdBGM" + std::to_string(info.param.idBGM) + "Plays" + info.param.plays +
                                  "Of" + std::to_string(int(info.param.catalogue[0] != nullptr) +
                                                        int(info.param.catalogue[1] != nullptr));
                         });

TEST_F(AudioManagerTest, NoMusicStartsWhenNeitherAChoiceNorADefaultExists) {
  am->BGMDefault = {};
  // Runs past the two-second wait, so the choice has been made by the time of the check.
  h->StepSeconds(3);
  EXPECT_TRUE(device->Find(Kind::Play).empty());
}

}  // namespace
