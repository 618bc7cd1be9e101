// The two-page scrolling playfield. The DOS game drew each frame on the hidden EGA page and
// flipped the display start to it; each page remembers which tile image every cell holds, so a
// frame redraws only the cells that changed since that page was last shown.
#include "cquarrions_gfx/playfield.h"

#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "episode_data/level_map.h"
#include "pc/timing.h"
#include "startup/settings.h"

PlayfieldState playfield;

namespace {

// The tile image each cell of a page holds (NO_TILE: nothing recorded); 0 at program start.
uint16_t page_tiles[2][GRID_CELLS];

constexpr int row_bytes = EGA_WIDTH; // 384
constexpr int tile_bytes = 256;      // 16 rows of 16 colour bytes
constexpr int frame_min_ticks = 6;
constexpr int frame_max_ticks = 15;

// Screen position of a world position relative to the tile-aligned view, in pixels.
int16_t view_pixel(int32_t position, int32_t scroll) {
    return static_cast<int16_t>(position / 256 - ((scroll / 256) & ~15));
}

void add_covered(int cell) {
    if (playfield.covered_count < COVERED_LIST_SIZE)
        playfield.covered_cells[playfield.covered_count++] = static_cast<uint16_t>(cell);
    else
        playfield.covered_overflow = true; // the page's next turn then redraws every cell
}

// Queues a foreground tile; with the queue full the cell is at least redrawn next turn, so
// nothing is left behind on the page.
void add_foreground(uint16_t col, uint16_t y, uint16_t tile, int cell) {
    if (playfield.tile_count_queued < TILE_QUEUE_SIZE)
        playfield.tile_queue[playfield.tile_count_queued++] = QueuedTile{col, y, tile};
    else if (cell >= 0)
        add_covered(cell);
}

// The width (8-pixel units) and height of sprite information entry sprite_shift; entries past
// the table read as entry 0, as the draw does.
void sprite_size(uint16_t sprite_shift, int& w, int& h) {
    const std::vector<SpriteEntry>& table = gfx.sprite_table;
    if (table.empty()) {
        w = h = 0;
        return;
    }
    const SpriteEntry& e = sprite_shift < table.size() ? table[sprite_shift] : table[0];
    w = e.width;
    h = e.height;
}

// Copies tile image a opaque into cell (r, c) of the page at base.
void copy_tile(uint32_t base, int r, int c, uint16_t a) {
    const size_t have = gfx.tiles.size() / tile_bytes;
    if (a >= static_cast<size_t>(gfx.tile_count) || a >= have) a = 0;
    if (have == 0) return;
    const uint8_t* src = gfx.tiles.data() + static_cast<size_t>(a) * tile_bytes;
    const uint32_t p = base + GRID_ORIGIN + r * 16 * row_bytes + c * 16;
    for (int y = 0; y < 16; y++)
        std::memcpy(ega_screen.ega_pixels + p + y * row_bytes, src + y * 16, 16);
    update_region(p, 16, 16);
}

} // namespace

void playfield_reset() {
    playfield = PlayfieldState{};
    std::memset(page_tiles, 0, sizeof page_tiles);
}

void reset_page_state() {
    playfield.shown_page = 0;
    ega_screen.draw_offset = 0;
}

void invalidate_tiles() {
    for (auto& page : page_tiles)
        for (uint16_t& entry : page)
            entry = NO_TILE;
}

void set_view(int32_t x, int32_t y) {
    playfield.scroll_x = x;
    playfield.scroll_y = y;
    set_view_tiles();
}

void set_view_tiles() {
    playfield.scroll_tile_x = int16_t(playfield.scroll_x >> 12);
    playfield.scroll_tile_y = int16_t(playfield.scroll_y >> 12);
}

SavedView save_view() {
    return {playfield.scroll_x, playfield.scroll_y, playfield.scroll_tile_x, playfield.scroll_tile_y};
}

void restore_view(const SavedView& view) {
    playfield.scroll_x = view.x;
    playfield.scroll_y = view.y;
    playfield.scroll_tile_x = view.tile_x;
    playfield.scroll_tile_y = view.tile_y;
}

void pace_frame() {
    playfield.sprite_count_queued = 0;
    playfield.tile_count_queued = 0;
    playfield.covered_count = 0;
    playfield.covered_overflow = false;
    wait_ticks_since(timing.frame_mark, frame_min_ticks);
    if (!settings.compat_demomode) {
        const uint32_t now = pit_clock_get();
        const uint16_t passed = static_cast<uint16_t>(now - timing.frame_mark);
        playfield.frame_ticks = passed < frame_max_ticks ? passed : frame_max_ticks;
        timing.frame_mark = now;
    } else {
        // Demo recording and playback: every frame counts exactly 6 ticks, however long it took.
        playfield.frame_ticks = frame_min_ticks;
        timing.frame_mark += frame_min_ticks;
        pit_clock_set(timing.frame_mark);
    }
}

int place_sprite(int32_t x, int32_t y, uint16_t sprite) {
    const int16_t xs = view_pixel(x, playfield.scroll_x);
    const int16_t ys = view_pixel(y, playfield.scroll_y);
    if (xs < -32 || ys < -32 || xs > 336 || ys > 199) return 0;
    if (playfield.sprite_count_queued >= SPRITE_QUEUE_SIZE) return 0;
    const uint16_t sprite_shift = static_cast<uint16_t>(sprite * 4 + ((xs & 7) >> 1));
    int w, h;
    sprite_size(sprite_shift, w, h);
    const int col = (xs + 32) >> 3;

    int last_col = (col - 4 + w - 1) / 2;
    if (last_col < 0) return 0;
    int first_col = (col - 4) / 2;
    if (first_col < 0) first_col = 0;
    if (last_col > 21) last_col = 21; // the DOS game allowed one column past the grid
    int last_row = (ys + h - 1) / 16;
    if (last_row < 0) return 0;
    int first_row = ys / 16;
    if (first_row < 0) first_row = 0;
    if (last_row > 13) last_row = 13;

    for (int i = first_row; i <= last_row; i++) {
        for (int k = first_col; k <= last_col; k++) {
            const uint32_t index = static_cast<uint16_t>((playfield.scroll_tile_y + i) * level_map.map_width +
                                                         playfield.scroll_tile_x + k);
            bool in_buffer;
            const uint16_t t = tile_plane_word(index, in_buffer);
            const int16_t b = in_buffer ? tile_behavior_of(t) : 0;
            const int cell = i * GRID_COLUMNS + k;
            const uint16_t fg_col = static_cast<uint16_t>(k * 2 + 4),
                           fg_y = static_cast<uint16_t>(i * 16 + 32);
            if (b >= 0) {
                add_covered(cell);
            } else if (b == -2) {
                add_foreground(fg_col, fg_y, static_cast<uint16_t>(t | 0x8000), cell);
                add_covered(cell);
            } else {
                // An opaque foreground tile hides the sprite part behind it completely.
                add_foreground(fg_col, fg_y, t, cell);
            }
        }
    }
    playfield.sprite_queue[playfield.sprite_count_queued++] =
        QueuedSprite{static_cast<uint16_t>(col), static_cast<uint16_t>(ys + 32), sprite_shift};
    return 1;
}

int place_tile(int32_t x, int32_t y, uint16_t tile) {
    const int16_t xs = view_pixel(x, playfield.scroll_x);
    const int16_t ys = view_pixel(y, playfield.scroll_y);
    if (xs < -32 || ys < -32) return 0;
    if (playfield.tile_count_queued >= TILE_QUEUE_SIZE) return 0;
    const int col = (xs + 32) >> 3;
    const int first_col = (col - 4) / 2;
    if (first_col > 21) return 0;
    const int last_col = (col - 3) / 2;
    if (last_col < 0) return 0;
    int first_row = ys / 16;
    if (first_row > 13) return 0;
    if (first_row < 0) first_row = 0;
    int last_row = (ys + 15) / 16;
    if (last_row < 0) return 0;
    if (last_row > 13) last_row = 13;
    for (int i = first_row; i <= last_row; i++)
        for (int k = first_col < 0 ? 0 : first_col; k <= (last_col > 20 ? 20 : last_col); k++)
            add_covered(i * GRID_COLUMNS + k);
    playfield.tile_queue[playfield.tile_count_queued++] =
        QueuedTile{static_cast<uint16_t>(col), static_cast<uint16_t>(ys + 32), tile};
    return 1;
}

void refresh_screen() {
    // 1. Flip to the hidden page and work out where the view lies in it.
    playfield.shown_page = static_cast<uint16_t>(1 - playfield.shown_page);
    const uint32_t base = playfield.shown_page * PAGE_BYTES;
    const uint32_t origin = base + GRID_ORIGIN + ((playfield.scroll_y >> 8) & 15) * row_bytes +
                            ((playfield.scroll_x >> 11) & 1) * 8;
    const uint16_t pan = static_cast<uint16_t>((playfield.scroll_x >> 8) & 7);
    const uint32_t row_start = origin & ~127u; // rows are 3 × 128 bytes; the column part is below 128

    // 2. The animation phase that the tile primitives use until the next refresh.
    playfield.anim_phase =
        static_cast<uint16_t>(((game_clock() & 0xFFFF) >> (playfield.tile_anim_shift + 1)) & 3);

    // 3. Redraw the cells whose tile differs from what this page shows.
    playfield.last_refresh = RefreshStats{};
    uint16_t* page_map = page_tiles[playfield.shown_page];
    const uint32_t tile_col = (static_cast<uint32_t>(playfield.scroll_x) & 0xFFFFFF) >> 12;
    const uint32_t tile_row = (static_cast<uint32_t>(playfield.scroll_y) & 0xFFFFFF) >> 12;
    const uint16_t map_base = static_cast<uint16_t>(tile_row * level_map.map_width + tile_col);
    const int tile_total = gfx.tile_count;
    const uint16_t* anim = episode_binding.tile_anim_map[playfield.anim_phase];
    for (int r = 0; r < GRID_ROWS; r++) {
        for (int c = 0; c < GRID_COLUMNS; c++) {
            bool in_buffer;
            const uint16_t t =
                tile_plane_word(static_cast<uint16_t>(map_base + r * level_map.map_width + c), in_buffer);
            if (!in_buffer || t >= tile_total) continue; // neither drawn nor recorded
            const uint16_t a = (anim && t < episode_binding.episode_tile_count) ? anim[t] : t;
            const int cell = r * GRID_COLUMNS + c;
            if (page_map[cell] == a) continue;
            page_map[cell] = a;
            copy_tile(base, r, c, a);
            playfield.last_refresh.tiles_drawn++;
        }
    }

    // 4. Sprites, then the tiles in front of them.
    ega_screen.draw_offset = base;
    for (int i = 0; i < playfield.sprite_count_queued; i++) {
        const QueuedSprite& s = playfield.sprite_queue[i];
        draw_sprite(s.col, s.y, s.sprite_shift);
    }
    for (int i = 0; i < playfield.tile_count_queued; i++) {
        const QueuedTile& t = playfield.tile_queue[i];
        draw_tile(t.col, t.y, t.tile);
    }
    playfield.last_refresh.sprites_drawn = playfield.sprite_count_queued;
    playfield.last_refresh.foreground_drawn = playfield.tile_count_queued;

    // 5. Overlays, drawn relative to the view.
    ega_screen.draw_offset = row_start;
    if (playfield.frame_hook) playfield.frame_hook();

    // 6. Show the page.
    ega_screen.display_start = origin;
    ega_screen.pel_pan = pan;
    prepare_frame();
    ega_screen.screen_dirty = 1;
    wait_refresh(1);

    // 7. What the sprites and loose tiles covered is redrawn when this page comes round again.
    if (playfield.covered_overflow) {
        for (int i = 0; i < GRID_CELLS; i++)
            page_map[i] = NO_TILE;
    } else {
        for (int i = 0; i < playfield.covered_count; i++)
            if (playfield.covered_cells[i] < GRID_CELLS) page_map[playfield.covered_cells[i]] = NO_TILE;
    }
}
