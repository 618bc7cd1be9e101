// The two-page scrolling playfield: frame pacing, sprite and tile queues, and the refresh.
#pragma once
#include <cstdint>

enum {
    PAGE_BYTES = 0x18000, // one page: 256 rows of 384 pixels
    GRID_ORIGIN = 12320,  // the tile grid inside a page: row 32, column 32
    GRID_COLUMNS = 21,
    GRID_ROWS = 14,
    GRID_CELLS = GRID_COLUMNS * GRID_ROWS, // 294
    SPRITE_QUEUE_SIZE = 500,
    TILE_QUEUE_SIZE = 100,
    COVERED_LIST_SIZE = 600,
    NO_TILE = 0xFFFF, // tile map entry: nothing recorded, forces a redraw
};

struct QueuedSprite {
    uint16_t col, y, sprite_shift;
};
struct QueuedTile {
    uint16_t col, y, tile;
};

// Counts of what the last refresh did (for tests, tools and benchmarks).
struct RefreshStats {
    int tiles_drawn;
    int sprites_drawn;
    int foreground_drawn;
};

// The playfield's frame and page state, as at program start.
struct PlayfieldState {
    uint16_t frame_ticks = 6;     // game-clock ticks of the current frame, 6..15
    uint16_t tile_anim_shift = 7; // animation phase = (clock >> (tile_anim_shift + 1)) & 3
    uint16_t anim_phase = 0;      // current tile animation phase 0..3, read by draw_tile
    void (*frame_hook)() = nullptr;
    // The view: the top-left corner of what is shown, in position units (1/4096 tile), and the
    // tile under it as the game last computed it (read by place_sprite). Other modules may write
    // the scroll position (the view following the player); the tile is derived from it only by
    // set_view and set_view_tiles, at the points of the frame where the game derived it.
    int32_t scroll_x = 0, scroll_y = 0;
    int16_t scroll_tile_x = 0, scroll_tile_y = 0;
    // The page drawn last and now shown. Page p begins at byte p × PAGE_BYTES of ega_pixels.
    uint16_t shown_page = 0;
    QueuedSprite sprite_queue[SPRITE_QUEUE_SIZE] = {};
    int sprite_count_queued = 0;
    QueuedTile tile_queue[TILE_QUEUE_SIZE] = {};
    int tile_count_queued = 0;
    uint16_t covered_cells[COVERED_LIST_SIZE] = {};
    int covered_count = 0;
    // Set when a frame placed more than the covered-cell list holds: that page is then redrawn whole.
    bool covered_overflow = false;
    RefreshStats last_refresh = {};
};
extern PlayfieldState playfield;

// Puts the playfield back as at program start: the state above, and both pages' tile maps
// holding 0.
void playfield_reset();

// Moves the view to (x, y) with the tile under it.
void set_view(int32_t x, int32_t y);
// The tile under the view, from the scroll position as it is now.
void set_view_tiles();
// The whole view as it is, and put back as it was (a screen shown over the playfield).
struct SavedView {
    int32_t x, y;
    int16_t tile_x, tile_y;
};
SavedView save_view();
void restore_view(const SavedView& view);

void pace_frame();
int place_sprite(int32_t x, int32_t y, uint16_t sprite);
int place_tile(int32_t x, int32_t y, uint16_t tile);
void refresh_screen();
void invalidate_tiles();
// Page state after video start-up: page 0 shown, draw_offset 0.
void reset_page_state();
