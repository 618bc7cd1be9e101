// Placeholder until the video module is written.
#include "cquarrions_gfx/video.h"
EngineScreen engine_screen;
bool video_startup() { return true; }
bool set_video_mode(int) { return false; }
bool init_video() { return false; }
void present_frame() {}
void fill_border() {}
void rebuild_window_surface() {}
void set_window_caption_and_icon() {}
void compute_geometry() {}
void compute_window_sizes() {}
void compute_display_rects(bool) {}
void free_output_resources() {}
void reset_screen_state(int) {}
