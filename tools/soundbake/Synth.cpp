/*
 * Renders a recipe by adding up its notes track by track. Each track gets its own buffer, in which
 * every note runs its own phase and envelope, and a filter then passes once over the summed notes.
 * Render mixes these buffers, folds or drops what lies past the end, and applies gain and
 * clamping. Noise comes from the recipe's seed, raised by one per track, so noise tracks differ
 * yet repeat from run to run.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundbake {
namespace {

double EnvelopeAt(const Envelope& e, double t, double length) {
  auto held = [&](double x) {
    if (x < e.attack) return x / e.attack;
    if (x < e.attack + e.decay) return 1 - (1 - e.sustain) * (x - e.attack) / e.decay;
    return e.sustain;
  };
  if (t < 0) return 0;
  if (t < length) return held(t);
  if (e.release <= 0) return 0;
  double r = (t - length) / e.release;
  return r >= 1 ? 0 : held(length) * (1 - r) * (1 - r);  // a soft, curved tail
}

// Band-limited corrections for the hard edges of saw and square waves.
double PolyBlep(double phase, double dt) {
  // Only samples within one phase step of the wrap are changed. At phase 0 the result is -1, which
  // lifts the saw from -1 to 0, the middle of its jump.
  if (phase < dt) {
    double x = phase / dt;
    return x + x - x * x - 1;
  }
  if (phase > 1 - dt) {
    double x = (phase - 1) / dt;
    return x * x + x + x + 1;
  }
  return 0;
}

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  Biquad(FilterType type, double cutoff, double q, int rate) {
    double w = 2 * M_PI * std::min(cutoff, rate * 0.45) / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    switch (type) {
      case FilterType::Lowpass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
      case FilterType::Highpass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
      case FilterType::Bandpass: b0 = alpha, b1 = 0, b2 = -alpha; break;
      case FilterType::None: a0 = 1; break;
    }
    if (type == FilterType::None) return;
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  // The first state must be updated before the second, because it needs the second's old value.
  double Step(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

std::vector<double> RenderTrack(const Track& tr, int rate, size_t frames, unsigned seed) {
  std::vector<double> out(frames, 0.0);
  uint32_t noise = seed * 2654435761u + 12345u;
  for (const Note& n : tr.notes) {
    size_t start = size_t(n.at * rate);
    size_t end = std::min(frames, size_t((n.at + n.length + tr.envelope.release) * rate) + 1);
    double phase = 0;
    for (size_t i = start; i < end; ++i) {
      double t = double(i - start) / rate;
      double env = EnvelopeAt(tr.envelope, t, n.length);
      // The time test keeps a note alive while its envelope is 0 at the start of the attack or
      // during a silent sustain.
      if (env <= 0 && t > n.length) break;
      double progress = n.length > 0 ? std::min(1.0, t / n.length) : 1;
      double semis = tr.bend * progress + tr.vibratoDepth * std::sin(2 * M_PI * tr.vibratoRate * t);
      double dt = n.freq * std::pow(2.0, semis / 12) / rate;
      double v = 0;
      switch (tr.wave) {
        case Wave::Sine: v = std::sin(2 * M_PI * phase); break;
        case Wave::Triangle: v = 1 - 4 * std::fabs(phase - 0.5); break;
        case Wave::Saw: v = 2 * phase - 1 - PolyBlep(phase, dt); break;
        case Wave::Square:
          v = (phase < 0.5 ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
          break;
        case Wave::Noise:
          noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
          v = noise / 2147483648.0 - 1;
          break;
      }
      // Phase is accumulated rather than computed from t, so bend and vibrato change the pitch
      // without a jump in the wave.
      phase += dt;
      phase -= std::floor(phase);
      // Uses the frame index, not the note's time, so all notes of a track share one wobble. Depth
      // 0.6 swings between 0.4 and 1.
      double trem = 1 - tr.tremoloDepth * (0.5 + 0.5 * std::sin(2 * M_PI * tr.tremoloRate * (double(i) / rate)));
      out[i] += v * env * n.velocity * tr.volume * trem;
    }
  }
  if (tr.filter != FilterType::None) {
    Biquad f(tr.filter, tr.cutoff, tr.q, rate);
    for (double& s : out) s = f.Step(s);
  }
  return out;
}

}  // namespace

std::vector<float> Render(const Recipe& r) {
  double lastEnd = 0;
  for (auto& t : r.tracks)
    for (auto& n : t.notes) lastEnd = std::max(lastEnd, n.at + n.length + t.envelope.release);
  const size_t length = size_t(std::ceil((r.length > 0 ? r.length : lastEnd) * r.sampleRate));
  // Tracks render past the end so that loops can fold their tails back onto the start.
  const size_t frames = std::max(length, size_t(std::ceil(lastEnd * r.sampleRate)) + 1);
  std::vector<double> mix(std::max<size_t>(length, 1), 0.0);
  unsigned seed = r.seed;
  for (auto& t : r.tracks) {
    auto track = RenderTrack(t, r.sampleRate, frames, seed++);
    for (size_t i = 0; i < track.size(); ++i) {
      if (i < length) mix[i] += track[i];
      else if (r.loop) mix[i % length] += track[i];
    }
  }
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = float(std::clamp(mix[i] * r.gain, -1.0, 1.0));
  // A one-shot fades over its last few milliseconds so it never ends in a click.
  if (!r.loop) {
    size_t fade = std::min(out.size(), size_t(r.sampleRate / 200));
    // Runs backwards from the last sample, which gets 0; at 44100 Hz the fade covers 220 frames.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
  }
  return out;
}

}  // namespace soundbake
