/*
 * Turns a small set of numbers into a mono float clip, and a JSON list of such sets into clips
 * held by an audio backend. LoadSynthBank walks the list, Read fills a SynthParams from each
 * record without judging ranges, and Synthesize clamps the values before it renders. Rendering
 * goes sample by sample: envelope level, frequency, oscillator, noise mix, low-pass, then volume.
 * Phase, filter and noise state are locals of one call, so two renders share nothing.
 */
#include "engine/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/audio.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// Read in both directions, by WaveformName and ParseWaveform. A new waveform needs a row here, a
// case in Oscillator and a mention in the error text of Read.
constexpr std::array<std::pair<Waveform, const char*>, 5> kWaveNames{{
    {Waveform::Sine, "sine"},
    {Waveform::Square, "square"},
    {Waveform::Triangle, "triangle"},
    {Waveform::Saw, "saw"},
    {Waveform::Noise, "noise"},
}};

float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// std::clamp lets a NaN through, so the finite check comes first. Infinity also takes the
// fallback, not the nearer limit: an infinite duration becomes 0.2 s, not 10 s.
float Clamp(float v, float lo, float hi, float fallback) {
  return std::clamp(Finite(v, fallback), lo, hi);
}

// xorshift32: small, fast and the same on every platform.
struct Noise {
  // Must not be 0: the shifts and xors would keep it at 0 and each sample would be -1.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Phase is counted in cycles, not radians, and only its fraction matters. The triangle, for
// example, is -1 at 0, 0 at 0.25, 1 at 0.5 and 0 again at 0.75.
float Oscillator(Waveform wave, double phase, float duty) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Waveform::Square:
      return p < duty ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Waveform::Noise:
      return 0.0f;  // the caller mixes the noise in
  }
  return 0.0f;
}

}  // namespace

const char* WaveformName(Waveform wave) {
  for (const auto& [w, name] : kWaveNames)
    if (w == wave) return name;
  return "sine";
}

bool ParseWaveform(const std::string& name, Waveform& out) {
  for (const auto& [w, n] : kWaveNames)
    if (name == n) {
      out = w;
      return true;
    }
  return false;
}

SynthClip Synthesize(const SynthParams& in) {
  SynthClip clip;
  clip.sampleRate = std::clamp(in.sampleRate, 8000, 96000);
  const float rate = static_cast<float>(clip.sampleRate);
  const float duration = Clamp(in.duration, 0.0f, 10.0f, 0.2f);
  const float release = Clamp(in.release, 0.0f, 10.0f, 0.0f);
  const float attack = Clamp(in.attack, 0.0f, 10.0f, 0.0f);
  const float decay = Clamp(in.decay, 0.0f, 10.0f, 0.0f);
  const float sustain = Clamp(in.sustain, 0.0f, 1.0f, 1.0f);
  const float volume = Clamp(in.volume, 0.0f, 1.0f, 0.8f);
  const float f0 = Clamp(in.frequency, 1.0f, 20000.0f, 440.0f);
  // A NaN fails the `< 0` test and then falls back to f0 in Clamp. Both ends stay at 1 Hz or more,
  // which keeps the ratio f1 / f0 valid for the sweep.
  const float f1 = in.frequencyEnd < 0.0f ? f0 : Clamp(in.frequencyEnd, 1.0f, 20000.0f, f0);
  // Oscillator returns silence for the Noise wave, so the mix is forced to full whatever `noise`
  // says.
  const float noiseMix = in.wave == Waveform::Noise ? 1.0f : Clamp(in.noise, 0.0f, 1.0f, 0.0f);
  const float duty = Clamp(in.dutyCycle, 0.01f, 0.99f, 0.5f);
  const float vibRate = Clamp(in.vibratoRate, 0.0f, 100.0f, 0.0f);
  const float vibDepth = Clamp(in.vibratoDepth, 0.0f, 1.0f, 0.0f);
  const float harmonic = Clamp(in.harmonic, 0.0f, 1.0f, 0.0f);
  const float jumpAt = Finite(in.jumpAt, -1.0f);
  const float jumpRatio = Clamp(in.jumpRatio, 0.01f, 100.0f, 1.0f);
  // A cut-off of 0 gives alpha 1, which passes samples through unchanged. 1000 Hz at a rate of
  // 44100 gives about 0.133.
  const float cutoff = Clamp(in.lowpass, 0.0f, rate * 0.5f, 0.0f);
  // One-pole low-pass: y += a (x - y), a from the cut-off frequency.
  const float alpha =
      cutoff > 0.0f ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / rate) : 1.0f;

  // The defaults give (0.2 + 0.08) * 44100 = 12348 samples. Zero duration and release give an
  // empty clip.
  const std::size_t total = static_cast<std::size_t>(std::lround((duration + release) * rate));
  clip.samples.resize(total);
  Noise noise{in.seed ? in.seed : 0x9E3779B9u};
  // Phase is summed step by step instead of taken as frequency times time, so a sweep, jump or
  // vibrato bends the pitch without a break in the wave.
  double phase = 0.0, phase2 = 0.0;
  float filtered = 0.0f;
  float releaseFrom = sustain;  // envelope level when the release begins
  for (std::size_t i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / rate;
    // Envelope.
    float env;
    // With attack 0.005, decay 0.05 and sustain 0.7, the level at t = 0.03 is halfway through the
    // decay: 1 - 0.3 * 0.5 = 0.85.
    if (t < duration) {
      if (t < attack)
        env = attack > 0.0f ? t / attack : 1.0f;
      else if (t < attack + decay)
        env = 1.0f - (1.0f - sustain) * (decay > 0.0f ? (t - attack) / decay : 1.0f);
      else
        env = sustain;
      // A note shorter than attack plus decay then releases from the level it reached, without a
      // step to `sustain`.
      releaseFrom = env;
    } else {
      env = release > 0.0f ? releaseFrom * (1.0f - (t - duration) / release) : 0.0f;
    }
    // Frequency: exponential sweep over the note, then held through the release.
    const float progress = duration > 0.0f ? std::min(t / duration, 1.0f) : 1.0f;
    // Equal times give equal ratios: from 440 to 880 Hz the midpoint is about 622 Hz, not 660.
    float freq = f0 * std::pow(f1 / f0, progress);
    if (jumpAt >= 0.0f && t >= jumpAt) freq *= jumpRatio;
    if (vibDepth > 0.0f && vibRate > 0.0f)
      freq *= 1.0f + vibDepth * std::sin(2.0f * std::numbers::pi_v<float> * vibRate * t);
    phase += static_cast<double>(freq) / static_cast<double>(rate);
    phase2 += 2.0 * static_cast<double>(freq) / static_cast<double>(rate);

    float tone = Oscillator(in.wave, phase, duty);
    if (harmonic > 0.0f)
      tone = tone * (1.0f - harmonic) + Oscillator(in.wave, phase2, duty) * harmonic;
    float sample = tone * (1.0f - noiseMix) + noise.Next() * noiseMix;
    filtered += alpha * (sample - filtered);
    clip.samples[i] = std::clamp(filtered * env * volume, -1.0f, 1.0f);
  }
  return clip;
}

bool Read(const JsonReader& r, SynthParams& out) {
  std::string wave;
  if (r.Field("wave", wave) && !wave.empty() && !ParseWaveform(wave, out.wave))
    r.Error("wave", "should be one of sine, square, triangle, saw, noise but is \"" + wave + "\"");
  r.Field("duration", out.duration);
  r.Field("freq", out.frequency);
  r.Field("frequency", out.frequency);
  r.Field("freqEnd", out.frequencyEnd);
  r.Field("frequencyEnd", out.frequencyEnd);
  r.Field("harmonic", out.harmonic);
  // {"vibrato": 6} alone gives rate 6 at the default depth. The explicit fields are read further
  // down, so they override both values.
  if (r.Has("vibrato") && r.Field("vibrato", out.vibratoRate) && out.vibratoDepth <= 0.0f)
    out.vibratoDepth = kDefaultVibratoDepth;
  r.Field("jumpAt", out.jumpAt);
  r.Field("jumpRatio", out.jumpRatio);
  r.Field("dutyCycle", out.dutyCycle);
  r.Field("noise", out.noise);
  r.Field("vibratoRate", out.vibratoRate);
  r.Field("vibratoDepth", out.vibratoDepth);
  r.Field("attack", out.attack);
  r.Field("decay", out.decay);
  r.Field("sustain", out.sustain);
  r.Field("release", out.release);
  r.Field("lowpass", out.lowpass);
  r.Field("volume", out.volume);
  r.Field("sampleRate", out.sampleRate);
  r.Field("seed", out.seed);
  return r.ok();
}

int LoadSynthBank(const nlohmann::json& bank, AudioBackend& backend, const std::string& where) {
  const nlohmann::json* sounds =
      bank.is_object() && bank.contains("sounds") ? &bank["sounds"] : nullptr;
  if (!sounds || !sounds->is_array()) {
    Log::Error(SoundsLog::NoSoundsList, where + ": no \"sounds\" list; no clips made");
    return 0;
  }
  int loaded = 0;
  for (std::size_t i = 0; i < sounds->size(); ++i) {
    const nlohmann::json& entry = (*sounds)[i];
    if (!entry.is_object() || !entry.contains("synth")) continue;
    JsonReader r(entry, where + " sounds[" + std::to_string(i) + "]");
    std::string name, clipName;
    r.Field("name", name);
    r.Field("clip", clipName);
    if (clipName.empty()) clipName = name;
    SynthParams params;
    if (clipName.empty() || !Read(r.At("synth"), params)) {
      Log::Error(SoundsLog::SoundSkipped, where + ": sound " + std::to_string(i) + " (\"" + name +
                                              "\") has no usable name or synth record; skipped");
      continue;
    }
    const SynthClip clip = Synthesize(params);
    // The samples are freed when this iteration ends, so the pointer is valid only during the
    // call.
    if (backend.LoadClip(clipName, clip.samples.data(), clip.samples.size(), 1, clip.sampleRate))
      ++loaded;
  }
  return loaded;
}

}  // namespace eng
