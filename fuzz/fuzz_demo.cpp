// Demo files on any bytes: load_demo reads the file as the title cycle does (the caller's size
// may claim more than the file holds), and playback through read_control never reads past the
// bytes actually loaded or the demo buffer, and ends with the demo-over signal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "episode_data/binding.h"
#include "game/controls.h"

namespace {

// The file load_demo opens, by its relative name; removed after every run so that nothing is
// left in the working directory (where libFuzzer keeps its corpus paths).
const char* demo_path() {
    static char name[32];
    demo_file_name(9, name, sizeof name);
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::snprintf(episode_binding.data_ext, sizeof episode_binding.data_ext, "FZD");
    FILE* f = std::fopen(demo_path(), "wb");
    if (!f) return 0;
    if (size && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        std::remove(demo_path());
        return 0;
    }
    std::fclose(f);

    controls_reset();
    // The title cycle takes the playback length from the file's size; a first byte past 0x80
    // makes this run claim more than the file holds, as a file shrinking meanwhile would.
    uint32_t claimed = uint32_t(size) + (size && data[0] >= 0x80 ? 4000u : 0u);
    controls.demo_end = uint16_t(claimed > 0xFFFF ? 0xFFFF : claimed);
    load_demo(9);
    std::remove(demo_path());
    if (controls.demo_end > size || controls.demo_end > DEMO_BUFFER_SIZE) __builtin_trap();

    ControlState s{};
    int steps = 0;
    while (controls.abort_game != 2) {
        read_control(s, 1);
        if (s.direction > 15 || s.button1 > 1 || s.button2 > 1) __builtin_trap();
        if (++steps > DEMO_BUFFER_SIZE + 1) __builtin_trap(); // playback must end
    }
    if (controls.demo_ptr > controls.demo_end && controls.demo_end > 0) __builtin_trap();
    return 0;
}
