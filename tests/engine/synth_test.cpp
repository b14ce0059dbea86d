// Synthesised clips: their length, their pitch and their repeatability.
#include "engine/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace synth_test {

using eng::SynthParams;
using eng::Waveform;

// Counts sign changes between neighbouring samples of s in [from, to), so to must not exceed
// s.size(). A tone crosses zero twice per cycle, so crossings / 2 / seconds is its frequency in
// Hz. The double return type keeps the callers' divisions out of integer arithmetic.
double Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  // Zero counts as non-negative, so -0.1, 0, 0.1 is one crossing and not two.
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return n;
}

// An empty clip peaks at 0. std::max keeps p when v is NaN, so this does not detect NaN; the
// nonsense-parameter test checks each sample for that.
float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Synth, EveryWaveformLastsDurationPlusReleaseAndIsAudible) {
  for (Waveform w :
       {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    SynthParams p;
    p.wave = w;
    p.duration = 0.3f;
    p.release = 0.1f;
    p.sampleRate = 22050;
    eng::SynthClip c = eng::Synthesize(p);
    EXPECT_EQ(c.sampleRate, 22050);
    // (0.3 + 0.1) s * 22050 = 8820 frames. The count is exact, so rounding in the float sum must
    // not cost or add a frame.
    EXPECT_EQ(c.samples.size(), 8820u) << eng::WaveformName(w);
    EXPECT_NEAR(c.length(), 0.4f, 1e-4f);
    EXPECT_GT(Peak(c.samples), 0.3f) << eng::WaveformName(w);
    EXPECT_LE(Peak(c.samples), 1.0f);
    // A clip cut off away from zero would click when playback stops.
    EXPECT_LT(std::fabs(c.samples.back()), 0.01f) << "the release ends in silence";
  }
}

TEST(Synth, FrequencyFollowsTheSweepAndTheJump) {
  SynthParams p;
  p.duration = 1.0f;
  // Without a release the clip is one second of tone, so a fraction of the samples is the same
  // fraction of the sweep.
  p.release = 0.0f;
  p.frequency = 200.0f;
  eng::SynthClip flat = eng::Synthesize(p);
  EXPECT_NEAR(Crossings(flat.samples, 0, flat.samples.size()) / 2.0, 200.0, 2.0);

  p.frequencyEnd = 800.0f;  // exponential: 400 Hz half way
  eng::SynthClip sweep = eng::Synthesize(p);
  const std::size_t n = sweep.samples.size();
  // A tenth of a second is counted, so * 10 makes it per second and / 2 turns crossings into Hz.
  double early = Crossings(sweep.samples, 0, n / 10) * 10 / 2.0;
  double late = Crossings(sweep.samples, n * 9 / 10, n) * 10 / 2.0;
  // The first tenth is centred on 0.05 of the sweep: 200 * 4^0.05 is about 214 Hz. The last is
  // centred on 0.95, about 746 Hz.
  EXPECT_NEAR(early, 200.0 * std::pow(4.0, 0.05), 20.0);
  EXPECT_NEAR(late, 200.0 * std::pow(4.0, 0.95), 30.0);

  // A negative end frequency means no sweep, so the jump alone changes the pitch: 200 * 1.5 = 300
  // Hz.
  p.frequencyEnd = -1.0f;
  p.jumpAt = 0.5f;
  p.jumpRatio = 1.5f;
  eng::SynthClip chime = eng::Synthesize(p);
  // n still fits because the duration is unchanged. Counting starts 10 samples late to stay clear
  // of the jump itself; * 2 scales half a second to a whole one.
  EXPECT_NEAR(Crossings(chime.samples, n / 2 + 10, n) * 2 / 2.0, 300.0, 6.0);
}

TEST(Synth, NoiseRepeatsForOneSeedAndDiffersForAnother) {
  SynthParams p;
  p.wave = Waveform::Noise;
  p.lowpass = 2000.0f;
  // Exact equality of two calls: noise and filter state must start afresh in each call, with
  // nothing carried over.
  EXPECT_EQ(eng::Synthesize(p).samples, eng::Synthesize(p).samples);
  SynthParams q = p;
  q.seed = 2;
  EXPECT_NE(eng::Synthesize(p).samples, eng::Synthesize(q).samples);
}

TEST(Synth, NonsenseParametersGiveABoundedClipNotAFault) {
  SynthParams p;
  // NaN fails every ordered comparison, so a plain "less than the minimum" test would let it
  // through.
  p.duration = std::nanf("");
  p.frequency = -50.0f;
  p.release = 1e9f;
  p.volume = 7.0f;
  p.sampleRate = 3;
  eng::SynthClip c = eng::Synthesize(p);
  EXPECT_EQ(c.sampleRate, 8000);
  // The release asks for 1e9 s, which at 8000 Hz would be 8e12 samples; the length has to be
  // capped before memory is reserved.
  EXPECT_LE(c.length(), 10.2f + 1e-3f);
  for (float v : c.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);

  p = SynthParams{};
  // Nothing to play gives an empty vector, not a single sample.
  p.duration = 0.0f;
  p.release = 0.0f;
  EXPECT_TRUE(eng::Synthesize(p).samples.empty());
}

TEST(Synth, ReadsItsRecordFromDataAndNamesABadWave) {
  auto doc = nlohmann::json::parse(
      R"({"wave": "square", "duration": 0.12, "frequency": 880, "frequencyEnd": 440, "noise": 0.2})");
  SynthParams p;
  EXPECT_TRUE(eng::Read(eng::JsonReader(doc, "SOUNDS"), p));
  EXPECT_EQ(p.wave, Waveform::Square);
  EXPECT_FLOAT_EQ(p.duration, 0.12f);
  EXPECT_FLOAT_EQ(p.frequencyEnd, 440.0f);
  EXPECT_FLOAT_EQ(p.release, SynthParams{}.release);  // missing: the default

  SynthParams q;
  EXPECT_FALSE(
      eng::Read(eng::JsonReader(nlohmann::json::parse(R"({"wave": "organ"})"), "SOUNDS"), q));
  // A rejected wave name leaves a usable waveform behind, and the logged error quotes the bad
  // word.
  EXPECT_EQ(q.wave, Waveform::Sine);
  EXPECT_TRUE(eng::Log::Contains("organ", eng::LogLevel::Error));
}

TEST(Synth, AcceptsTheShortFieldNamesAndAnOctaveHarmonic) {
  auto doc = nlohmann::json::parse(
      R"({"wave": "sine", "freq": 300, "freqEnd": 600, "vibrato": 30, "harmonic": 0.4})");
  SynthParams p;
  EXPECT_TRUE(eng::Read(eng::JsonReader(doc, "SOUNDS"), p));
  EXPECT_FLOAT_EQ(p.frequency, 300.0f);
  EXPECT_FLOAT_EQ(p.frequencyEnd, 600.0f);
  EXPECT_FLOAT_EQ(p.vibratoRate, 30.0f);
  // A bare number for vibrato sets the rate only; the depth falls back to its default.
  EXPECT_FLOAT_EQ(p.vibratoDepth, eng::kDefaultVibratoDepth);
  EXPECT_FLOAT_EQ(p.harmonic, 0.4f);

  SynthParams pure;
  pure.duration = 1.0f;
  pure.release = 0.0f;
  pure.frequency = 100.0f;
  SynthParams rich = pure;
  rich.harmonic = 1.0f;  // all octave: twice the crossings
  // Pure 100 Hz gives about 200 crossings in a second and its octave about 400. The bound 44100
  // relies on the default sample rate giving at least that many samples.
  EXPECT_NEAR(Crossings(eng::Synthesize(rich).samples, 0, 44100),
              2.0 * Crossings(eng::Synthesize(pure).samples, 0, 44100), 4.0);
}

// Keeps what it is given, as a device backend would.
class ClipRecorder : public eng::AudioBackend {
 public:
  // Keeps only the length in seconds, under the given name; a second clip of the same name
  // replaces the first. The casts avoid an integer division, which would turn 0.06 s into 0.
  bool LoadClip(const std::string& name, const float*, std::size_t frames, int channels,
                int rate) override {
    EXPECT_EQ(channels, 1);
    lengths[name] = static_cast<float>(frames) / static_cast<float>(rate);
    return true;
  }
  void Play(const eng::AudioPlayRequest&) override {}
  void Stop(int) override {}
  void SetPaused(bool) override {}
  float ClipLength(const std::string& clip) const override {
    auto it = lengths.find(clip);
    return it == lengths.end() ? 0.0f : it->second;
  }
  std::map<std::string, float> lengths;
};

TEST(Synth, ABankLoadsEverySynthesisedSoundUnderItsClipName) {
  auto bank = nlohmann::json::parse(R"({"sounds": [
      {"name": "Click", "synth": {"duration": 0.05, "release": 0.01}},
      {"name": "Merge", "clip": "merge_clip", "synth": {"duration": 0.2, "release": 0.1}},
      {"name": "Recorded"},
      {"name": "Broken", "synth": {"wave": "kazoo"}},
      {"synth": {"duration": 0.1}}
  ]})");
  ClipRecorder rec;
  // Click and Merge count. Recorded has no synth block, Broken has an unknown wave and the last
  // entry has no name, so those three are passed over.
  EXPECT_EQ(eng::LoadSynthBank(bank, rec, "SOUNDS"), 2);
  EXPECT_NEAR(rec.ClipLength("Click"), 0.06f, 1e-3f);
  // An explicit clip name wins over the sound's own name as the key.
  EXPECT_NEAR(rec.ClipLength("merge_clip"), 0.3f, 1e-3f);
  // Looks in the map because ClipLength returns 0 for an absent clip as well as for an empty one.
  EXPECT_EQ(rec.lengths.count("Broken"), 0u);
  EXPECT_TRUE(eng::Log::Contains("(\"Broken\")", eng::LogLevel::Error));

  EXPECT_EQ(eng::LoadSynthBank(nlohmann::json::parse("[1, 2]"), rec, "SOUNDS"), 0);
  EXPECT_TRUE(eng::Log::Contains(eng::SoundsLog::NoSoundsList));
}

}  // namespace
