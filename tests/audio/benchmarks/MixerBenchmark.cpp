// The audio thread's cost: 32 voices (mono and stereo, pitches from 0.5 to 2, spread over the
// stereo field, some fading) mixed into 44.1 kHz stereo, one 40 ms output buffer per iteration.
// "core_percent" is the share of one core's time that a second of audio takes.
#include "audio/FakeDataSource.h"

#include "audio/AudioMixerBase.h"
#include "audio/StaticSoundSource.h"
#include "audio/VoiceDirectional.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

using namespace Vantle;
using namespace Vantle::Audio;

const u32 kRate = 44100;
const u32 kBufferFrames = 1764;
const double kBufferSeconds = static_cast<double>(kBufferFrames) / kRate;
const int kVoices = 32;
const u32 kSoundFrames = 2 * kRate;

SmartPtr<SoundSource> MakeTone(u32 channels, float frequency)
{
    std::vector<i16> samples(static_cast<size_t>(kSoundFrames) * channels);
    for (u32 i = 0; i < kSoundFrames; ++i)
        for (u32 c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<i16>(8000.0 * std::sin(2.0 * M_PI * frequency * (c + 1) * i / kRate));
    // Looping from the start, so no voice ends during the run.
    SmartPtr<ISoundDataSourceCache> cache(new AudioTest::VectorCache(std::move(samples), channels, kRate, 0));
    return SmartPtr<SoundSource>(new StaticSoundSource(cache, "tone"));
}

void BM_Mix32VoicesStereo(benchmark::State& state)
{
    SmartPtr<AudioMixerBase> mixer(new AudioMixerBase("Output Mixer"));
    const float angles[2] = {-1.0471967f, 1.0471967f};
    mixer->SetupChannels(2, angles, kRate);
    SmartPtr<SoundSource> mono = MakeTone(1, 440.0f);
    SmartPtr<SoundSource> stereo = MakeTone(2, 330.0f);
    std::vector<SmartPtr<Voice>> voices;
    for (int i = 0; i < kVoices; ++i)
    {
        SmartPtr<VoiceDirectional> voice(new VoiceDirectional(i % 4 == 0 ? stereo : mono));
        // Octaves from -1 to +1: every third voice at its own pitch, the rest unchanged.
        if (i % 3 == 0)
            voice->SetPitch(-1.0f + 2.0f * static_cast<float>(i) / kVoices);
        voice->SetDirection(-1.5f + 3.0f * static_cast<float>(i) / kVoices, 0.8f);
        voice->SetVolume(0.5f);
        mixer->AddVoice(SmartPtr<Voice>(voice.Get()));
        voices.push_back(SmartPtr<Voice>(voice.Get()));
    }
    int pass = 0;
    for (auto _ : state)
    {
        // A few voices fade in and out, as sound effects do.
        if (pass % 25 == 0)
            for (int i = 1; i < kVoices; i += 8)
                voices[static_cast<size_t>(i)]->FadeVolume((pass / 25) % 2 ? 0.6f : 0.2f, 0.5f);
        mixer->Advance(kBufferFrames);
        mixer->UpdateState();
        mixer->MixVoices(kBufferFrames, true);
        mixer->CombineMonoWithChannels();
        benchmark::DoNotOptimize(mixer->GetChannels());
        ++pass;
    }
    // Inverted rate: CPU seconds per iteration over (audio seconds per iteration / 100).
    state.counters["core_percent"] = benchmark::Counter(
        kBufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Mix32VoicesStereo);

} // namespace

BENCHMARK_MAIN();
