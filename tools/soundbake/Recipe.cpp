/*
 * Turns the JSON text of a sound recipe into a Recipe, filling in defaults and checking numeric
 * fields against their ranges. One Reader serves one parse and holds the file name for messages
 * and the length of a beat in seconds. The tempo has to be read before anything measured in beats,
 * since the recipe's length and the note times are multiplied by that stored value. Notes come
 * from a list of objects or a compact string, and both end as the same Note values in seconds.
 * Unknown keys are ignored.
 */
#include "Recipe.h"

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace soundbake {
namespace {

using json = nlohmann::json;

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw RecipeError(file_ + ": " + field + ": " + what);
  }

  // A missing key yields def without a range check, while an explicit null is refused as not a
  // number. The path in `at` is empty or ends in a dot, giving names such as
  // tracks[0].envelope.attack.
  double Number(const json& obj, const std::string& key, double def, const std::string& at, double lo, double hi) const {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) Fail(at + key, "must be a number");
    double v = it->get<double>();
    if (!(v >= lo && v <= hi)) {
      std::ostringstream s;
      s << "must be from " << lo << " to " << hi << ", not " << v;
      Fail(at + key, s.str());
    }
    return v;
  }

  // The pointer leads into the parsed document and must not outlive it; null means the key is
  // absent, and callers then keep the Track's defaults.
  const json* Object(const json& obj, const std::string& key, const std::string& at) const {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_object()) Fail(at + key, "must be an object");
    return &*it;
  }

  Recipe Read(const std::string& text) {
    json doc;
    try {
      doc = json::parse(text);
    } catch (const json::parse_error& e) {
      throw RecipeError(file_ + ": not JSON: " + e.what());
    }
    if (!doc.is_object()) Fail("(top)", "must be an object");
    Recipe r;
    r.sampleRate = int(Number(doc, "sampleRate", 44100, "", 8000, 96000));
    double bpm = Number(doc, "bpm", 0, "", 0, 1000);
    // Without a tempo a beat is one second, so recipe times are plain seconds. At 96 bpm a beat
    // lasts 0.625 s and a length of 16 becomes 10 s; the limit of 600 is tested before this
    // scaling.
    beat_ = bpm > 0 ? 60.0 / bpm : 1.0;
    r.length = Number(doc, "length", 0, "", 0, 600) * beat_;
    r.gain = Number(doc, "gain", 0.8, "", 0, 4);
    r.seed = unsigned(Number(doc, "seed", 1, "", 0, 4e9));
    if (auto it = doc.find("loop"); it != doc.end()) {
      if (!it->is_boolean()) Fail("loop", "must be true or false");
      r.loop = it->get<bool>();
    }
    // Without this, Render would take the end of the last release as the loop's length.
    if (r.loop && r.length <= 0) Fail("length", "a loop needs its length");
    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array() || tracks->empty()) Fail("tracks", "must be a list of at least one track");
    for (size_t i = 0; i < tracks->size(); ++i) r.tracks.push_back(ReadTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]."));
    return r;
  }

 private:
  Track ReadTrack(const json& t, const std::string& at) {
    if (!t.is_object()) Fail(at, "must be an object");
    Track tr;
    static const std::map<std::string, Wave> waves = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    std::string wave = t.value("wave", std::string("sine"));
    auto w = waves.find(wave);
    if (w == waves.end()) Fail(at + "wave", "\"" + wave + "\" is not sine, triangle, square, saw or noise");
    tr.wave = w->second;
    tr.volume = Number(t, "volume", 0.5, at, 0, 4);
    tr.bend = Number(t, "bend", 0, at, -48, 48);
    if (auto e = Object(t, "envelope", at)) {
      std::string a = at + "envelope.";
      tr.envelope.attack = Number(*e, "attack", tr.envelope.attack, a, 0, 10);
      tr.envelope.decay = Number(*e, "decay", tr.envelope.decay, a, 0, 10);
      tr.envelope.sustain = Number(*e, "sustain", tr.envelope.sustain, a, 0, 1);
      tr.envelope.release = Number(*e, "release", tr.envelope.release, a, 0, 10);
    }
    if (auto f = Object(t, "filter", at)) {
      static const std::map<std::string, FilterType> types = {
          {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
      std::string type = f->value("type", std::string());
      auto ft = types.find(type);
      if (ft == types.end()) Fail(at + "filter.type", "\"" + type + "\" is not lowpass, highpass or bandpass");
      tr.filter = ft->second;
      tr.cutoff = Number(*f, "cutoff", 1000, at + "filter.", 20, 20000);
      tr.q = Number(*f, "q", 0.707, at + "filter.", 0.1, 30);
    }
    // An empty vibrato object still switches it on with these defaults, whereas leaving the key
    // out keeps the depth at 0. Tremolo works the same way.
    if (auto v = Object(t, "vibrato", at)) {
      tr.vibratoRate = Number(*v, "rate", 5, at + "vibrato.", 0, 50);
      tr.vibratoDepth = Number(*v, "depth", 0.1, at + "vibrato.", 0, 12);
    }
    if (auto v = Object(t, "tremolo", at)) {
      tr.tremoloRate = Number(*v, "rate", 6, at + "tremolo.", 0, 100);
      tr.tremoloDepth = Number(*v, "depth", 0.5, at + "tremolo.", 0, 1);
    }
    auto notes = t.find("notes");
    if (notes == t.end()) Fail(at + "notes", "is missing");
    if (notes->is_string()) ReadSequence(notes->get<std::string>(), at + "notes", tr);
    else if (notes->is_array()) {
      for (size_t i = 0; i < notes->size(); ++i) {
        const json& n = (*notes)[i];
        std::string a = at + "notes[" + std::to_string(i) + "].";
        if (!n.is_object()) Fail(a, "must be an object");
        Note note;
        note.at = Number(n, "at", 0, a, 0, 600) * beat_;
        note.length = Number(n, "length", 0.25, a, 0, 600) * beat_;
        note.velocity = Number(n, "velocity", 1, a, 0, 1);
        // A name wins over freq when both are given, and with neither the note sounds at 440 Hz.
        if (n.contains("note")) {
          if (!n["note"].is_string()) Fail(a + "note", "must be a note name such as \"C5\"");
          note.freq = Frequency(n["note"].get<std::string>(), a + "note");
        } else {
          note.freq = Number(n, "freq", 440, a, 1, 20000);
        }
        tr.notes.push_back(note);
      }
    } else {
      Fail(at + "notes", "must be a sequence such as \"C5/1 E5/1\" or a list of notes");
    }
    return tr;
  }

  double Frequency(const std::string& name, const std::string& field) const {
    try {
      return NoteFrequency(name);
    } catch (const std::invalid_argument&) {
      Fail(field, "\"" + name + "\" is not a note name such as C5, F#4 or Bb3");
    }
  }

  // "C5/1 E5/0.5 -/1 C4+E4+G4/2": notes in order, each lasting its beats; "-" is a rest.
  void ReadSequence(const std::string& seq, const std::string& field, Track& tr) {
    std::istringstream in(seq);
    std::string token;
    // Running start time in seconds. At 0.625 s a beat, "C5/1 -/1 C4+E4/2" puts C5 at 0, lets the
    // rest move the time on to 1.25 and starts both chord notes there, each 1.25 s long.
    double t = 0;
    while (in >> token) {
      size_t slash = token.find('/');
      double beats = 1;
      if (slash != std::string::npos) {
        char* end = nullptr;
        std::string len = token.substr(slash + 1);
        beats = std::strtod(len.c_str(), &end);
        // Refuses an empty length, trailing characters as in "C5/1x", and zero or negative values.
        if (end == len.c_str() || *end || !(beats > 0)) Fail(field, "\"" + token + "\": the length after '/' must be a positive number");
      }
      std::string names = token.substr(0, slash);
      if (names != "-") {
        std::istringstream chord(names);
        std::string n;
        while (std::getline(chord, n, '+')) tr.notes.push_back({t, beats * beat_, Frequency(n, field), 1});
      }
      t += beats * beat_;
    }
  }

  std::string file_;
  double beat_ = 1;
};

}  // namespace

double NoteFrequency(const std::string& name) {
  static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  if (name.size() < 2) throw std::invalid_argument(name);
  auto s = steps.find(name[0]);
  if (s == steps.end()) throw std::invalid_argument(name);
  int semis = s->second;
  size_t i = 1;
  if (name[i] == '#') ++semis, ++i;
  else if (name[i] == 'b') --semis, ++i;
  // The length test comes first, so "C#" is refused before its missing digit is looked at, and so
  // are longer names such as C10.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') throw std::invalid_argument(name);
  int octave = name[i] - '0';
  return 440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0);
}

Recipe ParseRecipe(const std::string& jsonText, const std::string& fileName) { return Reader(fileName).Read(jsonText); }

}  // namespace soundbake
