/*
 * Puts the program's modules back to their starting state by running a fixed, ordered table of
 * reset functions. Each table entry pairs a function with its own name as text, both made from one
 * macro argument, so MODULE_RESET(ega_reset) becomes {"ega_reset", ega_reset} and the two cannot
 * drift apart. The table is handed out by reference, so a caller can walk the entries by name or
 * have them all run in order. A module takes part only if it has an entry here, and its place in
 * the list decides when it runs.
 */
#include "support/reset_all.h"

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/gl_renderer.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gui/launcher_menu.h"
#include "cquarrions_gui/launcher_screens.h"
#include "cquarrions_gui/mapper_screens.h"
#include "cutscenes/endings.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "episode_data/graphics.h"
#include "episode_data/level_map.h"
#include "episode_data/sounds.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/creatures_ep3.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "game/world_map.h"
#include "mapper/mapper.h"
#include "pc/audio_device.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/screenshot.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/host.h"
#include "startup/settings.h"

namespace test_state {

// clang-format off
#define MODULE_RESET(f) {#f, f}
// clang-format on

const std::vector<ModuleReset>& module_resets() {
    // Lower layers first; the video module's reset frees the output buffers before the output
    // and OpenGL records are cleared again on their own.
    static const std::vector<ModuleReset> resets = {
        MODULE_RESET(settings_reset),
        MODULE_RESET(display_reset),
        MODULE_RESET(startup_reset),
        MODULE_RESET(host_hooks_reset),
        MODULE_RESET(host_clock_reset),
        MODULE_RESET(timing_reset),
        MODULE_RESET(input_reset),
        MODULE_RESET(text_console_reset),
        MODULE_RESET(speaker_reset),
        MODULE_RESET(audio_device_reset),
        MODULE_RESET(screenshot_reset),
        MODULE_RESET(mapper_reset),
        MODULE_RESET(video_reset),
        MODULE_RESET(video_backends_reset),
        MODULE_RESET(output_reset),
        MODULE_RESET(gl_screen_reset),
        MODULE_RESET(ega_reset),
        MODULE_RESET(playfield_reset),
        MODULE_RESET(episode_binding_reset),
        MODULE_RESET(episode_image_reset),
        MODULE_RESET(graphics_reset),
        MODULE_RESET(sound_load_reset),
        MODULE_RESET(level_map_reset),
        MODULE_RESET(actor_tables_reset),
        MODULE_RESET(controls_reset),
        MODULE_RESET(random_numbers_reset),
        MODULE_RESET(game_state_reset),
        MODULE_RESET(high_score_state_reset),
        MODULE_RESET(level_state_reset),
        MODULE_RESET(level_loop_reset),
        MODULE_RESET(player_state_reset),
        MODULE_RESET(ep3_creatures_reset),
        MODULE_RESET(text_window_reset),
        MODULE_RESET(text_viewer_reset),
        MODULE_RESET(title_reset),
        MODULE_RESET(world_map_reset),
        MODULE_RESET(endings_reset),
        MODULE_RESET(launcher_state_reset),
        MODULE_RESET(launcher_screens_reset),
        MODULE_RESET(mapper_screens_reset),
    };
    // The table is a function-local static, built on the first call and shared by later ones, so
    // the returned reference outlives the call.
    return resets;
}

#undef MODULE_RESET

// Runs every entry once, in table order. The video_reset step closes nothing of SDL's;
// close_display is what frees the output objects and calls SDL_Quit.
void reset_all_modules() {
    // Front to back matters: episode_binding_reset comes before episode_image_reset, just as
    // drop_episode_image resets the binding before it frees the image those table pointers refer
    // to.
    for (const ModuleReset& r : module_resets())
        r.reset();
}

} // namespace test_state
