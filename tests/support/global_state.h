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

// Frees the EpisodeImage that load_episode_image (or a test, with malloc) made, and forgets
// every table pointer and handler slot of the binding, so no later test reads the freed image
// through them.
inline void drop_episode_image() {
    episode_binding_reset();
    std::free(episode_image.EpisodeImage);
    episode_image.EpisodeImage = nullptr;
    episode_image.episode_image_size = 0;
}

} // namespace test_state
