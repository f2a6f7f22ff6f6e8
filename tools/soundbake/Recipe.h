#pragma once
// A sound recipe (content/sounds/*.json): tracks of notes played by one wave each, shaped by an
// envelope, optionally bent in pitch, wobbled, filtered and mixed. Times are seconds, or beats
// when the recipe gives a tempo. A looping recipe wraps its tails around so the loop is seamless.
//
//   {"sampleRate": 44100, "bpm": 96, "length": 16, "loop": true, "gain": 0.8,
//    "tracks": [{"wave": "triangle", "volume": 0.5,
//                "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.3},
//                "filter": {"type": "lowpass", "cutoff": 2400, "q": 0.7},
//                "bend": -12, "vibrato": {"rate": 5, "depth": 0.15}, "tremolo": {"rate": 9, "depth": 0.6},
//                "notes": "C5/1 E5/1 G5/2 -/1 C4+E4+G4/4"}]}
//
// "notes" is also a list of {"at", "note" (or "freq"), "length", "velocity"} objects.
#include <stdexcept>
#include <string>
#include <vector>

namespace soundbake {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
};

struct Note {
  double at = 0;         // seconds
  double length = 0.25;  // seconds, before the release
  double freq = 440;     // Hz (ignored by noise)
  double velocity = 1;
};

struct Track {
  Wave wave = Wave::Sine;
  double volume = 0.5;
  Envelope envelope;
  FilterType filter = FilterType::None;
  double cutoff = 1000, q = 0.707;
  double bend = 0;  // semitones over each note's length
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  std::vector<Note> notes;
};

struct Recipe {
  int sampleRate = 44100;
  double length = 0;  // seconds; 0 = until the last release ends
  bool loop = false;
  double gain = 0.8;
  unsigned seed = 1;  // noise is reproducible
  std::vector<Track> tracks;
};

class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "A4" = 440 Hz; sharps "#", flats "b"; throws on anything else.
double NoteFrequency(const std::string& name);
// Throws RecipeError naming the file and the field.
Recipe ParseRecipe(const std::string& jsonText, const std::string& fileName);

}  // namespace soundbake
