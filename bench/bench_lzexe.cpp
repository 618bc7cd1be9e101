// Unpacking a full-size packed episode executable, as every episode start does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "episode_data/lzexe.h"
#include "sample_episode/exe_writer.h"

namespace {

// The packed executable is built once, outside the timing; if that fails, the builder's error text
// becomes the reason for skipping.
void BM_LzexeUnpackEpisode(benchmark::State& state) {
    const int episode = static_cast<int>(state.range(0));
    std::vector<uint8_t> exe, out;
    std::string error;
    if (!build_episode_exe(episode, true, 91, exe, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!lzexe_unpack(exe.data(), exe.size(), out)) state.SkipWithError("unpack failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Uses the unpacked size left in out by the last round, so the rate is output produced, not
    // packed input consumed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_LzexeUnpackEpisode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
