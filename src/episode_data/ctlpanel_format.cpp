// The control-panel file: reading as far as the data go, writing, and the checks of its values.
#include "episode_data/ctlpanel_format.h"

#include <cstdio>

#include "startup/bytes.h"

namespace {

// Reads n fields of width bytes each while whole fields remain; once one is cut short nothing
// after it is read. Returns false when the data ended.
template <typename T> bool read_fields(ByteReader& r, T* out, int n) {
    // The size check comes before each element, so a cut array keeps its earlier new values: 5
    // bytes for three 16-bit fields set the first two and leave the third as it was.
    for (int i = 0; i < n; ++i) {
        if (r.remaining() < sizeof(T)) return false;
        out[i] = sizeof(T) == 1 ? static_cast<T>(r.u8()) : static_cast<T>(r.u16());
    }
    return true;
}

} // namespace

void ctlpanel_file_name(const char* ext, char* name, size_t size) {
    std::snprintf(name, size, "CTLPANEL.%s", ext);
}

size_t read_ctlpanel(const uint8_t* data, size_t size, ControlPanel& panel) {
    ByteReader r(data, size);
    // The && chain stops at the first short field, so a smaller field further on can't pick up a
    // leftover byte. The order is the file layout, and write_ctlpanel must match it: key_dir
    // starts at byte 34.
    read_fields(r, &panel.sound_enabled, 1) && read_fields(r, panel.control_device, 3) &&
        read_fields(r, panel.joy_x_left, 3) && read_fields(r, panel.joy_y_up, 3) &&
        read_fields(r, panel.joy_x_right, 3) && read_fields(r, panel.joy_y_down, 3) &&
        read_fields(r, &panel.mouse_sensitivity, 1) && read_fields(r, panel.key_dir, 8) &&
        read_fields(r, &panel.key_button1, 1) && read_fields(r, &panel.key_button2, 1);
    return r.pos();
}

std::vector<uint8_t> write_ctlpanel(const ControlPanel& p) {
    ByteWriter w;
    w.u16(p.sound_enabled);
    for (uint16_t v : p.control_device)
        w.u16(v);
    // The braces hold plain pointers, which lose the array length, hence the fixed count of 3.
    for (const int16_t* a : {p.joy_x_left, p.joy_y_up, p.joy_x_right, p.joy_y_down})
        for (int i = 0; i < 3; ++i)
            w.u16(static_cast<uint16_t>(a[i]));
    w.u16(static_cast<uint16_t>(p.mouse_sensitivity));
    w.bytes(p.key_dir, sizeof p.key_dir);
    w.u8(p.key_button1);
    w.u8(p.key_button2);
    return w.data;
}

int sanitize_ctlpanel(ControlPanel& p) {
    static const ControlPanel d;
    int replaced = 0;
    for (int i = 0; i < 3; ++i)
        if (p.control_device[i] >= CTLPANEL_DEVICES) p.control_device[i] = d.control_device[i], ++replaced;
    // Starts at 1 because index 0 defaults to 0 for all thresholds, which would fail the test
    // below and be counted on every call.
    for (int j = 1; j <= 2; ++j) {
        // Both ends are reset together, since one default beside a kept value could still be
        // reversed. Left 70 with right 60 becomes 20 and 60, counted as one replacement.
        if (p.joy_x_left[j] >= p.joy_x_right[j]) {
            p.joy_x_left[j] = d.joy_x_left[j];
            p.joy_x_right[j] = d.joy_x_right[j];
            ++replaced;
        }
        if (p.joy_y_up[j] >= p.joy_y_down[j]) {
            p.joy_y_up[j] = d.joy_y_up[j];
            p.joy_y_down[j] = d.joy_y_down[j];
            ++replaced;
        }
    }
    if (p.mouse_sensitivity < CTLPANEL_MIN_SENSITIVITY || p.mouse_sensitivity > CTLPANEL_MAX_SENSITIVITY)
        p.mouse_sensitivity = d.mouse_sensitivity, ++replaced;
    // Codes 0 to 127 pass; 0x80 is the first one replaced.
    for (int i = 0; i < 8; ++i)
        if (p.key_dir[i] >= CTLPANEL_SCAN_CODES) p.key_dir[i] = d.key_dir[i], ++replaced;
    if (p.key_button1 >= CTLPANEL_SCAN_CODES) p.key_button1 = d.key_button1, ++replaced;
    if (p.key_button2 >= CTLPANEL_SCAN_CODES) p.key_button2 = d.key_button2, ++replaced;
    return replaced;
}
