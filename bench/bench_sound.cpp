// Sound costs: rendering an episode's whole sound table at boot, and the audio callback's work
// per 1024-sample buffer on SDL's audio thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "episode_data/sounds.h"
#include "pc/speaker.h"
#include "sample_episode/parts.h"
#include "startup/settings.h"

namespace {

void BM_RenderEpisodeSounds(benchmark::State& state) {
    const std::vector<uint8_t> data = sample_sound_data(int(state.range(0)));
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    std::string error;
    for (auto _ : state) {
        if (!render_sound_data(data.data(), data.size(), 48000, samples, sounds, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["sounds"] = double(sounds.size());
    state.counters["rendered_KB"] = double(samples.size() * 2) / 1024;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(samples.size() * 2));
}
BENCHMARK(BM_RenderEpisodeSounds)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One callback of 1024 samples in the middle of a long sound (restarted when it runs out), with
// the sound switch on (copying) and off (only advancing).
void BM_SpeakerCallback(benchmark::State& state) {
    settings.disablesndsystem = false;
    speaker.sound_enabled = state.range(0) != 0;
    speaker_start(std::vector<int16_t>(48000 * 10, 4095), {{0, 2 * 48000 * 10, 1}});
    std::vector<uint8_t> stream(2 * 1024);
    sound_play(1);
    for (auto _ : state) {
        if (speaker.current_sound < 0) sound_play(1);
        speaker_callback(nullptr, stream.data(), int(stream.size()));
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
    speaker_start({}, {});
    speaker.sound_enabled = true;
}
BENCHMARK(BM_SpeakerCallback)->Arg(1)->Arg(0);

} // namespace
