// The sound baker: recipes read strictly, notes at their pitch and time, loops seamless, WAV bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Synth.h"
#include "WavWriter.h"

using namespace soundbake;

namespace {
// Gives the RecipeError message, or an empty string when the recipe is accepted. Another exception
// type is not caught here and fails the calling test.
std::string Refusal(const std::string& json) {
  try {
    ParseRecipe(json, "x.json");
  } catch (const soundbake::RecipeError& e) {
    return e.what();
  }
  return "";
}

// Frequency from upward zero crossings between two sample indices.
double MeasuredFrequency(const std::vector<float>& s, size_t from, size_t to, int rate) {
  // A sample of exactly zero after a negative one counts as the crossing, so a wave that lands on
  // zero is still counted once per cycle.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  // The count is whole, so the window sets the resolution: 3200 samples at 8000 Hz are 0.4 s, one
  // crossing more or less moves the result by 2.5 Hz, and callers allow 3.
  return crossings / (double(to - from) / rate);
}
}  // namespace

TEST(SoundRecipe, NoteNamesGiveEqualTemperedPitches) {
  EXPECT_DOUBLE_EQ(NoteFrequency("A4"), 440);
  // Nine semitones below A4: 440 * 2^(-9/12) = 261.626. F#5 is nine above it.
  EXPECT_NEAR(NoteFrequency("C4"), 261.626, 1e-3);
  EXPECT_NEAR(NoteFrequency("F#5"), 739.989, 1e-3);
  EXPECT_DOUBLE_EQ(NoteFrequency("Bb3"), NoteFrequency("A#3"));
  // In turn: a letter outside A to G, no octave, a sharp without an octave, trailing text, and a
  // lower-case letter.
  for (const char* bad : {"H4", "C", "C#", "C9x", "c4"}) EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(SoundRecipe, BadRecipesNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* expect;
  };
  const Case cases[] = {
      {"[1]", "x.json: (top): must be an object"},
      {"{}", "x.json: tracks: must be a list"},
      {R"({"tracks":[{"wave":"organ","notes":"C4/1"}]})", "tracks[0].wave: \"organ\" is not"},
      {R"({"tracks":[{"notes":"C4/1 H4/1"}]})", "tracks[0].notes: \"H4\" is not a note name"},
      {R"({"tracks":[{"notes":"C4/0"}]})", "tracks[0].notes: \"C4/0\": the length after '/' must be a positive number"},
      {R"({"tracks":[{"notes":[{"at":-1}]}]})", "tracks[0].notes[0].at: must be from 0 to 600, not -1"},
      {R"({"tracks":[{"notes":"C4/1","envelope":{"sustain":2}}]})", "tracks[0].envelope.sustain: must be from 0 to 1"},
      {R"({"tracks":[{"notes":"C4/1","filter":{"type":"comb"}}]})", "tracks[0].filter.type: \"comb\""},
      {R"({"loop":true,"tracks":[{"notes":"C4/1"}]})", "length: a loop needs its length"},
      {"{not json", "x.json: not JSON"},
  };
  // An accepted recipe gives an empty message, in which no expected text is found, so wrongly
  // accepting a case fails too.
  for (auto& c : cases) EXPECT_NE(Refusal(c.json).find(c.expect), std::string::npos) << c.json << "\n" << Refusal(c.json);
  // The control case: notes alone make a valid recipe, so the refusals above come from the field
  // each one spoils.
  EXPECT_EQ(Refusal(R"({"tracks":[{"notes":"C4/1"}]})"), "");
}

TEST(SoundSynth, SequencePlaysEachNoteAtItsPitchAndBeat) {
  // At 120 bpm a beat is 0.5 s: A4 from 0 to 0.5 s, a rest, then A5 from 1.0 s.
  Recipe r = ParseRecipe(R"({"sampleRate": 8000, "bpm": 120, "gain": 1,
    "tracks": [{"wave": "sine", "volume": 1, "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01},
                "notes": "A4/1 -/1 A5/1"}]})", "t.json");
  auto s = Render(r);
  // A5 starts at beat 2 (1.0 s), lasts 0.5 s and rings for its 0.01 s release: 1.51 s.
  EXPECT_NEAR(double(s.size()) / 8000, 1.51, 0.01);
  // Samples 400 to 3600 are 0.05 to 0.45 s, well inside A4, so neither attack nor release disturbs
  // the count. The next window sits likewise inside A5.
  EXPECT_NEAR(MeasuredFrequency(s, 400, 3600, 8000), 440, 3);
  EXPECT_NEAR(MeasuredFrequency(s, 8400, 11600, 8000), 880, 3);
  float rest = 0;
  // From 0.55 s, after A4's release has ended at 0.51 s, to just before A5 at 1.0 s. Silence here
  // is exact, not merely quiet.
  for (size_t i = 4400; i < 7900; ++i) rest = std::max(rest, std::fabs(s[i]));
  EXPECT_EQ(rest, 0.0f);
}

TEST(SoundSynth, LoopFoldsItsTailOntoTheStart) {
  // A note that rings past the loop's end is heard again at its start, so the loop has no gap.
  const char* json = R"({"sampleRate": 8000, "length": 1, "loop": LOOP, "gain": 1,
    "tracks": [{"wave": "sine", "envelope": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.4},
                "notes": [{"at": 0.8, "freq": 200, "length": 0.2}]}]})";
  // Both recipes come from one text and differ only in the loop flag, so a difference at the start
  // is due to folding.
  std::string looped = json, once = json;
  looped.replace(looped.find("LOOP"), 4, "true");
  once.replace(once.find("LOOP"), 4, "false");
  auto a = Render(ParseRecipe(looped, "a.json")), b = Render(ParseRecipe(once, "b.json"));
  // The note's release runs from 1.0 to 1.4 s, yet the loop keeps its stated 1 s, 8000 samples.
  ASSERT_EQ(a.size(), 8000u);
  float head = 0;
  for (size_t i = 0; i < 400; ++i) head = std::max(head, std::fabs(a[i]));
  EXPECT_GT(head, 0.1f);
  // Played once, nothing sounds before the note at 0.8 s.
  EXPECT_EQ(b[100], 0.0f);
}

TEST(SoundWav, HeaderDescribes16BitMonoPcm) {
  auto bytes = EncodeWav({0.0f, 1.0f, -1.0f, 0.5f}, 22050);
  // A 44-byte header, then four samples of two bytes.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  // Values are put together from the low byte up, as WAV stores them, whatever the byte order of
  // the host.
  auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
  auto i16 = [&](size_t at) { return int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8)); };
  // The RIFF size leaves out its own first 8 bytes: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 44u);
  EXPECT_EQ(i16(20), 1);       // PCM
  EXPECT_EQ(i16(22), 1);       // mono
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 44100u);  // bytes per second
  EXPECT_EQ(i16(34), 16);
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(i16(44), 0);
  EXPECT_EQ(i16(46), 32767);
  // The scale is symmetric, so -1 gives -32767 and not -32768.
  EXPECT_EQ(i16(48), -32767);
  // 0.5 * 32767 = 16383.5, rounded up; truncation would give 16383.
  EXPECT_EQ(i16(50), 16384);
}
