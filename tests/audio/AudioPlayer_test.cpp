/*
 * Exercises the pooled AudioPlayer that plays sounds and music from two separate lists. A play
 * call takes an idle voice or makes one, and the voice sits in a current list until its clip ends
 * or is stopped, after which it returns to the available list. The tests follow that path through
 * the lists, VoiceCount, the done callbacks and the device's Play, Stop and Volume events. Tests
 * that need other settings or a missing template use the plain fixture, because the player must
 * not exist before those files are changed.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "AudioFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

using namespace audio_test;
using VXO::Audio::AudioPlayer;

namespace {

class AudioPlayerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // Creates the player, so resource files written or removed later in a test may come too late
    // for it.
    player = AudioPlayer::Instance();
    ASSERT_NE(player, nullptr);
  }
  // Plays as a sound or as music, so each case runs on both lists.
  void Play(bool isSound, const engine::AudioClipRef& c, bool loop, bool stopAll, std::function<void()> done,
            bool ignore) {
    if (isSound) player->PlaySound(c, loop, stopAll, std::move(done), ignore);
    else player->PlayMusic(c, loop, stopAll, std::move(done), ignore);
  }
  // Returns the player's own list, not a copy, so each call shows its present state.
  const std::vector<VXO::Audio::Audio*>& Current(bool isSound) const {
    return isSound ? player->listCurrentSound() : player->listCurrentMusic();
  }
  AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, IsMadeOnceUnderTheRelayAndKeptAcrossSceneLoads) {
  EXPECT_EQ(AudioPlayer::Instance(), player);
  engine::Object* relay = h->Find("DDOL");
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(player->transform()->parent(), relay->transform());
  // The player hangs under the relay object, and that is how it outlives the scene change.
  ASSERT_TRUE(h->world().LoadScene("Next"));
  EXPECT_EQ(AudioPlayer::Instance(), player);
}

TEST_F(AudioPlayerTest, TheSameClipTwiceLeavesOneVoiceOrIsIgnoredWhilePlaying) {
  for (bool isSound : {true, false}) {
    for (bool ignore : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (isSound ? "sound" : "music") << (ignore ? ", ignoreIfPlaying" : ""));
      device->ClearEvents();
      Play(isSound, Clip("pop"), false, false, {}, ignore);
      h->Step();
      Play(isSound, Clip("pop"), false, false, {}, ignore);
      // Without ignore, the second call stops the first voice and starts again: two plays, one
      // stop. With ignore, it is dropped: one play, no stop. Either way one voice is left.
      EXPECT_EQ(Count(Kind::Play, "pop"), ignore ? 1u : 2u);
      EXPECT_EQ(Count(Kind::Stop, "pop"), ignore ? 0u : 1u);
      EXPECT_EQ(Current(isSound).size(), 1u);
      EXPECT_EQ(device->PlayingClips(), std::vector<std::string>{"pop"});
      EXPECT_TRUE(isSound ? player->CheckSoundPlay(Clip("pop")) : player->CheckMusicPlay(Clip("pop")));
      // A clip playing as a sound is not reported as music, nor the reverse.
      EXPECT_FALSE(isSound ? player->CheckMusicPlay(Clip("pop")) : player->CheckSoundPlay(Clip("pop")));
      // Otherwise pop would still be playing when the next combination begins, and an ignoring
      // call would be dropped there.
      isSound ? player->StopSoundList() : player->StopMusicList();
    }
  }
}

TEST_F(AudioPlayerTest, OnDoneIsCalledOnceTheClipsLengthAfterItStarted) {
  for (bool isSound : {true, false}) {
    SCOPED_TRACE(isSound ? "sound" : "music");
    int calls = 0;
    float started = engine::Time::time(), calledAt = -1;
    Play(isSound, Clip("pop"), false, false, [&] { ++calls, calledAt = engine::Time::time(); }, false);
    // Pop lasts 0.5 seconds: nothing may be reported at 0.45, and the callback must have come by
    // 0.55.
    h->StepSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Current(isSound).size(), 1u);
    h->StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    // Time moves in frames, so the call can miss the exact end by part of a frame; 1.5 frames at
    // 60 per second allow 0.025 seconds.
    EXPECT_NEAR(calledAt - started, 0.5f, 1.5f / 60);
    EXPECT_TRUE(Current(isSound).empty());
    h->StepSeconds(2);
    EXPECT_EQ(calls, 1);
  }
  // The music pass reused the voice that the sound pass had released, so one voice served both.
  EXPECT_EQ(player->VoiceCount(), 1u);  // each finished voice went back to the pool
  EXPECT_EQ(player->listAvailableAud().size(), 1u);
}

TEST_F(AudioPlayerTest, AStoppedOrReplacedVoiceNeverCallsBack) {
  // Different ways for a voice to be cut short. Two of them start another sound in its place,
  // given no callback of its own, so a count above 0 could come only from the voice that was cut.
  const std::pair<const char*, std::function<void(AudioPlayer&)>> stops[] = {
      {"StopSound(name)", [](AudioPlayer& p) { p.StopSound("pop"); }},
      {"StopSound(clip)", [](AudioPlayer& p) { p.StopSound(Clip("pop")); }},
      {"StopSoundList", [](AudioPlayer& p) { p.StopSoundList(); }},
      {"stopAllSound", [](AudioPlayer& p) { p.PlaySound(Clip("chime"), false, true); }},
      {"same clip again", [](AudioPlayer& p) { p.PlaySound(Clip("pop")); }},
      {"leaving the scene", [](AudioPlayer&) { AudioPlayer::OnBeforeExitScene(); }},
  };
  for (auto& [what, stop] : stops) {
    SCOPED_TRACE(what);
    int calls = 0;
    player->PlaySound(Clip("pop"), false, false, [&] { ++calls; });
    // Stops at 0.2 of 0.5 seconds, while the callback is still pending.
    h->StepSeconds(0.2f);
    stop(*player);
    // Goes well past the moment when the clip would have ended, so a callback left behind would
    // show.
    h->StepSeconds(1.5f);
    EXPECT_EQ(calls, 0);
    player->StopSoundList();
  }
  EXPECT_TRUE(player->listCurrentSound().empty());
  // Equal numbers mean that each voice made is idle again and none was lost on the way.
  EXPECT_EQ(player->listAvailableAud().size(), player->VoiceCount());
}

TEST_F(AudioPlayerTest, ALoopingSoundStaysListedUntilStopped) {
  player->PlaySound(Clip("pop"), true);
  // Six times the clip's length; a voice that didn't loop would have left the list long before.
  h->StepSeconds(3);
  ASSERT_EQ(player->listCurrentSound().size(), 1u);
  EXPECT_TRUE(IsPlaying("pop"));
  EXPECT_TRUE(player->CheckSoundPlay(Clip("pop")));
  player->StopSound(Clip("pop"));
  EXPECT_TRUE(player->listCurrentSound().empty());
  EXPECT_FALSE(IsPlaying("pop"));
}

TEST_F(AudioPlayerTest, StopAllComesBeforeTheIgnoreCheckSoThePlayingClipStartsAgain) {
  player->PlaySound(Clip("pop"), false, false, {}, true);
  h->Step();
  // Stopping everything first empties the list, so the ignore check no longer finds pop and lets
  // it start: two plays and one stop in total.
  player->PlaySound(Clip("pop"), false, true, {}, true);
  EXPECT_EQ(Count(Kind::Play, "pop"), 2u);
  EXPECT_EQ(Count(Kind::Stop, "pop"), 1u);
  EXPECT_EQ(player->listCurrentSound().size(), 1u);
  EXPECT_TRUE(IsPlaying("pop"));
}

TEST_F(AudioPlayerTest, ThePoolGrowsOnlyToTheMostClipsPlayingAtOnce) {
  player->PlaySound(Clip("pop"));
  player->PlaySound(Clip("chime"));
  player->PlayMusic(Clip("music_a"), true);
  // Sounds and music draw on the same pool: two sounds and one piece of music need three voices.
  EXPECT_EQ(player->VoiceCount(), 3u);
  player->StopSoundList();
  player->StopMusicList();
  // These clicks come one after another, so idle voices serve them and the pool keeps its size.
  for (int i = 0; i < 5; ++i) {
    player->PlaySound(Clip("click"));
    h->StepSeconds(0.4f);
  }
  player->PlaySound(Clip("pop"));
  player->PlaySound(Clip("chime"));
  player->PlayMusic(Clip("music_a"));
  EXPECT_EQ(player->VoiceCount(), 3u);
  // Three clips use up the three voices, which is why the next sound has to add a fourth.
  EXPECT_TRUE(player->listAvailableAud().empty());
  player->PlaySound(Clip("click"));
  EXPECT_EQ(player->VoiceCount(), 4u);
}

TEST_F(AudioPlayerTest, SoundsAndMusicGoToTheirOwnGroupsWhoseVolumeIsSetInDecibels) {
  struct Case {
    float value, dB;
  };
  // The expected level is 20 * log10(value): 0.5 gives about -6.02 dB, 0.1 gives -20 dB, and 0
  // gives minus infinity.
  const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -std::numeric_limits<float>::infinity()}};
  // Entry 0 holds the sound mixer and entry 1 the music mixer; the parameters below are looked up
  // accordingly.
  auto* soundMixer = player->audioMixer.at(0).get();
  auto* musicMixer = player->audioMixer.at(1).get();
  ASSERT_TRUE(soundMixer && musicMixer);
  for (auto [value, dB] : cases) {
    SCOPED_TRACE(value);
    // Starting at 1, which no case expects, keeps a value that was never filled in from passing.
    float sound = 1, music = 1;
    player->ChangeSoundVol(value);
    player->ChangeMusicVol(value);
    ASSERT_TRUE(soundMixer->GetFloat("SoundVol", sound));
    ASSERT_TRUE(musicMixer->GetFloat("MusicVol", music));
    // Subtracting two infinities gives NaN, so a nearness check would fail; infinity and sign are
    // tested instead.
    if (std::isinf(dB)) {
      EXPECT_TRUE(std::isinf(sound) && sound < 0);
      EXPECT_TRUE(std::isinf(music) && music < 0);
    } else {
      EXPECT_NEAR(sound, dB, 1e-3);
      EXPECT_NEAR(music, dB, 1e-3);
    }
  }
  // Music back at full volume, sounds silent: only the sound is heard at 0.
  player->ChangeMusicVol(1);
  // The last case left the sound group at 0, so pop still starts but is heard at volume 0.
  player->PlaySound(Clip("pop"));
  player->PlayMusic(Clip("music_a"));
  ASSERT_EQ(Count(Kind::Play, "pop"), 1u);
  EXPECT_EQ(device->Find(Kind::Play, "pop")[0].volume, 0.0f);
  EXPECT_EQ(device->Find(Kind::Play, "music_a")[0].volume, 1.0f);
  player->ChangeSoundVol(0.5f);
  h->Step();  // the audio system applies group volumes once a frame
  ASSERT_FALSE(device->Find(Kind::Volume, "pop").empty());
  // The device gets a linear volume: -6.02 dB turns back into 0.5.
  EXPECT_NEAR(device->Find(Kind::Volume, "pop").back().volume, 0.5f, 1e-4);
}

TEST_F(AudioPlayerTest, AnIdleVoiceWhoseSourceWasDestroyedGetsANewOne) {
  player->PlaySound(Clip("pop"));
  player->StopSoundList();
  ASSERT_EQ(player->listAvailableAud().size(), 1u);
  // Destroys the source behind an idle voice while the voice itself stays in the available list.
  h->world().Destroy(player->listAvailableAud()[0]->Source());
  h->Step();
  player->PlaySound(Clip("chime"));
  EXPECT_TRUE(IsPlaying("chime"));
  // Still one: the voice was given a new source rather than being replaced by a second voice.
  EXPECT_EQ(player->VoiceCount(), 1u);
}

struct ExitCase {
  bool stopSound, stopMusic;
};

// Derives from the plain fixture because AudioPlayerTest would create the player before the case's
// settings are written.
class LeavingAScene : public AudioFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(LeavingAScene, StopsWhatTheSettingSaysAndKeepsTheRestPlaying) {
  auto [stopSound, stopMusic] = GetParam();
  WriteResource("Audio setting.asset.json", "{\"isStopSoundOnLoadScene\": " + std::string(stopSound ? "true" : "false") +
                                                ", \"isStopMusicOnLoadScene\": " + (stopMusic ? "true" : "false") + "}");
  AudioPlayer* player = AudioPlayer::Instance();
  // Both loop, so neither can end by itself within the second that follows; a silent clip must
  // have been stopped.
  player->PlaySound(Clip("pop"), true);
  player->PlayMusic(Clip("music_a"), true);
  // The test makes this call itself, before the load, while the old scene is still there.
  AudioPlayer::OnBeforeExitScene();
  ASSERT_TRUE(h->world().LoadScene("Next"));
  h->StepSeconds(1);
  EXPECT_EQ(IsPlaying("pop"), !stopSound);
  EXPECT_EQ(IsPlaying("music_a"), !stopMusic);
  EXPECT_EQ(player->listCurrentSound().size(), stopSound ? 0u : 1u);
  EXPECT_EQ(player->listCurrentMusic().size(), stopMusic ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Settings, LeavingAScene,
                         ::testing::Values(ExitCase{true, true}, ExitCase{true, false}, ExitCase{false, true}),
                         [](const auto& info) {
                           // Gives names such as StopSoundKeepMusic, one for each pair of flags.
                           return std::string(info.param.stopSound ? "StopSound" : "KeepSound") +
                                  (info.param.stopMusic ? "StopMusic" : "KeepMusic");
                         });

TEST_F(AudioFixture, WithoutItsTemplateThePlayerStillPlaysWithoutGroups) {
  // Both files go before the first Instance() call, so the player is built without them.
  std::filesystem::remove(std::filesystem::path(engine::Paths::ResourcesRoot()) / "Audio player.prefab.json");
  std::filesystem::remove(std::filesystem::path(engine::Paths::ResourcesRoot()) / "Audio setting.asset.json");
  AudioPlayer* player = AudioPlayer::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "'Audio player' template is missing"));
  // With no setting asset, both flags fall back to true.
  EXPECT_TRUE(player->setting().IsStopSoundOnLoadScene() && player->setting().IsStopMusicOnLoadScene());
  player->PlaySound(Clip("pop"));
  EXPECT_TRUE(IsPlaying("pop"));
  player->ChangeSoundVol(0.5f);
  EXPECT_TRUE(engine::Log::Contains("no mixer holds 'SoundVol'"));
  player->PlaySound({});
  EXPECT_TRUE(engine::Log::Contains("asked to play a sound without a clip"));
  // The empty clip is logged but takes no place in the list; pop remains the one entry.
  EXPECT_EQ(player->listCurrentSound().size(), 1u);
}

}  // namespace
