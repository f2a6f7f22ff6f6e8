/*
 * Plays entries of an audio catalogue through AudioGlobal and checks what reached the recording
 * device. SetUp writes the catalogue as a JSON resource before a test first calls Instance(), so
 * the lookup finds it. Play calls pass through the pooled AudioPlayer, and the tests read the
 * outcome from the device's Play events, the player's current list and the log. The last test runs
 * on the plain fixture, where no catalogue exists at first.
 */
#include <map>
#include <set>

#include "AudioFixture.h"
#include "engine/core/Time.h"

using namespace audio_test;
using VXO::Audio::ActionOp;
using VXO::Audio::AudioGlobal;
using VXO::Audio::AudioPlayer;
using VXO::Audio::CheeringVoiceOp;

namespace {

// Sets both the number of clips written and the length of one no-repeat cycle.
constexpr int kCheeringVoices = 16;

class AudioGlobalTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    std::string cheering;
    for (int i = 0; i < kCheeringVoices; ++i) {
      WriteClip("cheer_" + std::to_string(i), 1.0f);
      // Joins the entries as JSON: i = 0 adds {"$clip": "Sounds/cheer_0.wav"}, and later entries
      // get a leading ", ".
      cheering += (i ? ", " : "") + std::string(R"({"$clip": "Sounds/cheer_)") + std::to_string(i) + R"(.wav"})";
    }
    // The short and empty arrays are deliberate: options past their end are needed for the logging
    // test.
    WriteResource("Audio global.asset.json",
                  R"({"actionSounds": [{"$clip": "Sounds/click.wav"}, {"$clip": "Sounds/chime.wav"}],
                      "characterSpecialVoices": [], "cheeringVoices": [)" + cheering + R"(],
                      "emotionalVoices": [{"$clip": "Sounds/pop.wav"}], "characterSpeechs": []})");
  }
  // Clip names in the order they started, counted since the device's events were last cleared.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& e : device->Find(Kind::Play)) out.push_back(e.clip);
    return out;
  }
};

TEST_F(AudioGlobalTest, PlaysItsClipsAsSoundsThroughThePooledPlayer) {
  AudioGlobal* g = AudioGlobal::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(AudioGlobal::Instance(), g);
  EXPECT_EQ(g->happyVoiceLength, kCheeringVoices);
  int done = 0;
  g->PlayActionSound(ActionOp::Btn, false, [&] { ++done; });
  g->PlayCheeringlVoice(CheeringVoiceOp::Cool_G);
  // An option is used as an index into its array: Btn gives entry 0, click, and Cool_G gives entry
  // 1, cheer_1.
  EXPECT_EQ(Played(), (std::vector<std::string>{"click", "cheer_1"}));
  EXPECT_EQ(AudioPlayer::Instance()->listCurrentSound().size(), 2u);
  EXPECT_FALSE(device->Find(Kind::Play, "click")[0].loop);
  EXPECT_EQ(device->Find(Kind::Play, "click")[0].source, "Audio player");
  h->StepSeconds(0.5f);
  EXPECT_EQ(done, 1);
  g->PlayActionSound(ActionOp::Complete, true);  // stopAllSound takes the cheering voice away
  // The one sound left is the clip that Complete has just started.
  EXPECT_EQ(AudioPlayer::Instance()->listCurrentSound().size(), 1u);
  EXPECT_FALSE(IsPlaying("cheer_1"));
}

TEST_F(AudioGlobalTest, AnOptionBeyondItsArrayIsLoggedAndPlaysNothing) {
  AudioGlobal* g = AudioGlobal::Instance();
  g->PlayActionSound(ActionOp::Wrong);
  g->PlayCharacterSpeech(VXO::Audio::CharacterSpeechOp::Hello);
  // Wrong has index 4 while the array holds entries 0 and 1, so the message gives both the index
  // and the size.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Audio global: actionSounds has no clip 4 (it holds 2)"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "characterSpeechs has no clip 0"));
  g->PlayEmotionalVoice(VXO::Audio::EmotionalVoiceOp::Hmm);
  // A list holding pop alone also proves that the two refused calls started nothing.
  EXPECT_EQ(Played(), std::vector<std::string>{"pop"});
}

TEST_F(AudioGlobalTest, SixteenNoRepeatCheeringVoicesAreSixteenDifferentVoices) {
  engine::Random::Seed(14);
  AudioGlobal* g = AudioGlobal::Instance();
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Each cycle counts its own plays; the second shows that the list is refilled once used up.
    device->ClearEvents();
    for (int i = 0; i < kCheeringVoices; ++i) g->PlayRandomNoRepeatCheeringVoice();
    auto played = Played();
    EXPECT_EQ(played.size(), size_t(kCheeringVoices));
    // The set drops duplicates, so 16 plays giving 16 names means that none was repeated.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), size_t(kCheeringVoices)) << "cycle " << cycle;
  }
  // The plain random choice stays within the list.
  device->ClearEvents();
  for (int i = 0; i < 50; ++i) g->PlayRandomCheeringVoice();
  for (auto& name : Played()) EXPECT_EQ(name.rfind("cheer_", 0), 0u) << name;
  EXPECT_EQ(Played().size(), 50u);
}

// A long session of cheering: no voice three times in a row, every voice as often as the others.
TEST_F(AudioGlobalTest, NoRepeatCheeringStaysVariedOverALongSession) {
  engine::Random::Seed(5);
  AudioGlobal* g = AudioGlobal::Instance();
  constexpr int kRounds = 20;
  for (int i = 0; i < kRounds * kCheeringVoices; ++i) g->PlayRandomNoRepeatCheeringVoice();
  const auto played = Played();
  ASSERT_EQ(played.size(), size_t(kRounds * kCheeringVoices));
  std::map<std::string, int> counts;
  for (size_t i = 0; i < played.size(); ++i) {
    ++counts[played[i]];
    if (i >= 2) {
      // The same voice may come twice in a row where two cycles meet, last of one and first of the
      // next. A third time would need a repeat inside one cycle.
      EXPECT_FALSE(played[i] == played[i - 1] && played[i] == played[i - 2]) << "play " << i << ": " << played[i];
    }
  }
  // A voice that was never played would be absent from the map rather than counted as 0, so the
  // size is checked before the counts.
  ASSERT_EQ(counts.size(), size_t(kCheeringVoices));
  for (const auto& [voice, n] : counts) EXPECT_EQ(n, kRounds) << voice;
}

TEST_F(AudioFixture, AMissingCatalogueIsLoggedWithItsInstruction) {
  EXPECT_EQ(AudioGlobal::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                    "Create 'Audio global' in Resources.VXO => Scriptable Objects => Audio default"));
  // This catalogue has no cheering voices, so both random calls below must cope with an empty
  // list.
  WriteResource("Audio global.asset.json", R"({"actionSounds": [{"$clip": "Sounds/click.wav"}]})");
  ASSERT_NE(AudioGlobal::Instance(), nullptr);  // an asset added later is found
  AudioGlobal::Instance()->PlayRandomNoRepeatCheeringVoice();
  AudioGlobal::Instance()->PlayRandomCheeringVoice();
  EXPECT_TRUE(device->events().empty());
}

}  // namespace
