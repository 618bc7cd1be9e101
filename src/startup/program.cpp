// Program entry, the start-up sequence of an episode, the usage screen and the orderly ends.
#include "startup/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gui/launcher_screens.h"
#include "episode_data/binding.h"
#include "episode_data/ctlpanel_format.h"
#include "episode_data/episode_image.h"
#include "episode_data/graphics.h"
#include "episode_data/scores_format.h"
#include "episode_data/sounds.h"
#include "game/controls.h"
#include "game/episode_handlers.h"
#include "game/game_main.h"
#include "game/game_state.h"
#include "game/saved_game_format.h"
#include "game/text_window.h"
#include "mapper/mapper.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/screenshot.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

namespace {

const char* const usage_lines[] = {
    "Usage:",
    "brambleby-lumo <optional args>",
    "",
    "* It is possible to pick a specific game episode as follows:",
    "-startlumo1: Load Lumo 1 v1.31.",
    "-startlumo2: Load Lumo 2 v1.31.",
    "-startlumo3: Load Lumo 3 v1.31.",
    "",
    "* A launcher can be shown by specifying -showlauncher.",
    "It can be used to configure non-vanilla Lumo settings.",
    "For a fullscreen launcher -showfulllauncher should be specified.",
    "",
    "* Furthermore, other command line arguments are used to override settings",
    "from the generated brambleby-lumo.cfg file.",
    "",
    "Example 1: brambleby-lumo -startlumo1 -fullscreen=false -scalefactor=3",
    "Example 2: brambleby-lumo -showlauncher",
};

// The episode's executable could not be found: a console message, a key, and an exit that
// leaves the settings file alone (console_reset forced display settings that must not persist).
[[noreturn]] void report_missing_episode() {
    // Status 1 means that not even the message could be shown; once it has been shown and a key
    // pressed, the exit status is 0.
    if (!console_reset()) host_quit(1, false);
    // prepare_episode stores the requested episode before trying to load it, so the message names
    // the right one: index 1 prints "Lumo 2". Without a choice, all three were tried and the
    // general message applies.
    if (startup.episode_chosen) {
        char line[78]; // the console line holds at most 77 characters here
        std::snprintf(line, sizeof line, "Sorry, can't find a copy of Lumo %d, v1.31.", startup.episode + 1);
        console_print(line);
    } else {
        console_print("Sorry, can't find any supported copy of a Lumo episode.");
        console_print("Supported Lumo 1/2/3 version: 1.31");
    }
    console_wait_key();
    host_quit(0, false);
}

// A write killed between its temporary and the rename leaves "<file>.tmp" beside the file; the
// start removes those of every file the program writes, and nothing else.
void remove_stale_temp_files() {
    remove_stale_temp_file(settings_file_name);
    remove_stale_temp_file(mapper_file_name);
    char name[64];
    for (const char* ext : {"LM1", "LM2", "LM3"}) {
        for (int digit = 1; digit <= 9; ++digit) {
            saved_game_file_name(digit, ext, name, sizeof name);
            remove_stale_temp_file(name);
        }
        for (int n = 0; n <= 9; ++n) {
            std::snprintf(name, sizeof name, "DEMO%d.%s", n, ext);
            remove_stale_temp_file(name);
        }
        ctlpanel_file_name(ext, name, sizeof name);
        remove_stale_temp_file(name);
        scores_file_name(ext, name, sizeof name);
        remove_stale_temp_file(name);
    }
    // Screenshots are numbered; only the names the screenshot key writes are looked for.
    DIR* dir = opendir(".");
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        int n = -1, end = 0;
        if (std::sscanf(e->d_name, "brambleby-lumo-%4d.png.tmp%n", &n, &end) != 1 || n < 0 ||
            e->d_name[end] != '\0')
            continue;
        screenshot_file_name(n, name, sizeof name);
        if (std::strcmp(std::string(name).append(".tmp").c_str(), e->d_name) == 0)
            remove_stale_temp_file(name);
    }
    closedir(dir);
}

} // namespace

int program_main(int argc, char** argv) {
    remove_stale_temp_files();
    if (!parse_command_line(argc, argv)) {
        show_usage();
        return 0;
    }
    return run_program() ? 0 : 1;
}

bool run_program() {
    if (const char* error = host_start_sdl()) {
        host_log(LOG_ERROR, "Couldn't initialize SDL: %s\n", error);
        return false;
    }
    input_start();
    video_startup();
    fill_episode_info();
    if (startup.start_directly) start_episode(startup.episode);

    // set_video_mode has already shut SDL down when it fails.
    if (!set_video_mode(-1)) return false;
    startup.episode_chosen = true;
    run_launcher();
}

void start_episode(int chosen) {
#ifdef __EMSCRIPTEN__
    // A page seldom reaches an orderly end that writes the settings: the launcher's choices are
    // kept as the episode starts.
    save_settings();
#endif
    if (!prepare_episode(chosen)) report_missing_episode();
    game_main_loop();
}

// Returns false before changing the video mode or opening audio, so the caller can still report
// the missing episode. Later failures of the video mode or audio device end the process instead.
bool prepare_episode(int chosen) {
    bool found = false;
    if (startup.episode_chosen) {
        startup.episode = chosen;
        found = load_episode_image(startup.episode);
    } else {
        // The lowest-numbered episode that loads wins and chosen is ignored: if Lumo 1 is missing
        // but 2 and 3 are present, e = 1 succeeds and the loop stops.
        for (int e = EPISODE_1; e < EPISODE_COUNT && !found; e++) {
            if (load_episode_image(e)) {
                startup.episode = e;
                found = true;
            }
        }
    }
    if (!found) return false;

    if (!set_video_mode(3)) host_quit(1, false);
    bind_episode();
    install_episode_handlers();
    install_clock_slots(settings.compat_demomode);
    if (!settings.disablesndsystem) open_audio();
    playfield.frame_hook = nullptr;
    reset_pump_state();
    // Must precede boot_episode, which sets the clock and runs wait steps. The rate is in
    // thousandths of a hertz: 70086 gives a period of 1000000000 / 70086 = 14268 microseconds, and
    // 0 keeps the previous period.
    start_emulated_time(display.refresh_mhz);
    boot_episode();
    return true;
}

void boot_episode() {
    char line[64];
    set_data_ext(startup.episode);
    std::snprintf(line, sizeof line, "Loading Lumo part %d... (version 1.31 1/23/90)", startup.episode + 1);
    console_print(line);
    console_print("Joystick detected");
    if (settings.vanillaargument_k) console_print("Keystrokes will not be passed to bios");
    // Follows the setting, not the host's hardware.
    console_print(settings.emulatedgfx_vga ? "VGA card detected" : "EGA card detected");

    // The DOS game paused here while it unpacked its graphics; episode 1 said so.
    int idle_steps = 3;
    if (startup.episode == EPISODE_1) {
        console_print("Decompressing graphics, this may take some time...");
        idle_steps = 80;
    }
    // Each step asks for a 1 ms delay, presents when needed and pumps events, so the text appears
    // and the window keeps responding. The steps also make the next timed wait restart from the
    // present moment.
    for (int i = 0; i < idle_steps; i++)
        busy_wait_step();

    load_graphics();
    build_tile_anim_map(gfx.tile_count);
    load_sounds();

    seed_random_byte(true);
    reset_game_state();
    random_seed(true);
    // Has to run before the override below, or the loaded choice would replace the forced device.
    load_control_panel();
    // The setting forces player 1's device unless it keeps the control panel's choice; the
    // device numbers follow the setting's order.
    if (settings.compat_initialemuinput != INPUT_LAST)
        controls.control_device[1] = static_cast<uint16_t>(settings.compat_initialemuinput);

    text_window.window_center_x = 23;
    playfield.tile_anim_shift = 7;
    // Both slots are cleared, so the frame mark and the PIT clock start at 0 with or without demo
    // mode, which only swaps them. This also drops the ticks that passed during loading.
    timing.frame_mark_set(0);
    timing.clock_set(0);
}

void show_usage() {
    if (const char* error = host_start_sdl()) {
        host_log(LOG_ERROR, "Couldn't initialize SDL for displaying command-line arguments: %s\n", error);
        return;
    }
    video_startup();
    if (!console_reset()) return;
    for (const char* line : usage_lines)
        console_print(line);
    console_wait_key();
    host_close_sdl();
}
