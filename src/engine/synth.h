// Synth: sound effects made from a few numbers instead of recorded files.
//
// A SynthParams record describes one clip: an oscillator (sine, square, triangle, saw or noise)
// whose frequency sweeps exponentially from `frequency` to `frequencyEnd` over the note, an
// optional jump of the frequency by `jumpRatio` at `jumpAt` seconds (two-note chimes), a share of
// the same wave an octave up (`harmonic`), a mix of white noise, vibrato, an ADSR envelope, an
// optional one-pole low-pass filter and a volume.
// Synthesize renders it to mono float PCM in -1..1. The clip lasts `duration` + `release`
// seconds: attack, decay and sustain fill `duration`, the release follows. The noise generator is
// seeded from `seed`, so the same record always gives the same samples.
//
// Records are read from data with the JsonReader (`Read`); `wave` is a name ("sine", "square",
// "triangle", "saw", "noise"); the short names "freq", "freqEnd" and "vibrato" (a rate in Hz, at
// kDefaultVibratoDepth unless "vibratoDepth" is given) are accepted too. Out-of-range values are
// clamped when rendering (durations to 0..10 s, frequencies to 1..20000 Hz, levels to 0..1),
// never a fault. LoadSynthBank renders a whole sound set into an audio backend. Pure apart from
// the backend it is handed; any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {

class AudioBackend;
class JsonReader;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

const char* WaveformName(Waveform wave);
// False for an unknown name (out unchanged).
bool ParseWaveform(const std::string& name, Waveform& out);

struct SynthParams {
  Waveform wave = Waveform::Sine;
  float duration = 0.2f;       // seconds from the start to the release
  float frequency = 440.0f;    // Hz at the start
  float frequencyEnd = -1.0f;  // Hz at the release; < 0 keeps `frequency`
  float jumpAt = -1.0f;        // seconds; < 0 for no jump
  float jumpRatio = 1.0f;      // frequency factor from jumpAt on
  float dutyCycle = 0.5f;      // square wave: fraction of the period that is high
  float harmonic = 0.0f;       // 0..1 share of the wave an octave up
  float noise = 0.0f;          // 0 = pure tone .. 1 = pure noise
  float vibratoRate = 0.0f;    // Hz
  float vibratoDepth = 0.0f;   // fraction of the frequency
  float attack = 0.005f;       // seconds
  float decay = 0.05f;         // seconds
  float sustain = 0.7f;        // level 0..1 held after the decay
  float release = 0.08f;       // seconds after `duration`
  float lowpass = 0.0f;        // cut-off in Hz; 0 = off
  float volume = 0.8f;         // 0..1
  int sampleRate = 44100;      // 8000..96000
  std::uint32_t seed = 1;
};

struct SynthClip {
  int sampleRate = 44100;
  std::vector<float> samples;  // mono
  float length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                          : 0.0f;
  }
};

SynthClip Synthesize(const SynthParams& params);

inline constexpr float kDefaultVibratoDepth = 0.03f;

// Reads a record (missing fields keep their defaults); an unknown `wave` is an error in the log.
bool Read(const JsonReader& reader, SynthParams& out);

// Renders every entry of a sound set — {"sounds": [{"name": ..., "clip": ..., "synth": {...}}]} —
// and hands it to `backend` under its "clip" name (the "name" when there is none). Entries
// without "synth" are skipped; bad ones are logged under `where` and skipped. Returns the number
// of clips loaded.
int LoadSynthBank(const nlohmann::json& bank, AudioBackend& backend, const std::string& where);

}  // namespace eng
