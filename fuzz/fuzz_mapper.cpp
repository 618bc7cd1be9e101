// Any bytes as the mapper file: loading must never read or write outside its buffers.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "mapper/mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        // The mapper file is read from the working directory: work in a directory of our own.
        char pattern[] = "/tmp/lumo-fuzz-mapper-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
        // A joystick, so that the joystick descriptions have lists to fill.
        add_joystick_lists(6, 4, 2);
        ready = true;
    }
    FILE* f = fopen(mapper_file_name, "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);
    if (!load_mapping()) default_mapping();
    return 0;
}
