// The settings record, the command line and the display parameters derived from the emulated adapter.
#pragma once
#include <cstdint>

#include "startup/episodes.h"

enum OutputMethod { OUTPUT_SURFACE = 0, OUTPUT_OVERLAY = 1, OUTPUT_OPENGL = 2 };
enum GlVersion { GLVERSION_1_1 = 0, GLVERSION_2_0 = 1 };
enum ScaleType { SCALE_ASPECT = 0, SCALE_FILL = 1, SCALE_BOXED = 2 };
enum EmulatedGfx { EMULATEDGFX_VGA = 0, EMULATEDGFX_EGA = 1, EMULATEDGFX_EGACGA = 2 };
enum InitialInput { INPUT_KEYBOARD = 0, INPUT_MOUSE = 1, INPUT_JOY1 = 2, INPUT_JOY2 = 3, INPUT_LAST = 4 };

struct Resolution {
    int w;
    int h;
};

// One field per key of brambleby-lumo.cfg. All zero at program start: parse_command_line sets
// the defaults (set_default_settings) before it reads the file. The fields are plain values that
// the launcher's settings screens, the full-screen toggle of the event pump and the console's
// safe display mode also write; the emulated adapter, which the display parameters follow, is
// changed only through set_emulatedgfx.
struct Settings {
    bool fullscreen = false;
    Resolution fullres = {0, 0};
    Resolution windowres = {0, 0};
    int output = 0;    // OutputMethod
    int glversion = 0; // GlVersion
    bool vsync = false;
    bool bilinear = false;
    int scaletype = 0; // ScaleType
    int scalefactor = 0;
    bool offscreen = false;
    bool gpupalcycling = false;
    bool forcecutfullscreen = false;
    bool emulatedgfx_vga = false; // "vga"
    bool emulatedgfx_ega = false; // "ega"; both flags clear is "egacga"
    bool autolock = false;
    bool alwayshidecursor = false;
    int audiorate = 0;
    bool disablesndsystem = false;
    int compat_initialemuinput = 0; // InitialInput
    bool compat_demomode = false;
    bool vanillaargument_k = false;
};

// Display parameters derived from emulatedgfx by derive_display_params() (all zero until then).
struct DisplayParams {
    int refresh_mhz = 0; // refresh rate in millihertz
    int gfx_border_left = 0, gfx_border_right = 0;
    int gfx_border_top = 0, gfx_border_bottom = 0; // scan lines
    int lines_per_row = 0;                         // scan lines per graphics pixel row
    int text_width = 0, text_height = 0;           // text mode resolution
    int text_border_left = 0, text_border_right = 0, text_border_top = 0, text_border_bottom = 0;
    int cell_width = 0, cell_height = 0;
    const uint8_t* font = nullptr; // 256 glyphs of cell_height rows of 8 bytes (0 or 1)
    int cursor_blink_frames = 0;   // half-period in refresh frames
    int char_blink_frames = 0;
    bool vga = false;
};

extern Settings settings;
extern DisplayParams display;
// As at program start (all zero, the settings file not yet read).
void settings_reset();
void display_reset();

// The start-up choices of the command line; the episode is the one being played once it starts.
struct StartupState {
    bool start_directly = true;
    bool episode_chosen = false;
    int episode = EPISODE_1;
    bool launcher_fullscreen = false;
};
extern StartupState startup;
void startup_reset();

extern const char* const settings_file_name; // "brambleby-lumo.cfg"

void set_default_settings();
void load_settings();
void save_settings();
bool parse_setting(const char* line);
bool parse_command_line(int argc, char** argv);
void derive_display_params();
// The emulated adapter (EmulatedGfx) into the settings, and the display parameters with it.
void set_emulatedgfx(int adapter);
// Fills p with one column of the display parameter table (vga, ega or egacga).
void display_params_for(bool vga, bool ega, DisplayParams& p);

// The IBM PC ROM fonts expanded to one byte per pixel, 8 bytes per glyph row.
const uint8_t* font_vga_expanded(); // 8x16
const uint8_t* font_ega_expanded(); // 8x14
const uint8_t* font_cga_expanded(); // 8x8
