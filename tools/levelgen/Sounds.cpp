/*
 * Synthesizes named sound effects and a looping piece of music as 16-bit mono WAV data and writes
 * them to a folder. A name is checked against the list of known sounds, then Music or Effect lays
 * voices on a Track, Finish scales the mix to 16-bit samples and Wav puts the header in front.
 * Voices are summed into one buffer of doubles, so they may overlap freely and only their relative
 * gains matter. Noise bursts in a Track share one generator, so their order shapes the result,
 * while a fixed seed keeps each sound independent of those made before it.
 */
#include "levelgen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <stdexcept>

#include "platform/io/Files.h"

namespace levelgen {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Shape turns each of these into a formula; Bell and Pluck have overtones that die away faster
// than the fundamental, the other three keep their timbre for the whole voice.
enum class Wave { Sine, Triangle, Soft, Bell, Pluck };

// One voice: a tone that glides exponentially from f0 to f1, shaped by an attack ramp and
// an exponential decay, cut off smoothly at `length` seconds.
struct Tone {
  // The sounds below fill a Tone by position (start, length, f0, f1, wave, attack, decay, gain,
  // vibrato), so moving or inserting a field would silently change their meaning.
  double start = 0;
  double length = 0.2;
  double f0 = 440, f1 = 0;  // f1 = 0: no glide
  Wave wave = Wave::Sine;
  double attack = 0.005;
  double decay = 0.15;  // time constant of the exponential fall; 0: flat
  double gain = 0.5;
  double vibrato = 0;   // depth in semitones, at 5 Hz
};

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(3), a C, is
// about 523 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

class Track {
public:
  // Rounds to the nearest sample, so a product that lands just below a whole number does not cost
  // the loop a sample; 12.8 s gives 564480.
  explicit Track(double seconds) : samples_(std::size_t(seconds * kSoundRate + 0.5), 0.0) {}

  // A one-shot track is at least `seconds` long and grows to hold every voice. Wrapping
  // voices carry their tail past the end round to the start, so the track loops
  // without a seam.
  void SetWrapping(bool wrap) { wrap_ = wrap; }

  // Mixes one voice into the track, sample by sample: oscillator value times envelope times gain,
  // handed to Put, which deals with samples past the end.
  void Add(const Tone& t) {
    // The glide is a frequency ratio, so equal times cover equal musical intervals: from 600 to
    // 2400 Hz the ratio is 4 and the halfway point is 600 * 4^0.5 = 1200 Hz, not 1500.
    const double glide = t.f1 > 0 ? t.f1 / t.f0 : 1.0;
    const std::size_t first = std::size_t(t.start * kSoundRate);
    const std::size_t count = std::size_t(t.length * kSoundRate);
    // The phase is summed step by step instead of computed as frequency times time; with a gliding
    // or vibrating pitch the latter would give wrong frequencies.
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double time = double(i) / kSoundRate;
      const double along = time / t.length;
      double freq = t.f0 * std::pow(glide, along);
      // Vibrato swings the pitch by a fraction of a semitone either way: a depth of 0.3 multiplies
      // the frequency by at most 2^(0.3 / 12), about 1.017.
      if (t.vibrato > 0) freq *= std::pow(2.0, t.vibrato * std::sin(kTau * 5.0 * time) / 12.0);
      phase += kTau * freq / kSoundRate;
      const double value = Shape(t.wave, phase, time);
      Put(first + i, value * Envelope(t.attack, t.decay, t.length, time) * t.gain);
    }
  }

  // Noise through a one-pole low-pass (cutoff in Hz) and, when `highPass`, with the low part
  // taken away; the cutoff glides from c0 to c1.
  void AddNoise(double start, double length, double c0, double c1, double attack, double decay, double gain,
                bool highPass = false) {
    const std::size_t first = std::size_t(start * kSoundRate);
    const std::size_t count = std::size_t(length * kSoundRate);
    // The filter starts from silence for each burst, so nothing of an earlier burst leaks into
    // this one.
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double time = double(i) / kSoundRate;
      // Unlike the pitch of a Tone, the cutoff moves in a straight line in Hz.
      const double cutoff = c0 + (c1 - c0) * time / length;
      // The share of the gap to the new input that the filter closes per sample. At 600 Hz it is
      // about 0.08, a dull rumble; at 6000 Hz about 0.57, which lets much more of the hiss
      // through.
      const double a = 1.0 - std::exp(-kTau * cutoff / kSoundRate);
      const double white = NextNoise();
      low += a * (white - low);
      // Subtracting the low part leaves the high part. The low-passed noise is doubled because
      // filtering takes away much of its level.
      const double value = highPass ? white - low : low * 2.0;
      Put(first + i, value * Envelope(attack, decay, length, time) * gain);
    }
  }

  // The samples scaled so that the loudest one sits at `peak` (of full scale).
  std::vector<std::int16_t> Finish(double peak) const {
    // The tiny floor keeps a silent track from dividing by zero; it then comes out as zeros.
    double top = 1e-9;
    for (double s : samples_) top = std::max(top, std::abs(s));
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      // With a peak of 0.7 the loudest sample becomes 0.7 * 32767, rounded to 22937. Scaling by
      // 32767 and not 32768 keeps full scale of either sign inside int16.
      out[i] = std::int16_t(std::lround(std::clamp(samples_[i] / top * peak, -1.0, 1.0) * 32767.0));
    }
    return out;
  }

private:
  // The value of a waveform at a phase in radians; `time` counts from the start of the voice and
  // only drives the fading overtones. Soft, Bell and Pluck can exceed 1, which Finish evens out.
  static double Shape(Wave wave, double phase, double time) {
    switch (wave) {
      case Wave::Sine: return std::sin(phase);
      // asin(sin(x)) is a triangle between -pi/2 and pi/2; the factor brings it to -1..1.
      case Wave::Triangle: return 2.0 / std::numbers::pi * std::asin(std::sin(phase));
      case Wave::Soft: return std::sin(phase) + std::sin(3 * phase) / 6.0 + std::sin(5 * phase) / 15.0;
      // Overtones at 2.76 and 5.4 times the pitch are not whole multiples, which gives the
      // metallic ring; they fade with time constants of 1/6 s and 1/12 s.
      case Wave::Bell:
        return std::sin(phase) + 0.5 * std::sin(2.76 * phase) * std::exp(-time * 6.0) +
               0.25 * std::sin(5.4 * phase) * std::exp(-time * 12.0);
      case Wave::Pluck: return std::sin(phase) + 0.4 * std::sin(2 * phase) * std::exp(-time * 18.0);
    }
    return 0;
  }

  // Attack ramp times exponential fall times a closing fade. A zero attack or decay switches that
  // part off.
  static double Envelope(double attack, double decay, double length, double time) {
    double e = attack > 0 ? std::min(1.0, time / attack) : 1.0;
    if (decay > 0) e *= std::exp(-time / decay);
    // The fade to zero avoids a click at the cut. It takes 10 ms, or a quarter of a voice shorter
    // than 40 ms: a 20 ms tick fades over its last 5 ms.
    const double release = std::min(0.01, length / 4);
    if (time > length - release) e *= std::max(0.0, (length - time) / release);
    return e;
  }

  // Adds to what is already there, so overlapping voices mix. An index past the end either wraps
  // or extends the track, depending on wrap_.
  void Put(std::size_t index, double value) {
    if (index >= samples_.size()) {
      // A one-shot sound grows to hold every tail; a loop folds it back onto its start.
      if (wrap_ && !samples_.empty()) {
        index %= samples_.size();
      } else {
        samples_.resize(index + 1, 0.0);
      }
    }
    samples_[index] += value;
  }

  // A xorshift generator, deterministic on purpose. Its state can never become zero from a nonzero
  // seed, and the result lies strictly between -1 and 1.
  double NextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return double(noise_) / 2147483648.0 - 1.0;
  }

  std::vector<double> samples_;
  // Read at the moment a sample is put down, so SetWrapping has to come before the first voice
  // that runs past the end.
  bool wrap_ = false;
  std::uint32_t noise_ = 0x9E3779B9u;
};

// Writes the low byte first, the order WAV requires, whatever the byte order of the machine.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, std::uint16_t(v & 0xFFFF));
  Put16(out, std::uint16_t(v >> 16));
}

// Builds a 44-byte header and the samples after it. Each sample takes two bytes, so the data chunk
// has an even length and needs no padding byte.
std::string Wav(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own tag and size field, the first 8 of the 44 header bytes.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  // Length of the format fields that follow: format, channels, sample rate, bytes per second,
  // bytes per frame, bits per sample.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSoundRate);
  Put32(out, kSoundRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, std::uint16_t(s));
  return out;
}

// A short rising or falling run of notes, each one `step` seconds after the one before.
void Run(Track& t, double start, double step, const std::vector<int>& notes, Wave wave, double length, double decay,
         double gain) {
  for (std::size_t i = 0; i < notes.size(); ++i) {
    t.Add({start + step * double(i), length, Note(notes[i]), 0, wave, 0.004, decay, gain});
  }
}

// A bell note with a quieter, quicker-fading sine an octave above it for the sparkle.
void Chime(Track& t, double start, int note, double gain = 0.5) {
  t.Add({start, 0.6, Note(note), 0, Wave::Bell, 0.002, 0.18, gain});
  t.Add({start, 0.4, Note(note + 12), 0, Wave::Sine, 0.002, 0.08, gain * 0.3});
}

// Two high partials about a fifth apart and a 30 ms burst of bright noise for the moment of
// contact.
void Clink(Track& t, double start, double gain) {
  t.Add({start, 0.25, 2637, 0, Wave::Bell, 0.001, 0.06, gain});
  t.Add({start, 0.2, 3951, 0, Wave::Sine, 0.001, 0.04, gain * 0.5});
  t.AddNoise(start, 0.03, 6000, 6000, 0.0005, 0.01, gain * 0.3, true);
}

// The noise swells over the first 45% of the length and then holds, since a decay of 0 means flat;
// the envelope's closing fade ends it.
void Whoosh(Track& t, double length, double c0, double c1, double gain) {
  t.AddNoise(0, length, c0, c1, length * 0.45, 0, gain);
}

// The music: a slow C - Am - F - G progression of soft pads, a plucked arpeggio and a
// round bass, at 75 beats a minute; four bars make one loop of 12.8 s.
Track Music() {
  constexpr double beat = 60.0 / 75.0;
  Track t(16 * beat);
  // Set before any voice is added. The last pad starts at 9.6 s and lasts 3.52 s, so its final
  // 0.32 s sound over the start of the loop.
  t.SetWrapping(true);
  // Chord roots relative to A4 (C4 = -9, A3 = -12, F3 = -16, G3 = -14) with their triads.
  const std::vector<std::vector<int>> chords = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  // Bass notes, one per bar, an octave below the first note of each chord; this list and `chords`
  // must stay equally long.
  const std::vector<int> roots = {-21, -24, -28, -26};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double at = double(bar) * 4 * beat;
    // Pads last 4.4 beats in a 4-beat bar, so each one overlaps the slow attack of the next.
    for (int n : chords[bar]) t.Add({at, 4.4 * beat, Note(n), 0, Wave::Triangle, 1.2, 0, 0.10, 0.08});
    t.Add({at, 2 * beat, Note(roots[bar]), 0, Wave::Sine, 0.03, 1.2, 0.30});
    t.Add({at + 2 * beat, 2 * beat, Note(roots[bar] + 7), 0, Wave::Sine, 0.03, 1.2, 0.22});
    // The arpeggio climbs the chord an octave up and turns back.
    const std::vector<int> order = {0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t k = 0; k < order.size(); ++k) {
      // The top note of the chord goes up a second octave at steps 2 and 6: the first bar plays 3,
      // 7, 22, 7 twice.
      const int n = chords[bar][std::size_t(order[k])] + 12 + (k == 2 || k == 6 ? 12 : 0);
      t.Add({at + double(k) * beat / 2, 1.2, Note(n), 0, Wave::Pluck, 0.004, 0.35, 0.11});
    }
  }
  // A gentle melody over the second half of the loop.
  const std::vector<std::pair<double, int>> melody = {{8, 7}, {9, 5}, {10, 3}, {11.5, 2}, {12, 3}, {13, 7}, {14, 10}};
  for (const auto& [b, n] : melody) t.Add({b * beat, 1.6 * beat, Note(n), 0, Wave::Sine, 0.05, 0.9, 0.12, 0.15});
  return t;
}

Track Effect(const std::string& name) {
  auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  // The argument must equal the length of the prefix tested just before; std::stoi throws if no
  // number follows.
  auto number = [&](std::size_t prefixLength) { return std::stoi(name.substr(prefixLength)); };
  if (name == "audio_btn") {
    Track t(0.12);
    t.Add({0, 0.12, 900, 600, Wave::Sine, 0.002, 0.04, 0.6});
    t.AddNoise(0, 0.015, 5000, 5000, 0.0005, 0.004, 0.2, true);
    return t;
  }
  if (name == "unlock" || name == "unlock_section") {
    const bool big = name == "unlock_section";
    Track t(big ? 1.6 : 0.7);
    t.AddNoise(0, 0.04, 3000, 3000, 0.0005, 0.01, 0.5, true);
    t.Add({0, 0.08, 1400, 900, Wave::Triangle, 0.001, 0.02, 0.4});
    Run(t, 0.1, 0.09, big ? std::vector<int>{3, 7, 10, 15} : std::vector<int>{7, 15}, Wave::Bell, 0.7, 0.2, 0.4);
    if (big) {
      for (int n : {3, 7, 10}) t.Add({0.45, 1.15, Note(n), 0, Wave::Triangle, 0.15, 0.45, 0.18});
    }
    return t;
  }
  if (name == "jiasu" || name == "jiansu") {
    const bool up = name == "jiasu";
    Track t(0.45);
    t.Add({0, 0.45, up ? 300.0 : 1200.0, up ? 1200.0 : 300.0, Wave::Soft, 0.02, 0.25, 0.4});
    t.AddNoise(0, 0.45, up ? 800 : 4000, up ? 4000 : 800, 0.05, 0.2, 0.15);
    return t;
  }
  if (name == "coin" || name == "dailyreward_getcoin") {
    const bool many = name == "dailyreward_getcoin";
    Track t(many ? 1.3 : 0.45);
    const int count = many ? 6 : 1;
    for (int i = 0; i < count; ++i) {
      const double at = i * 0.13;
      // Each coin is a short note and a longer one five semitones higher; every second coin sits
      // two semitones up, so the six do not sound identical.
      t.Add({at, 0.08, Note(14 + (i % 2) * 2), 0, Wave::Soft, 0.002, 0, 0.35});
      t.Add({at + 0.07, 0.35, Note(19 + (i % 2) * 2), 0, Wave::Soft, 0.002, 0.12, 0.35});
    }
    if (many) Chime(t, 0.8, 27, 0.4);
    return t;
  }
  if (name == "fail") {
    Track t(1.4);
    Run(t, 0, 0.28, {-2, -3, -4}, Wave::Triangle, 0.3, 0.25, 0.45);
    t.Add({0.84, 0.56, Note(-5), 0, Wave::Triangle, 0.01, 0.3, 0.45, 0.3});
    return t;
  }
  if (name == "win" || name == "mission_complete" || name == "levelup" || name == "honor_up") {
    Track t(1.5);
    // Each name accepted by the condition above needs an entry here, since at() throws otherwise,
    // and at least three notes for the closing chord.
    const std::map<std::string, std::vector<int>> runs = {{"win", {3, 7, 10, 15}},
                                                          {"mission_complete", {-2, 3, 7, 10}},
                                                          {"levelup", {3, 5, 7, 10, 12, 15}},
                                                          {"honor_up", {-9, -5, -2, 3}}};
    const std::vector<int>& notes = runs.at(name);
    const double step = name == "levelup" ? 0.07 : 0.12;
    const Wave wave = name == "honor_up" ? Wave::Soft : Wave::Pluck;
    Run(t, 0, step, notes, wave, 0.5, 0.2, 0.35);
    const double at = step * double(notes.size());
    // The last three notes of the run sound together as a chord, held until 1.5 s: "win" runs 3,
    // 7, 10, 15 and ends on 15, 10 and 7 from 0.48 s.
    for (int k = 1; k < 4; ++k) {
      t.Add({at, 1.5 - at, Note(notes[notes.size() - std::size_t(k)]), 0, Wave::Triangle, 0.02, 0.4, 0.25});
    }
    if (name != "honor_up") t.AddNoise(at, 0.5, 9000, 9000, 0.01, 0.2, 0.05, true);
    return t;
  }
  if (name == "audio_Slide") {
    Track t(0.35);
    Whoosh(t, 0.35, 600, 2500, 0.5);
    return t;
  }
  if (name == "audio_pause_in" || name == "audio_pause_out") {
    const bool in = name == "audio_pause_in";
    Track t(0.3);
    Whoosh(t, 0.3, in ? 500 : 3000, in ? 3000 : 500, 0.5);
    t.Add({0, 0.3, in ? 300.0 : 600.0, in ? 600.0 : 300.0, Wave::Sine, 0.1, 0.1, 0.12});
    return t;
  }
  if (name == "hint" || name == "star") {
    Track t(0.9);
    Run(t, 0, 0.08, name == "hint" ? std::vector<int>{19, 24, 27} : std::vector<int>{22, 27, 31, 34}, Wave::Bell, 0.6,
        0.15, 0.35);
    t.AddNoise(0, 0.5, 10000, 10000, 0.02, 0.15, 0.04, true);
    return t;
  }
  if (name == "slot_machine_Ding") {
    Track t(1.0);
    Chime(t, 0, 27, 0.6);
    Chime(t, 0.01, 34, 0.3);
    return t;
  }
  if (name == "slotmachine_uniform_01") {
    Track t(0.6);
    for (int i = 0; i < 10; ++i) {
      t.AddNoise(i * 0.06, 0.02, 4000, 4000, 0.0005, 0.005, 0.4, true);
      t.Add({i * 0.06, 0.03, 1800, 1500, Wave::Triangle, 0.001, 0.01, 0.3});
    }
    return t;
  }
  if (name == "firework") {
    Track t(1.6);
    t.Add({0, 0.55, 600, 2400, Wave::Sine, 0.02, 0, 0.15});
    t.AddNoise(0, 0.55, 2000, 5000, 0.1, 0, 0.08, true);
    // The burst begins exactly where the rising whistle stops, with a falling cutoff, and the
    // crackles follow from 0.7 s.
    t.AddNoise(0.55, 0.9, 1500, 300, 0.002, 0.25, 0.8);
    for (int i = 0; i < 14; ++i) t.AddNoise(0.7 + i * 0.06, 0.02, 7000, 7000, 0.001, 0.006, 0.25, true);
    return t;
  }
  if (name == "click_err") {
    Track t(0.32);
    t.Add({0, 0.12, 220, 200, Wave::Soft, 0.003, 0.08, 0.4});
    t.Add({0.15, 0.17, 180, 160, Wave::Soft, 0.003, 0.08, 0.4});
    return t;
  }
  if (name == "alarm") {
    Track t(1.2);
    for (int i = 0; i < 4; ++i) t.Add({i * 0.3, 0.2, Note(i % 2 ? 10 : 15), 0, Wave::Soft, 0.005, 0, 0.35});
    return t;
  }
  if (starts("score_collect_")) {
    const int n = number(14);
    Track t(0.7);
    const int steps[] = {15, 17, 19, 22, 24};
    // Numbers 0 to 4 pick the note directly; the clamp keeps any other number inside the table.
    Chime(t, 0, steps[std::clamp(n, 0, 4)]);
    t.Add({0, 0.12, Note(steps[std::clamp(n, 0, 4)] - 12), 0, Wave::Pluck, 0.002, 0.05, 0.3});
    return t;
  }
  if (starts("audio_logic_link")) {
    const int n = number(16);
    const int scale[] = {3, 5, 7, 8, 10, 12, 14, 15};
    Track t(0.4);
    // These names count from 1, hence n - 1: link 1 plays note 3 and link 8 plays note 15, an
    // octave higher.
    t.Add({0, 0.4, Note(scale[std::clamp(n - 1, 0, 7)]), 0, Wave::Pluck, 0.003, 0.12, 0.5});
    return t;
  }
  if (starts("connect")) {
    const int n = number(7);
    const int pentatonic[] = {3, 5, 7, 10, 12, 15, 17};
    Track t(0.45);
    const double f = Note(pentatonic[std::clamp(n - 1, 0, 6)]);
    t.Add({0, 0.45, f, 0, Wave::Sine, 0.002, 0.1, 0.5});
    t.Add({0, 0.2, f * 4, 0, Wave::Sine, 0.001, 0.02, 0.15});
    return t;
  }
  if (name == "audio_logic_cancel" || name == "audio_Cancel_connection") {
    Track t(0.3);
    if (name == "audio_logic_cancel") {
      Run(t, 0, 0.1, {7, 2}, Wave::Triangle, 0.18, 0.08, 0.45);
    } else {
      t.Add({0, 0.3, 700, 250, Wave::Triangle, 0.003, 0.12, 0.5});
    }
    return t;
  }
  if (name == "audio_fill_link") {
    Track t(0.18);
    t.Add({0, 0.18, 500, 1100, Wave::Sine, 0.003, 0.07, 0.5});
    return t;
  }
  if (name == "audio_fill_complete") {
    Track t(1.1);
    for (int n : {3, 7, 10, 15}) t.Add({0, 1.1, Note(n), 0, Wave::Triangle, 0.04, 0.35, 0.25});
    Run(t, 0.05, 0.06, {22, 27, 31}, Wave::Bell, 0.5, 0.12, 0.2);
    return t;
  }
  if (name == "coin_drop") {
    Track t(0.8);
    double at = 0, gain = 0.6;
    for (int i = 0; i < 4; ++i) {
      Clink(t, at, gain);
      // Each bounce comes sooner and softer than the last: clinks at 0, 0.22, 0.352 and about
      // 0.431 s.
      at += 0.22 * std::pow(0.6, i);
      gain *= 0.55;
    }
    return t;
  }
  if (name == "coin_collect") {
    // Looped while coins fly: ticks at an even pace, the last one's tail inside the loop.
    Track t(0.48);
    t.SetWrapping(true);
    for (int i = 0; i < 4; ++i) t.Add({i * 0.12, 0.2, Note(i % 2 ? 22 : 27), 0, Wave::Bell, 0.001, 0.05, 0.35});
    return t;
  }
  // Reached when a name is in SoundNames() but has no branch here.
  throw std::invalid_argument("no sound named \"" + name + "\"");
}

}  // namespace

const std::vector<std::string>& SoundNames() {
  // A name's position is its sound number, so inserting or reordering entries renumbers the ones
  // after it.
  static const std::vector<std::string> names = {
      "audio_btn", "unlock", "jiasu", "jiansu", "coin", "fail", "win", "levelup", "audio_Slide", "audio_pause_in",
      "audio_pause_out", "hint", "slot_machine_Ding", "slotmachine_uniform_01", "firework", "click_err",
      "score_collect_0", "score_collect_1", "score_collect_2", "score_collect_3", "score_collect_4",
      "audio_logic_link1", "audio_logic_link2", "audio_logic_link3", "audio_logic_link4", "audio_logic_link5",
      "audio_logic_link6", "audio_logic_link7", "audio_logic_link8", "audio_logic_cancel",
      "audio_Cancel_connection", "connect1", "connect2", "connect3", "connect4", "connect5", "connect6", "connect7",
      "audio_fill_link", "audio_fill_complete", "coin_drop", "coin_collect", "star", "mission_complete",
      "dailyreward_getcoin", "honor_up", "unlock_section", "bgm", "alarm"};
  return names;
}

std::string SynthesizeSound(const std::string& name) {
  const auto& names = SoundNames();
  const auto found = std::find(names.begin(), names.end(), name);
  // The list decides, not Effect: its prefix tests alone would accept a name such as "connect99".
  if (found == names.end()) throw std::invalid_argument("no sound named \"" + name + "\"");
  // The music peaks a little lower than the effects, so that they stand out over it.
  if (name == "bgm") return Wav(Music().Finish(0.6));
  return Wav(Effect(name).Finish(0.7));
}

void WriteSounds(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error code keeps a filesystem error from throwing here; the check on each write below
  // decides whether the run fails.
  std::filesystem::create_directories(folder, ec);
  for (const std::string& name : SoundNames()) {
    const std::filesystem::path path = folder / (name + ".wav");
    // The first failure ends the run, and files written before it stay in the folder.
    if (!engine::WriteFileAtomically(path, SynthesizeSound(name))) {
      throw std::runtime_error(path.string() + ": cannot be written");
    }
  }
}

}  // namespace levelgen
