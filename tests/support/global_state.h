// Returning the program's global state to how a fresh process has it, for fixtures whose tests
// open a display or bind an episode. All tests of the binary may run in one process, in any
// order, so nothing a test leaves behind may point at memory it freed.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"

namespace test_state {

// Frees the buffers prepare_output_pixels allocated and forgets every pointer of engine_screen:
// the video module as at program start. Closes nothing of SDL's, so it is safe whether or not
// a display is open.
inline void release_output() { video_reset(); }

// After video_startup on the dummy driver, which reports an 8-bit desktop of no size: makes the
// desktop 1920x1080 at 32 bits, as on today's hosts, so modes open and present as they would.
inline void use_32bit_desktop() {
    engine_screen.desktopSize = {1920, 1080};
    engine_screen.desktopDepth = 32;
}

// Closes the display a test opened: the output objects while SDL is still up, then SDL itself
// (SDL_Quit frees the window surface), and engine_screen as at program start.
inline void close_display() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) free_output_resources();
    release_output();
    SDL_Quit();
}

// Forgets every table pointer and handler slot the binding set up, so no later test reads a
// freed EpisodeImage through them (to_upper, the random numbers and the palette fades check
// for null).
inline void clear_episode_tables() {
    tile_anim = tile_behavior = tile_top = tile_right = tile_bottom = tile_left = nullptr;
    for (auto& m : tile_anim_map)
        m = nullptr;
    scan_to_ascii = random_table = key_glyphs = char_class = exit_screen = flash_palette = nullptr;
    for (auto& p : fade_palette)
        p = nullptr;
    random_seed_table.bytes = nullptr;
    item_points.bytes = nullptr;
    image_help_text = image_story_text = image_end_text = image_previews_text = nullptr;
    for (auto* t : {&order_scene_x, &order_scene_y})
        t->bytes = nullptr;
    for (auto* t : {&order_scene_sprite, &ending_path_1, &ending_path_2, &ending_path_3})
        t->bytes = nullptr;
    for (auto* t : {&debris_sequence, &debris_x, &debris_y, &debris_start})
        t->bytes = nullptr;
    ep_bind_tables = nullptr;
    ep_spawn_objects = nullptr;
    ep_player_contact = nullptr;
    ep_hint_message = nullptr;
    ep_status_window = nullptr;
    ep_high_score_hook = nullptr;
    ep_order_screen = nullptr;
    ep_order_redraw = nullptr;
    ep_ending = nullptr;
    ep_map_event = nullptr;
}

// Frees the EpisodeImage that load_episode_image (or a test, with malloc) made, and every
// pointer into it.
inline void drop_episode_image() {
    clear_episode_tables();
    std::free(EpisodeImage);
    EpisodeImage = nullptr;
    episode_image_size = 0;
}

} // namespace test_state
