// Placeholder until the settings module is written.
#include "startup/settings.h"
Settings settings;
DisplayParams display;
bool start_directly = true;
bool episode_chosen = false;
int episode = 0;
bool launcher_fullscreen = false;
const char* const settings_file_name = "brambleby-lumo.cfg";
void set_default_settings() {}
void load_settings() {}
void save_settings() {}
bool parse_setting(const char*) { return false; }
bool parse_command_line(int, char**) { return true; }
void derive_display_params() {}
void display_params_for(bool, bool, DisplayParams&) {}
const uint8_t* font_vga_expanded() { return nullptr; }
const uint8_t* font_ega_expanded() { return nullptr; }
const uint8_t* font_cga_expanded() { return nullptr; }
