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

extern uint16_t frame_ticks;
extern uint16_t tile_anim_shift;
extern uint16_t anim_phase; // current tile animation phase 0..3 read by draw_tile
extern void (*frame_hook)();

// The view: the top-left corner of what is shown, in position units (1/4096 tile), and the
// tile under it as the game last computed it (read by place_sprite).
extern int32_t scroll_x, scroll_y;
extern int16_t scroll_tile_x, scroll_tile_y;

// Page state. Page p begins at byte p × PAGE_BYTES of ega_pixels.
extern uint16_t shown_page;
extern uint16_t page_tiles[2][GRID_CELLS]; // the tile image each cell of a page holds

struct QueuedSprite {
    uint16_t col, y, sprite_shift;
};
struct QueuedTile {
    uint16_t col, y, tile;
};
extern QueuedSprite sprite_queue[SPRITE_QUEUE_SIZE];
extern int sprite_count_queued;
extern QueuedTile tile_queue[TILE_QUEUE_SIZE];
extern int tile_count_queued;
extern uint16_t covered_cells[COVERED_LIST_SIZE];
extern int covered_count;
// Set when a frame placed more than the covered-cell list holds: that page is then redrawn whole.
extern bool covered_overflow;

// Counts of what the last refresh did (for tests, tools and benchmarks).
struct RefreshStats {
    int tiles_drawn;
    int sprites_drawn;
    int foreground_drawn;
};
extern RefreshStats last_refresh;

void pace_frame();
int place_sprite(int32_t x, int32_t y, uint16_t sprite);
int place_tile(int32_t x, int32_t y, uint16_t tile);
void refresh_screen();
void invalidate_tiles();
// Page state after video start-up: page 0 shown, draw_offset 0.
void reset_page_state();
