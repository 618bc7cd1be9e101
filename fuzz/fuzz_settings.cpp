// The settings file on any bytes, read line by line as load_settings reads it (pieces of at
// most 159 characters): unknown keys and bad values are skipped, and every enumerated setting
// stays one of its values.
#include <cstdint>
#include <cstring>

#include "startup/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_default_settings();
    char line[160];
    size_t n = 0;
    for (size_t i = 0; i <= size; ++i) {
        const bool end = i == size || data[i] == '\n';
        if (!end) line[n++] = static_cast<char>(data[i]);
        if (end || n == sizeof line - 1) {
            line[n] = '\0';
            parse_setting(line);
            n = 0;
        }
    }
    const Settings& s = settings;
    if (s.output < 0 || s.output > 2 || s.glversion < 0 || s.glversion > 1 || s.scaletype < 0 ||
        s.scaletype > 2 || s.compat_initialemuinput < 0 || s.compat_initialemuinput > 4)
        __builtin_trap();
    derive_display_params();
    return 0;
}
