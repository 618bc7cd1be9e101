// The settings record, the command line and the display parameters derived from the emulated adapter.
#pragma once
#include <cstdint>

enum OutputMethod { OUTPUT_SURFACE = 0, OUTPUT_OVERLAY = 1, OUTPUT_OPENGL = 2 };
enum GlVersion { GLVERSION_1_1 = 0, GLVERSION_2_0 = 1 };
enum ScaleType { SCALE_ASPECT = 0, SCALE_FILL = 1, SCALE_BOXED = 2 };
enum InitialInput { INPUT_KEYBOARD = 0, INPUT_MOUSE = 1, INPUT_JOY1 = 2, INPUT_JOY2 = 3, INPUT_LAST = 4 };

struct Resolution {
    int w;
    int h;
};

// One field per key of brambleby-lumo.cfg.
struct Settings {
    bool fullscreen;
    Resolution fullres;
    Resolution windowres;
    int output;    // OutputMethod
    int glversion; // GlVersion
    bool vsync;
    bool bilinear;
    int scaletype; // ScaleType
    int scalefactor;
    bool offscreen;
    bool gpupalcycling;
    bool forcecutfullscreen;
    bool emulatedgfx_vga; // "vga"
    bool emulatedgfx_ega; // "ega"; both flags clear is "egacga"
    bool autolock;
    bool alwayshidecursor;
    int audiorate;
    bool disablesndsystem;
    int compat_initialemuinput; // InitialInput
    bool compat_demomode;
    bool vanillaargument_k;
};

// Display parameters derived from emulatedgfx by derive_display_params().
struct DisplayParams {
    int refresh_mhz; // refresh rate in millihertz
    int gfx_border_left, gfx_border_right;
    int gfx_border_top, gfx_border_bottom; // scan lines
    int lines_per_row;                     // scan lines per graphics pixel row
    int text_width, text_height;           // text mode resolution
    int text_border_left, text_border_right, text_border_top, text_border_bottom;
    int cell_width, cell_height;
    const uint8_t* font;     // 256 glyphs of cell_height rows of 8 bytes (0 or 1)
    int cursor_blink_frames; // half-period in refresh frames
    int char_blink_frames;
    bool vga;
};

extern Settings settings;
extern DisplayParams display;

// Start-up state set from the command line.
extern bool start_directly;
extern bool episode_chosen;
extern int episode;
extern bool launcher_fullscreen;

extern const char* const settings_file_name; // "brambleby-lumo.cfg"

void set_default_settings();
void load_settings();
void save_settings();
bool parse_setting(const char* line);
bool parse_command_line(int argc, char** argv);
void derive_display_params();
// Fills p with one column of the display parameter table (vga, ega or egacga).
void display_params_for(bool vga, bool ega, DisplayParams& p);

// The IBM PC ROM fonts expanded to one byte per pixel, 8 bytes per glyph row.
const uint8_t* font_vga_expanded(); // 8x16
const uint8_t* font_ega_expanded(); // 8x14
const uint8_t* font_cga_expanded(); // 8x8
