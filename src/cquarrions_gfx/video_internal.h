// Shared between the files of the video module (and its tests).
#pragma once
#include <SDL.h>
#include <cstdint>

// The overlay method's state (video_overlay.cpp): the overlay while a mode is open, and the
// staging picture when SDL pads the overlay's rows.
struct OverlayOutput {
    SDL_Overlay* overlay = nullptr;
    uint8_t* staging = nullptr;
};
extern OverlayOutput overlay_output;
// Paints every UYVY group of the scaled picture with its border (border_colour) in groups,
// which holds scaledFullSize.w x scaledFullSize.h of them; nothing before the colours exist.
void fill_overlay_border(uint8_t* groups);

// Decides how the picture reaches the overlay that was just created: straight into plane 0
// when its rows are exactly one UYVY group per scaled pixel, otherwise through a staging
// picture whose rows are copied within the overlay's own pitch. False when the staging
// picture cannot be allocated.
bool overlay_layout_ready();
void release_overlay_layout();

// The software surface's window surface over output_pixels from the display start.
void rebuild_window_surface();

// The parts of the module's state kept in its files, for video_reset.
void reset_text_blink();
void release_window_icon();
// The 32x32 window icon (null before the first set_window_caption_and_icon).
SDL_Surface* window_icon_surface();
