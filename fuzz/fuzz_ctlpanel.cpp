// The control-panel reader on any bytes: it never reads past the data, the values it leaves
// pass the checks once sanitized, and a whole file written back reads the same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "episode_data/ctlpanel_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ControlPanel p;
    if (read_ctlpanel(data, size, p) > size) __builtin_trap();
    sanitize_ctlpanel(p);
    if (sanitize_ctlpanel(p) != 0) __builtin_trap();
    const std::vector<uint8_t> bytes = write_ctlpanel(p);
    ControlPanel back;
    if (read_ctlpanel(bytes.data(), bytes.size(), back) != CTLPANEL_SIZE) __builtin_trap();
    if (std::memcmp(&p, &back, sizeof p) != 0) __builtin_trap();
    return 0;
}
