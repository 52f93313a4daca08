/*
 * Builds each sound effect from sums of decaying tones, filtered noise and brass-like voices, then
 * turns it into 16-bit samples. synthesize() checks its arguments, has make() mix one effect into
 * a float Track, scales that to the effect's entry in kPeakDb and fades the end. The add_
 * functions add to what the track already holds, so overlapping events sum freely and may pass 1.0
 * before the scaling. Randomness comes from Noise with fixed seeds, which keeps the output
 * repeatable. wav_bytes() and measure() work on the finished Pcm alone.
 */
#include "art/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "art/pixels.h"

namespace zorvi::art {

namespace {

constexpr double kTau = 6.283185307179586;
// Peak level of each effect in dB of full scale: the quick card sounds
// peak highest, the long tunes lower, so that none sounds louder than the
// others (their RMS levels stay within about 8 dB).
constexpr double kPeakDb[kSoundEffectCount] = {-3, -3, -3, -3, -3, -4, -7, -5, -4, -4, -3, -5, -3, -3, -4, -4};

// A mono float track that effects are mixed into.
struct Track {
  int rate;
  std::vector<float> s;
  Track(int r, double seconds) : rate(r), s(static_cast<std::size_t>(seconds * r), 0.0f) {}
  // Turns seconds into a sample index, rounding down. Negative times become 0, but the result may
  // lie past the end, so callers limit it to the track's size.
  std::size_t at(double t) const { return static_cast<std::size_t>(std::max(0.0, t) * rate); }
};

// Small deterministic noise source.
struct Noise {
  std::uint32_t state;
  // The shifts and xors in next() can never leave a state of zero, so the + 1 matters: seed 0
  // starts at 1. The multiplication wraps at 32 bits and spreads neighbouring seeds such as 40 and
  // 41 far apart.
  explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to the range from -1 up to, but not including, 1.
    return (state / 4294967296.0) * 2 - 1;
  }
};

// A tone with harmonic or inharmonic partials and an exponential decay.
struct Tone {
  // make() fills these fields by position, so their order matters: {170, 0.7, 0.001, 0.035, {...},
  // 0, -24} means no vibrato and a glide of -24.
  double freq;
  double amp = 0.5;
  double attack = 0.005;
  double decay = 0.3;           // time constant, seconds
  std::vector<std::pair<double, double>> partials = {{1, 1}};  // ratio, level
  double vibrato = 0;           // depth in semitones at 5.5 Hz
  double glide = 0;             // semitones per second
};

// Adds one tone, limited to the track's end; a start past the end adds nothing. Fixed pitches use
// a cheap rotation per partial, while a glide or vibrato needs a running phase, because the step
// then changes with every sample.
void add_tone(Track& tr, double start, double length, const Tone& t) {
  const std::size_t a = tr.at(start), b = std::min(tr.s.size(), tr.at(start + length));
  std::vector<double> phase(t.partials.size(), 0.0);
  const bool steady = t.glide == 0 && t.vibrato == 0;
  const std::size_t n = t.partials.size();
  std::vector<double> sine(n, 0.0), cosine(n, 1.0), turn_sin(n), turn_cos(n);
  for (std::size_t p = 0; p < n; ++p) {
    const double w = kTau * t.freq * t.partials[p].first / tr.rate;
    turn_sin[p] = std::sin(w);
    turn_cos[p] = std::cos(w);
  }
  // With a decay of 0.3 s at 44100 Hz, 13230 multiplications by this factor bring the level to
  // 1/e, about 0.37.
  const double fall = std::exp(-1.0 / (t.decay * tr.rate));  // the decay, one sample at a time
  double decay = 1;
  for (std::size_t i = a; i < b; ++i, decay *= fall) {
    const double x = static_cast<double>(i - a) / tr.rate;
    // Attack, decay and a 10 ms closing ramp multiply together. The decay already runs during the
    // attack, so a tone peaks somewhat below amp. A tone cut short by the track's end misses the
    // ramp and relies on the fade in synthesize().
    const double env = std::min(1.0, x / t.attack) * decay * std::min(1.0, (length - x) / 0.01);  // no click at the cut
    double v = 0;
    if (steady) {
      // A steady partial is a point turning on a circle: rotate it, no sine.
      for (std::size_t p = 0; p < t.partials.size(); ++p) {
        // The old sine is kept because both updates need it; using the new one in the cosine line
        // would spoil the rotation.
        const double s0 = sine[p];
        sine[p] = s0 * turn_cos[p] + cosine[p] * turn_sin[p];
        cosine[p] = cosine[p] * turn_cos[p] - s0 * turn_sin[p];
        v += t.partials[p].second * s0;
      }
    } else {
      // Twelve semitones double the frequency. CardPut's 170 Hz thump at -24 semitones per second
      // has dropped 2.88 semitones after 0.12 s, to about 144 Hz.
      const double f = t.freq * std::pow(2.0, (t.glide * x + t.vibrato * std::sin(kTau * 5.5 * x)) / 12);
      for (std::size_t p = 0; p < t.partials.size(); ++p) {
        phase[p] += kTau * f * t.partials[p].first / tr.rate;
        // One subtraction is enough as long as a partial stays below the sample rate, since the
        // step is then under a full turn.
        if (phase[p] > kTau) phase[p] -= kTau;
        v += t.partials[p].second * std::sin(phase[p]);
      }
    }
    tr.s[i] += static_cast<float>(t.amp * env * v);
  }
}

// Band-passed noise whose centre slides from f0 to f1: swishes, slides, taps.
void add_swish(Track& tr, double start, double length, double f0, double f1, double amp, double attack, double q,
               std::uint32_t seed) {
  Noise noise(seed);
  const std::size_t a = tr.at(start), b = std::min(tr.s.size(), tr.at(start + length));
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0, alpha = 0, cosw = 0;
  for (std::size_t i = a; i < b; ++i) {
    const double x = static_cast<double>(i - a) / tr.rate, u = x / length;
    // Counted from a rather than from 0, so the first sample always sets alpha and cosw before the
    // filter uses them.
    if ((i - a) % 16 == 0) {  // the filter's centre moves slowly: retune it every 16 samples
      // The slide is even in pitch, not in Hz: from 3200 to 1100 the halfway point is about 1876
      // Hz, their geometric mean. Both frequencies must therefore be above zero.
      const double w = kTau * f0 * std::pow(f1 / f0, u) / tr.rate;
      alpha = std::sin(w) / (2 * q);
      cosw = std::cos(w);
    }
    const double a0 = 1 + alpha, in = noise.next();
    // A two-pole band-pass with unit gain at its centre; a larger q makes the band narrower. It
    // needs the last two inputs and outputs, shifted along in the next line only after y is known.
    const double y = (alpha * in - alpha * x2 + 2 * cosw * y1 - (1 - alpha) * y2) / a0;
    x2 = x1, x1 = in, y2 = y1, y1 = y;
    const double env = std::min(1.0, x / attack) * (1 - u) * (1 - u);
    tr.s[i] += static_cast<float>(amp * env * y * 4);
  }
}

// A brass-like voice: a sawtooth through a softening low-pass.
void add_brass(Track& tr, double start, double length, double freq, double amp) {
  const std::size_t a = tr.at(start), b = std::min(tr.s.size(), tr.at(start + length));
  double phase = 0, lp = 0;
  for (std::size_t i = a; i < b; ++i) {
    const double x = static_cast<double>(i - a) / tr.rate;
    phase += freq * (1 + 0.003 * std::sin(kTau * 5 * x)) / tr.rate;
    // Phase counts cycles rather than radians, so dropping the whole part keeps it in 0..1 and the
    // sawtooth in -1..1.
    phase -= std::floor(phase);
    const double saw = 2 * phase - 1;
    // The tone opens and then dulls: the cutoff climbs from 900 Hz to about 3200 Hz at 0.06 s,
    // then sinks back towards 900.
    const double cutoff = 900 + 2600 * std::min(1.0, x / 0.06) * std::exp(-x / 0.5);
    // One-pole smoothing factor for that cutoff: at 44100 Hz, 900 Hz gives about 0.12, so lp
    // covers 12% of its distance to the saw per sample.
    const double k = 1 - std::exp(-kTau * cutoff / tr.rate);
    lp += k * (saw - lp);
    // Rises over 30 ms, settles towards 0.75 and closes over the last 80 ms. A fanfare note of
    // 0.13 s thus begins to close at 0.05 s.
    const double env = std::min(1.0, x / 0.03) * std::min(1.0, (length - x) / 0.08) * (0.75 + 0.25 * std::exp(-x / 0.2));
    tr.s[i] += static_cast<float>(amp * env * lp);
  }
}

// Partials as frequency ratio and level. Ratios that aren't whole numbers, such as 2.76, give the
// struck, metallic colour.
const std::vector<std::pair<double, double>> kBell = {{1, 1}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.06}};
const std::vector<std::pair<double, double>> kChime = {{1, 1}, {2.76, 0.35}, {5.4, 0.12}, {8.93, 0.05}};
const std::vector<std::pair<double, double>> kMetal = {{1, 1}, {1.51, 0.6}, {2.02, 0.4}, {2.73, 0.25}};

// Equal temperament around A4: 0 gives 440 Hz, 12 gives 880 and 3 gives about 523 (C5).
double note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// Lays out one effect, unscaled; only the balance between its parts matters here, since
// synthesize() sets the overall level. Each swish has its own seed, because equal seeds would
// repeat the same noise.
Track make(SoundEffect e, int rate) {
  switch (e) {
    case SoundEffect::CardDeal1: {
      Track t(rate, 0.18);
      add_swish(t, 0, 0.17, 3200, 1100, 0.5, 0.012, 1.2, 11);
      return t;
    }
    case SoundEffect::CardDeal2: {
      Track t(rate, 0.15);
      add_swish(t, 0, 0.11, 5200, 2200, 0.5, 0.006, 1.4, 12);
      add_swish(t, 0.1, 0.04, 1800, 900, 0.5, 0.001, 2.0, 13);
      return t;
    }
    case SoundEffect::CardPull: {
      Track t(rate, 0.26);
      add_swish(t, 0, 0.25, 700, 3600, 0.45, 0.09, 1.0, 21);
      return t;
    }
    case SoundEffect::CardPut: {
      Track t(rate, 0.13);
      add_tone(t, 0, 0.12, {170, 0.7, 0.001, 0.035, {{1, 1}, {2.1, 0.3}}, 0, -24});
      add_swish(t, 0, 0.03, 2600, 1500, 0.6, 0.0005, 1.5, 31);
      return t;
    }
    case SoundEffect::CardShuffleCut: {
      Track t(rate, 0.78);
      // A riffle speeding up, then the cut landing on the pack.
      double at = 0;
      for (int i = 0; i < 16; ++i) {
        add_swish(t, at, 0.035, 4200 - i * 90.0, 2000, 0.35, 0.0008, 1.8, 40u + static_cast<std::uint32_t>(i));
        // The gap shrinks from 42 ms to 21 ms, so the last riffle click starts at about 0.48 s,
        // clear of the cut at 0.62.
        at += 0.042 - i * 0.0014;
      }
      add_tone(t, 0.62, 0.14, {150, 0.6, 0.001, 0.04, {{1, 1}, {2.3, 0.25}}, 0, -20});
      add_swish(t, 0.62, 0.05, 2400, 1200, 0.5, 0.0008, 1.3, 60);
      return t;
    }
    case SoundEffect::GameWin: {
      Track t(rate, 1.3);
      const int arp[] = {3, 7, 10, 15};  // C5 E5 G5 C6
      for (int i = 0; i < 4; ++i)
        add_tone(t, i * 0.12, 1.3 - i * 0.12, {note(arp[i]), 0.3, 0.004, i == 3 ? 0.45 : 0.22, kBell});
      return t;
    }
    case SoundEffect::GameLoose: {
      Track t(rate, 1.35);
      const int fall[] = {-2, -3, -4};  // G4 F#4 F4, then a long E4
      for (int i = 0; i < 3; ++i)
        add_tone(t, i * 0.26, 0.3, {note(fall[i]), 0.35, 0.02, 0.25, {{1, 1}, {2, 0.25}, {3, 0.1}}});
      // The 0.25 semitones of vibrato send this note through add_tone's phase branch.
      add_tone(t, 0.78, 0.56, {note(-5), 0.35, 0.02, 0.45, {{1, 1}, {2, 0.25}, {3, 0.1}}, 0.25});
      return t;
    }
    case SoundEffect::CoinCollect: {
      Track t(rate, 0.45);
      add_tone(t, 0, 0.09, {note(14), 0.3, 0.002, 0.2, {{1, 1}, {3, 0.2}}});   // B5
      // Starts just as the first note enters its 10 ms closing ramp, so the two cross over.
      add_tone(t, 0.08, 0.37, {note(19), 0.32, 0.002, 0.14, {{1, 1}, {3, 0.2}}}); // E6
      return t;
    }
    case SoundEffect::Ding: {
      Track t(rate, 0.8);
      add_tone(t, 0, 0.8, {note(15), 0.4, 0.002, 0.28, kChime});
      return t;
    }
    case SoundEffect::MagicChestFull: {
      Track t(rate, 1.1);
      const int rise[] = {3, 7, 10, 15, 19, 22, 27};
      for (int i = 0; i < 7; ++i)
        add_tone(t, i * 0.07, 1.1 - i * 0.07, {note(rise[i]), 0.2, 0.003, 0.3, kBell});
      Noise pick(91);
      for (int i = 0; i < 10; ++i)
        add_tone(t, 0.45 + i * 0.05, 0.2, {3000 + 2500 * (pick.next() + 1) / 2, 0.07, 0.001, 0.05});
      return t;
    }
    case SoundEffect::CardFlick: {
      Track t(rate, 0.07);
      add_swish(t, 0, 0.02, 7000, 4000, 0.6, 0.0003, 1.5, 101);
      add_tone(t, 0, 0.06, {2100, 0.25, 0.0005, 0.012});
      return t;
    }
    case SoundEffect::GameDeclare: {
      Track t(rate, 0.85);
      for (int f : {-14, -7, -2}) add_brass(t, 0, 0.22, note(f), 0.16);  // G3 D4 G4
      for (int f : {-9, -2, 3}) add_brass(t, 0.26, 0.58, note(f), 0.16);  // C4 G4 C5
      return t;
    }
    case SoundEffect::ChipCollect: {
      Track t(rate, 0.55);
      const double times[] = {0, 0.06, 0.13, 0.19, 0.27, 0.33};
      for (int i = 0; i < 6; ++i) {
        add_tone(t, times[i], 0.2, {2900.0 + 230 * i, 0.22, 0.0005, 0.035, kMetal});
        add_swish(t, times[i], 0.015, 6000, 4000, 0.25, 0.0003, 2, 120u + static_cast<std::uint32_t>(i));
      }
      return t;
    }
    case SoundEffect::GameAward: {
      Track t(rate, 1.8);
      const int fanfare[] = {-9, -5, -2};  // C4 E4 G4
      // The + 12 lifts these notes an octave, so C5, E5 and G5 sound, the last ending at 0.41 s,
      // before the chord.
      for (int i = 0; i < 3; ++i) add_brass(t, i * 0.14, 0.13, note(fanfare[i] + 12), 0.2);
      for (int f : {3, 7, 10}) add_brass(t, 0.44, 1.3, note(f), 0.14);  // C5 E5 G5
      for (int f : {15, 19, 22, 27})
        add_tone(t, 0.44, 1.36, {note(f), 0.1, 0.003, 0.5, kBell});
      return t;
    }
    case SoundEffect::ScorePoint: {
      Track t(rate, 0.28);
      add_tone(t, 0, 0.1, {note(10), 0.35, 0.002, 0.06, {{1, 1}, {2, 0.4}, {3, 0.15}}});   // G5
      add_tone(t, 0.08, 0.2, {note(17), 0.35, 0.002, 0.08, {{1, 1}, {2, 0.4}, {3, 0.15}}}); // D6
      return t;
    }
    case SoundEffect::DiamondSparkle: {
      Track t(rate, 0.9);
      Noise pick(151);
      for (int i = 0; i < 16; ++i) {
        // Time is drawn first and pitch second from one noise sequence; swapping the draws changes
        // the sound. The last sparkle runs past the 0.9 s track and is cut there.
        const double at = 0.02 + i * 0.045 + 0.015 * pick.next();
        add_tone(t, at, 0.25, {2200 + 3800 * (pick.next() + 1) / 2, 0.12, 0.001, 0.06, {{1, 1}, {2.4, 0.2}}});
      }
      add_swish(t, 0, 0.85, 9000, 6000, 0.05, 0.2, 3, 152);
      return t;
    }
  }
  throw ArtError("no such sound effect");
}

}  // namespace

const char* sound_name(SoundEffect e) {
  // Must keep the order of the enumerators, whose values are the indexes.
  static const char* const names[kSoundEffectCount] = {
      "CardDeal1", "CardDeal2", "CardPull", "CardPut", "CardShuffleCut", "GameWin", "GameLoose", "CoinCollect",
      "Ding", "MagicChestFull", "CardFlick", "GameDeclare", "ChipCollect", "GameAward", "ScorePoint", "DiamondSparkle"};
  const int i = static_cast<int>(e);
  return i >= 0 && i < kSoundEffectCount ? names[i] : "?";
}

double peak_db(SoundEffect effect) { return kPeakDb[static_cast<int>(effect)]; }

Pcm synthesize(SoundEffect effect, int rate) {
  // Comes before make() and the kPeakDb lookup, which uses the value as an index.
  if (static_cast<int>(effect) < 0 || static_cast<int>(effect) >= kSoundEffectCount) throw ArtError("no such sound effect");
  if (rate < 8000 || rate > 192000) throw ArtError("sample rate out of range: " + std::to_string(rate));
  Track t = make(effect, rate);
  // Level every effect to the same peak, and fade the last milliseconds.
  float peak = 0;
  for (float v : t.s) peak = std::max(peak, std::abs(v));
  const double target = std::pow(10.0, kPeakDb[static_cast<int>(effect)] / 20);
  // For -3 dB the target is about 0.708, so a raw peak of 0.5 gets a gain of about 1.42. A silent
  // track gets 0 instead of a division by zero.
  const double gain = peak > 0 ? target / peak : 0;
  const std::size_t fade = std::min(t.s.size(), static_cast<std::size_t>(0.004 * rate));
  Pcm out;
  out.rate = rate;
  out.samples.resize(t.s.size());
  for (std::size_t i = 0; i < t.s.size(); ++i) {
    double v = t.s[i] * gain;
    const std::size_t left = t.s.size() - i;
    // At 44100 Hz the fade covers 176 samples, scaled from 175/176 down to 0, so every effect ends
    // on exact silence.
    if (left <= fade) v *= static_cast<double>(left - 1) / fade;
    out.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  return out;
}

std::array<Pcm, kSoundEffectCount> synthesize_all(int rate) {
  std::array<Pcm, kSoundEffectCount> all;
  for (int i = 0; i < kSoundEffectCount; ++i) all[static_cast<std::size_t>(i)] = synthesize(static_cast<SoundEffect>(i), rate);
  return all;
}

// Writes a 44-byte header and then the samples, byte by byte, so the result is little-endian on
// any host. For 100 samples, data is 200, the RIFF size is 236 (all but the first 8 bytes) and the
// whole image is 244 bytes.
std::vector<std::uint8_t> wav_bytes(const Pcm& pcm) {
  std::vector<std::uint8_t> b;
  b.reserve(44 + pcm.samples.size() * 2);
  auto u32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&b](std::uint16_t v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
  auto tag = [&b](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i])); };
  const auto data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  tag("RIFF"); u32(36 + data); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(pcm.rate));
  u32(static_cast<std::uint32_t>(pcm.rate * 2)); u16(2); u16(16);
  tag("data"); u32(data);
  // The cast keeps the two's complement bits: -2 becomes the bytes FE FF.
  for (std::int16_t s : pcm.samples) u16(static_cast<std::uint16_t>(s));
  return b;
}

SoundFigures measure(const Pcm& pcm) {
  SoundFigures f;
  f.seconds = pcm.seconds();
  double sum = 0;
  for (std::int16_t s : pcm.samples) {
    const double v = std::abs(s / 32768.0);
    f.peak = std::max(f.peak, v);
    sum += v * v;
    // synthesize() scales by 32767, so full scale is ±32767 there; -32768 from other sources
    // counts too.
    if (s >= 32767 || s <= -32767) ++f.clipped;
  }
  // An empty Pcm reports 0 rather than dividing by zero.
  f.rms = pcm.samples.empty() ? 0 : std::sqrt(sum / pcm.samples.size());
  return f;
}

}  // namespace zorvi::art
