// Shared between the files of the video module (and its tests).
#pragma once
#include <SDL.h>

// Decides how the picture reaches the overlay that was just created: straight into plane 0
// when its rows are exactly one UYVY group per scaled pixel, otherwise through a staging
// picture whose rows are copied within the overlay's own pitch. False when the staging
// picture cannot be allocated.
bool overlay_layout_ready();
void release_overlay_layout();

// The parts of the module's state kept in its files, for video_reset.
void reset_text_blink();
void release_window_icon();
// The 32x32 window icon (null before the first set_window_caption_and_icon).
SDL_Surface* window_icon_surface();
