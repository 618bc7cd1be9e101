// Each sample demo replayed headless through play_demo and the level loop, as lumo-replay plays
// it (the level's start and end, the fades on the virtual clock, every frame drawn into the
// emulated screen), without per-frame hashes: the game frames per second of the whole engine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "replay/replay.h"
#include "sample_episode/parts.h"
#include "sample_episode/sample_episode.h"

namespace {

// The sample episodes and their demos in a scratch folder, written once for all the demos.
const std::string& sample_folder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    char tmpl[] = "/tmp/lumo-bench-replay-XXXXXX";
    if (!mkdtemp(tmpl)) return folder;
    folder = tmpl;
    std::string error;
    for (int ep = 0; ep < 3; ++ep) {
        if (!write_sample_episode(ep, folder + "/GAMEDATA/LUMO" + std::to_string(ep + 1), error) ||
            !write_sample_demos(ep, folder, error)) {
            std::filesystem::remove_all(folder);
            folder.clear();
            return folder;
        }
    }
    std::atexit([] { std::filesystem::remove_all(sample_folder()); });
    return folder;
}

void BM_replay(benchmark::State& state, int episode, int n) {
    const std::string& folder = sample_folder();
    if (folder.empty()) {
        state.SkipWithError("cannot write the sample episodes");
        return;
    }
    const std::string ext = "LM" + std::to_string(episode + 1);
    ReplayDemo demo;
    std::string error;
    if (!replay_open(folder + "/GAMEDATA/LUMO" + std::to_string(episode + 1),
                     folder + "/DEMO" + std::to_string(n) + "." + ext, demo, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ReplayOptions options; // only the last frame is hashed
    long frames = 0, per_replay = 0;
    for (auto _ : state) {
        const ReplayResult r = replay_run(options);
        per_replay = r.frames;
        frames += r.frames;
        benchmark::DoNotOptimize(r.last);
    }
    replay_close();
    state.counters["frames"] = double(per_replay);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// One benchmark per demo the generator writes: BM_replay/DEMO0.LM1 and so on.
const bool registered = [] {
    for (int ep = 0; ep < 3; ++ep)
        for (int n = 0; n < sample_demo_count(ep); ++n) {
            const std::string name = "BM_replay/DEMO" + std::to_string(n) + ".LM" + std::to_string(ep + 1);
            benchmark::RegisterBenchmark(name.c_str(), BM_replay, ep, n)->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
