// libFuzzer target: lzexe_unpack on arbitrary bytes must refuse or unpack without reading or
// writing outside its buffers, and never produce more than its output limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "episode_data/lzexe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    LzexeStats stats;
    const bool ok = lzexe_unpack(data, size, out, &stats);
    if (out.size() > lzexe_max_output) std::abort();
    if (ok != (stats.error == nullptr)) std::abort();
    if (!ok && !out.empty()) std::abort();
    return 0;
}
