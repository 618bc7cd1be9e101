// Any bytes as the mapper file: loading must never read or write outside its buffers.
#include <cstdint>
#include <string>

#include "mapper/mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        // A joystick, so that the joystick descriptions have lists to fill.
        add_joystick_lists(6, 4, 2);
        ready = true;
    }
    // The bytes as load_mapping holds the file once it has read it. No file is written, so the
    // working directory, where libFuzzer reads and writes its corpus by relative paths, stays
    // as it is and nothing is left behind.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!load_mapping_text(text)) default_mapping();
    return 0;
}
