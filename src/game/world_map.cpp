// The world map: one visit per level played, each rebuilding the map from its file and the
// levels done, then frames of walking until a button is pressed on an entrance.
#include "game/world_map.h"

#include <cstdio>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/episode_messages.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/later_screens.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/input.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

// Runs the game between levels around one value, world_map.entered_level. While a button is down,
// move_map_player fills it from the info cells under the hero; the episode's event function may
// consume it, and run_world_map drops numbers it cannot play. What remains ends the walk,
// enter_map_level plays it, and the result updates game_state and chooses between another visit
// and the end. The hero's position and view are kept in world_map across levels. A visit must load
// the map, find the entrances and then mark the done ones, in that order.
WorldMapState world_map;

namespace {

constexpr uint16_t world_map_level = 80;
// Marks the hero's starting cell. move_map_player turns it into 0, so a button pressed there
// enters nothing.
constexpr uint16_t start_code = 255;
// The top bit of an info value stops the hero at that cell. The entrance number is in the low 15
// bits, hence the masks with 0x7FFF.
constexpr uint16_t block_bit = 0x8000;
constexpr int16_t step = 1024; // a quarter tile per frame
// The debug pair that lets the player walk over blocking entrances.
constexpr uint8_t scan_tab = 0x0F, scan_backspace = 0x0E;

bool in_map(int32_t c, int32_t r) {
    return c >= 0 && r >= 0 && c < level_map.map_width && r < level_map.map_height;
}
// Cells outside the map read as 0 and are never looked up.
uint16_t map_info(int32_t c, int32_t r) { return in_map(c, r) ? info_at(c, r) : 0; }

bool ep3() { return startup.episode == EPISODE_3; }

// Map sprites facing up, right, down, left.
uint16_t facing_sprite(int k) {
    // Poses are four sprites apart because move_map_player adds a walk phase of 0 to 3 when
    // drawing: outside episode 3, walking right uses 32 to 35.
    static const uint16_t base[2][4] = {{44, 32, 36, 40}, {43, 31, 35, 39}};
    return base[ep3() ? 1 : 0][k];
}

// Tests for the file by opening and closing it. The number is padded to two digits, so level 3 is
// looked up as LEVEL03 with the episode's extension.
bool level_file_exists(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "LEVEL%02d.%s", n, episode_binding.data_ext);
    FILE* f = open_data_file(name);
    if (!f) return false;
    std::fclose(f);
    return true;
}

// A cell meets the moving edge: solid on that side, or carrying a bit of block_mask. Cells
// outside the map are walls.
bool blocks(uint16_t (*side)(uint16_t), int32_t c, int32_t r) {
    if (!in_map(c, r)) return true;
    return side(tile_at(c, r)) || (info_at(c, r) & world_map.block_mask);
}

int32_t cell(int32_t v) { return v >> 12; }

// The count is unsigned, so taking a life from 0 leaves 65535, which reads as -1 here. A count of
// 0 therefore still allows another level.
bool lives_gone() { return int16_t(game_state.lives) < 0; }

// The winning condition differs by episode: every ship part present in episode 1, target hits
// adding up to 8 in episode 2, and otherwise level 16 as the level just played.
bool game_won(int level) {
    if (startup.episode == EPISODE_1) {
        for (int16_t part : game_state.ship_parts)
            if (!part) return false;
        return true;
    }
    if (startup.episode == EPISODE_2) {
        int hit = 0;
        for (int16_t t : game_state.targets_hit)
            hit += t;
        return hit == 8;
    }
    return level == 16;
}

int lives_test() {
    if (!lives_gone()) return MAP_NEXT_VISIT;
    sound_wait();
    if (startup.episode == EPISODE_2)
        closing_scene();
    else
        fade_in();
    return MAP_GAME_OVER;
}

// The win is tested before the lives, so a level that completes the game wins it whatever the life
// count is.
int win_test(int level) {
    if (game_won(level)) {
        if (episode_binding.ep_ending) episode_binding.ep_ending();
        return MAP_GAME_WON;
    }
    return lives_test();
}

// After a death or on the first visit: the lives window, then up to 60 retraces or a press.
void greet() {
    lives_window();
    fade_in();
    clear_keys();
    for (int i = 0; i < 60; ++i) {
        ControlState c;
        read_control(c, 1);
        if (c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK)) break;
        wait_refresh(1);
    }
    // Waits until both buttons are up. A button still held from closing the window would be read
    // by the first walking frame as a press on the cell under the hero.
    for (;;) {
        ControlState c;
        read_control(c, 1);
        if (!c.button1 && !c.button2) break;
        wait_refresh(1);
    }
}

} // namespace

void world_map_reset() { world_map = WorldMapState{}; }

void lives_window() {
    expand_window(16, 4);
    print_string("   Lumos Left");
    const int lives = int16_t(game_state.lives);
    // At most six figures are drawn, two columns apart, in columns 2 to 12 of the window. A
    // negative count draws none, since the loop does not run.
    const int n = lives > 6 ? 6 : lives;
    const uint16_t sprite = facing_sprite(2);
    for (int k = 0; k < n; ++k)
        draw_sprite(uint16_t(text_window.window_left + 2 + 2 * k),
                    uint16_t(8 * (text_window.window_top + 1) + 11), uint16_t(sprite * 4));
    sound_play(41);
}

void find_level_entrances() {
    for (LevelEntrance& e : world_map.level_entrances)
        e = LevelEntrance{};
    if (ep3())
        for (MapMarker& m : world_map.map_markers)
            m.code = 0;
    // Scanning row by row from the left meets the top left cell of a 2 x 2 entrance first. That
    // cell is the one recorded, and mark_done_entrances builds the other three from it.
    for (int32_t r = 0; r < level_map.map_height; ++r)
        for (int32_t c = 0; c < level_map.map_width; ++c) {
            const uint16_t v = info_at(c, r);
            const uint16_t n = v & 0x7FFF;
            if (n >= 1 && n <= 16) {
                LevelEntrance& e = world_map.level_entrances[n - 1];
                // Column 0 counts as not found, so a later cell may still take the entry.
                if (e.column == 0) {
                    e.column = int16_t(c);
                    e.row = int16_t(r);
                    // The same number in the cell to the right makes the entrance wide. At the
                    // map's right edge map_info gives 0, so the entrance stays single.
                    e.wide = int16_t((map_info(c + 1, r) & 0x7FFF) == n ? 1 : 0);
                }
            } else if (ep3() && (v & 0x0F00) == 0x0F00) {
                // Bits 4 to 7 are the marker's own index and bits 0 to 3 its code: 0x0F25 is
                // marker 2 with code 5. A later cell with the same index replaces an earlier one.
                MapMarker& m = world_map.map_markers[(v >> 4) & 15];
                m.column = c;
                m.row = r;
                m.code = int16_t(v & 15);
            }
        }
}

void find_map_start(int32_t& x, int32_t& y) {
    x = y = 0;
    for (int32_t r = 0; r < level_map.map_height; ++r)
        for (int32_t c = 0; c < level_map.map_width; ++c)
            if (info_at(c, r) == start_code) {
                x = c << 12;
                y = r << 12;
                return;
            }
}

void mark_done_entrances() {
    static const uint16_t single[2] = {77, 56};
    static const uint16_t wide[2][4] = {{78, 79, 80, 81}, {52, 53, 54, 55}};
    const int e3 = ep3() ? 1 : 0;
    for (int n = 0; n < 16; ++n) {
        if (!game_state.levels_done[n]) continue;
        const LevelEntrance& e = world_map.level_entrances[n];
        // An entrance missing from the map (column 0) stands for the single cell (0, 0).
        const int32_t c = e.column, r = e.column ? e.row : 0;
        if (!e.wide || !e.column) {
            // Clearing the info removes both the level number and the blocking bit, so the level
            // can't be entered again from this cell and the bit no longer stops the hero.
            set_info_at(c, r, 0);
            set_tile_at(c, r, single[e3]);
            continue;
        }
        // Bit 0 of k picks the column and bit 1 the row, so the four tiles run top left, top
        // right, bottom left, bottom right.
        for (int k = 0; k < 4; ++k) {
            const int32_t cc = c + (k & 1), rr = r + (k >> 1);
            if (!in_map(cc, rr)) continue;
            set_info_at(cc, rr, 0);
            set_tile_at(cc, rr, wide[e3][k]);
        }
    }
}

// Moves the actor's box by dx and dy plus its velocity over the frame's ticks, vertical axis
// first, and pulls it back to the cell border where the leading edge meets a blocking cell. The
// shortened move is left in a.dx and a.dy, and the caller adds it to the position. In god mode
// nothing is clipped and the box stays where it was.
int clip_move_map(Actor& a) {
    if (player_state.god_mode) return 0;
    int32_t dx = a.dx + int32_t(playfield.frame_ticks) * a.xv;
    int32_t dy = a.dy + int32_t(playfield.frame_ticks) * a.yv;
    // The limit of 15/16 of a tile means an edge crosses at most one cell border per frame, so
    // testing the single row or column it enters is enough.
    if (dx > 3840) dx = 3840;
    if (dx < -3840) dx = -3840;
    if (dy > 3840) dy = 3840;
    if (dy < -3840) dy = -3840;
    int32_t left = a.left + dx, right = a.right + dx, top = a.top + dy, bottom = a.bottom + dy;
    int blocked = 0;

    const int32_t col0 = cell(a.left), col1 = cell(a.right);
    if (dy > 0 && cell(bottom) != cell(a.bottom)) {
        for (int32_t c = col0; c <= col1; ++c)
            if (blocks(tile_top_of, c, cell(bottom))) {
                // Puts the bottom edge on the last unit of the cell above: bottom 0x5003 gives an
                // overlap of 4 and ends at 0x4FFF.
                const int32_t o = (bottom + 1) & 0xFFF;
                top -= o;
                bottom -= o;
                dy -= o;
                a.yv = 0;
                blocked = 1;
                break;
            }
    } else if (dy < 0 && cell(top) != cell(a.top)) {
        for (int32_t c = col0; c <= col1; ++c)
            if (blocks(tile_bottom_of, c, cell(top))) {
                // Puts the top edge on the first unit of the cell below the obstacle: top 0x4F00
                // gives 0x100 and ends at 0x5000.
                const int32_t o = 4096 - (top & 0xFFF);
                top += o;
                bottom += o;
                dy += o;
                a.yv = 0;
                blocked = 1;
                break;
            }
    }
    // The rows come from the box after the vertical clip. Using the unclipped rows would let a
    // floor or ceiling already dealt with stop the sideways move too, and the hero could not slide
    // along it.
    const int32_t row0 = cell(top), row1 = cell(bottom);
    if (dx > 0 && cell(right) != cell(a.right)) {
        for (int32_t r = row0; r <= row1; ++r)
            if (blocks(tile_left_of, cell(right), r)) {
                const int32_t o = (right + 1) & 0xFFF;
                left -= o;
                right -= o;
                dx -= o;
                a.xv = 0;
                blocked = 1;
                break;
            }
    } else if (dx < 0 && cell(left) != cell(a.left)) {
        for (int32_t r = row0; r <= row1; ++r)
            if (blocks(tile_right_of, cell(left), r)) {
                const int32_t o = 4096 - (left & 0xFFF);
                left += o;
                right += o;
                dx += o;
                a.xv = 0;
                blocked = 1;
                break;
            }
    }
    a.left = left;
    a.right = right;
    a.top = top;
    a.bottom = bottom;
    a.dx = int16_t(dx);
    a.dy = int16_t(dy);
    return blocked;
}

void move_map_player(const ControlState& controls_now, Actor& p) {
    if (ep3() && world_map.riding) return; // the creature carries him
    update_actor_box(p);
    if (controls_now.button1 || controls_now.button2) {
        // Looks at each cell the hero's box touches, columns from the left and rows from the top.
        // The last one with a nonzero value wins, which is the rightmost and then the lowest.
        for (int32_t c = cell(p.left); c <= cell(p.right); ++c)
            for (int32_t r = cell(p.top); r <= cell(p.bottom); ++r) {
                const uint16_t v = map_info(c, r);
                if (!v) continue;
                world_map.entered_level = v == start_code ? 0 : v;
                world_map.entered_col = c;
                world_map.entered_row = r;
            }
    }

    static const int8_t steps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // Facing by direction: up for the northern diagonals, down for the southern ones.
    static const int8_t facing[8] = {0, 0, 1, 2, 2, 2, 3, 0};
    p.dx = p.dy = 0;
    uint16_t walk = 0;
    const uint16_t d = controls_now.direction;
    // Directions 0 to 7 run clockwise from up. Larger values mean standing still: the pose is kept
    // and the walk phase stays 0.
    if (d < 8) {
        p.dx = int16_t(steps[d][0] * step);
        p.dy = int16_t(steps[d][1] * step);
        p.sprite = facing_sprite(facing[d]);
        const uint32_t clock = game_clock();
        // The phase advances every 16 clock ticks and repeats after 64: clock 40 gives phase 2.
        walk = uint16_t((clock >> 4) & 3);
        // With both debug keys held the mask is 0, so entrances no longer block, but solid tiles
        // and the map's edge still do.
        world_map.block_mask = (input.key_down[scan_tab] && input.key_down[scan_backspace]) ? 0 : block_bit;
        const int blocked = clip_move_map(p);
        p.x += p.dx;
        p.y += p.dy;
        if ((clock & 0x18) == 0) sound_play(blocked ? 2 : 1);
    }
    scroll_follow_player();
    set_view_tiles();
    // The walk phase is added for drawing and not stored, so p.sprite stays the standing pose of
    // the current facing.
    place_sprite(p.x, p.y, uint16_t(p.sprite + walk));

    if (ep3() && !world_map.riding) {
        // Counts down while he is on foot. Without this pause the hero would be picked up again at
        // once after stepping off beside the creature.
        if (world_map.ride_cooldown > 0) {
            --world_map.ride_cooldown;
        } else {
            int32_t w = 0, h = 0;
            if (gfx.sprite_table.size() > 130 * 4) {
                w = gfx.sprite_table[130 * 4].width;
                h = gfx.sprite_table[130 * 4].height;
            }
            // Sprite width counts half tiles (2048 units) and height sixteenths of a tile (256
            // units). If the table is too short for sprite 130, both are 0 and he must stand
            // exactly on the creature's position.
            if (p.x >= world_map.creature_x && p.x <= world_map.creature_x + w * 2048 &&
                p.y >= world_map.creature_y && p.y <= world_map.creature_y + h * 256) {
                sound_play(26);
                world_map.riding = 1;
                world_map.ride_cooldown = 30;
            }
        }
    }

    // A handled event resets entered_level to 0, so the walking loop goes on. An unhandled value
    // stays for run_world_map to check as a level number.
    if ((startup.episode == EPISODE_1 || ep3()) && world_map.entered_level && episode_binding.ep_map_event &&
        episode_binding.ep_map_event(world_map.entered_level, &p, world_map.entered_col,
                                     world_map.entered_row))
        world_map.entered_level = 0;
}

int enter_map_level() {
    const int level = world_map.entered_level & 0x7FFF;
    game_state.on_world_map = 0;
    if (level < 1 || level > 16) return MAP_NEXT_VISIT;
    // Done entrances have lost their info by now. A done number that still arrives here is not
    // played a second time.
    if (game_state.levels_done[level - 1]) return lives_gone() ? MAP_GAME_OVER : MAP_NEXT_VISIT;
    sound_play(3);
    int (*play)(int) = world_map.play ? world_map.play : play_level;
    const int r = play(world_map.entered_level & 0xFF);
    world_map.last_result = int16_t(r);
    // Tested before the result is used, so quitting inside a level neither costs a life nor marks
    // the level done.
    if (controls.abort_game) {
        controls.abort_game = 0;
        return MAP_GAME_OVER;
    }
    switch (r) {
    case 1:
        game_state.levels_done[level - 1] = 1;
        return win_test(level);
    // The level is not marked done here, so its entrance stays open. In episode 1 the hero is also
    // moved to the teleporter where the next visit starts.
    case 2:
        if (startup.episode == EPISODE_1) second_exit_arrival();
        return win_test(level);
    case 3:
        if (startup.episode == EPISODE_2) {
            fade_out();
            closing_scene();
            return MAP_GAME_OVER;
        }
        return win_test(level);
    // Other results cost a life. They go straight to lives_test, as a lost level can't win the
    // game.
    default:
        game_state.lives = uint16_t(game_state.lives - 1);
        return lives_test();
    }
}

void start_sea_creature() {
    const int32_t c = level_map.map_width / 2;
    int32_t r = 0;
    // Without a path cell in this column the search ends at map_height, one row below the map.
    while (r < level_map.map_height && info_at(c, r) != 0x2000)
        ++r;
    world_map.creature_x = c << 12;
    world_map.creature_y = r << 12;
    // Eight frames at 512 units make 4096, one tile, so the creature reaches a whole cell just as
    // creature_steps runs out.
    world_map.creature_vx = -512;
    world_map.creature_vy = 0;
    world_map.creature_steps = 8;
    world_map.creature_sprite = 130;
    world_map.creature_prev_col = c;
    world_map.creature_prev_row = r;
    world_map.riding = 0;
    world_map.ride_cooldown = 0;
}

// Moves the creature along the path cells marked in the map's info, choosing the next cell each
// time a step is complete. If the hero is riding, it then either sets him down on a landing cell
// or carries him along. It must run before move_map_player, which leaves a rider alone.
void sea_creature_step(Actor& p) {
    WorldMapState& m = world_map;
    // Longer counts are a rest: with 130 the creature stands for 122 frames and then moves for the
    // last 8.
    if (m.creature_steps <= 8) {
        m.creature_x += m.creature_vx;
        m.creature_y += m.creature_vy;
    }
    static const uint16_t sprites[2][9] = {{136, 136, 134, 130, 130, 132, 130, 132, 132},
                                           {144, 144, 142, 138, 138, 140, 138, 140, 140}};
    // Turns the velocity into an index from 0 to 8, row by row from the upper left: moving left
    // (-512, 0) gives 3. The second row of sprites shows the creature with its rider.
    const int i = 3 * (m.creature_vy / 512 + 1) + (m.creature_vx / 512 + 1);
    if (i >= 0 && i < 9) m.creature_sprite = sprites[m.riding ? 1 : 0][i];

    const int32_t c = m.creature_x >> 12, r = m.creature_y >> 12;
    if (--m.creature_steps <= 0) {
        m.creature_steps = 8;
        bool found = false;
        for (int32_t cc = c - 1; cc <= c + 1 && !found; ++cc)
            for (int32_t rr = r - 1; rr <= r + 1 && !found; ++rr) {
                const uint16_t v = map_info(cc, rr);
                if (v != 0x2000 && v != 0x2100) continue;
                // Skipping its own cell and the one it came from keeps the creature from turning
                // back. If no other path cell adjoins, it keeps its velocity for another 8 frames.
                if ((cc == c && rr == r) || (cc == m.creature_prev_col && rr == m.creature_prev_row))
                    continue;
                m.creature_vx = int16_t((cc - c) * 512);
                m.creature_vy = int16_t((rr - r) * 512);
                if (v == 0x2100) m.creature_steps = 130;
                found = true;
            }
        m.creature_prev_col = c;
        m.creature_prev_row = r;
    }

    if (!m.riding) return;
    ControlState ctl;
    read_control(ctl, 1);
    static const int8_t steps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    if (ctl.direction < 8) {
        const int32_t tc = c + steps[ctl.direction][0], tr = r + steps[ctl.direction][1];
        // Info 0x2200 marks a cell where the rider can get off, by pointing from the creature's
        // cell towards it.
        if (map_info(tc, tr) == 0x2200) {
            m.riding = 0;
            p.x = tc << 12;
            p.y = tr << 12;
            m.ride_cooldown = 30;
            return;
        }
    }
    // The rider goes with the creature, and the view follows them as it follows the player.
    p.x = m.creature_x;
    p.y = m.creature_y;
    p.dx = m.creature_vx;
    p.dy = m.creature_vy;
    scroll_follow_player();
    set_view_tiles();
}

void world_map_loop() {
    // A quit request left from earlier would otherwise end the game on its first walking frame.
    // The second clearing keeps a quit during the game from carrying into end_of_game.
    controls.abort_game = 0;
    run_world_map();
    controls.abort_game = 0;
    end_of_game();
    // A quit asked for on the high-score screen ends nothing more than that screen.
    controls.abort_game = 0;
}

void run_world_map() {
    clear_keys();
    invalidate_tiles();
    load_level(world_map_level);
    // Started once, outside the visit loop, so the creature keeps its place and course while
    // levels are played.
    if (ep3()) start_sea_creature();
    if (game_state.game_restored) {
        // Rounds the restored score down to a multiple of 20000: 47500 gives 40000.
        game_state.life_base = game_state.score / 20000 * 20000;
    } else {
        int32_t x, y;
        find_map_start(x, y);
        game_state.score = 0;
        game_state.life_base = 0;
        game_state.saved_map_x = x;
        game_state.saved_map_y = y;
        // The view starts nine tiles left of the hero and three above him, the same offsets the
        // teleporters use.
        game_state.saved_map_scroll_x = x - 9 * 4096;
        game_state.saved_map_scroll_y = y - 3 * 4096;
    }
    world_map.map_x = game_state.saved_map_x;
    world_map.map_y = game_state.saved_map_y;
    world_map.map_scroll_x = game_state.saved_map_scroll_x;
    world_map.map_scroll_y = game_state.saved_map_scroll_y;
    world_map.block_mask = block_bit;
    world_map.last_result = 0;

    Actor& p = actor_tables.actors[0];
    for (;;) {
        p = Actor{};
        p.active = 1;
        p.type = 1;
        p.think = think_nothing;
        p.sprite = facing_sprite(2);
        world_map.entered_level = 0;
        actor_tables.actor_count = 1;
        actor_tables.effect_count = 0;

        // Loaded afresh for each visit, because playing a level replaces the map and the done
        // marks are written into the loaded copy.
        load_level(world_map_level);
        find_level_entrances();
        mark_done_entrances();
        p.x = world_map.map_x;
        p.y = world_map.map_y;
        set_view(world_map.map_scroll_x, world_map.map_scroll_y);
        pace_frame();
        place_sprite(p.x, p.y, p.sprite);
        refresh_screen();
        place_sprite(p.x, p.y, p.sprite);
        refresh_screen();
        // greet does its own fade in. After result 2 in episode 1 no fade is needed, since
        // second_exit_arrival has already shown the map.
        if (world_map.last_result == 0)
            greet();
        else if (world_map.last_result == 1)
            fade_in();
        clear_keys();
        invalidate_tiles();
        game_state.on_world_map = 1;

        while (!world_map.entered_level) {
            pace_frame();
            ++world_map.frame_count;
            // The creature goes first so that a rider already has his new position. If he gets off
            // in this step, move_map_player handles him as a walker in the same frame.
            if (ep3()) sea_creature_step(p);
            ControlState c;
            read_control(c, 1);
            move_map_player(c, p);
            if (ep3())
                place_sprite(world_map.creature_x, world_map.creature_y,
                             uint16_t(world_map.creature_sprite + ((world_map.frame_count >> 1) & 1)));
            refresh_screen();
            check_debug_keys();
            // Copied every frame, so these are up to date when a level takes over the actor and
            // the view. An event that moved the hero in this frame is picked up here as well.
            world_map.map_x = p.x;
            world_map.map_y = p.y;
            world_map.map_scroll_x = playfield.scroll_x;
            world_map.map_scroll_y = playfield.scroll_y;
            if (poll_menu_keys()) timing.frame_mark_set(game_clock());
            if (controls.abort_game) {
                controls.abort_game = 0;
                game_state.on_world_map = 0;
                return;
            }
            // Values that are neither levels nor handled events lead nowhere; a level without
            // its file is not played.
            const int level = world_map.entered_level & 0x7FFF;
            if (world_map.entered_level &&
                (level < 1 || level > 16 || !level_file_exists(world_map.entered_level & 0xFF)))
                world_map.entered_level = 0;
        }
        game_state.saved_map_x = world_map.map_x;
        game_state.saved_map_y = world_map.map_y;
        game_state.saved_map_scroll_x = world_map.map_scroll_x;
        game_state.saved_map_scroll_y = world_map.map_scroll_y;
        if (enter_map_level() != MAP_NEXT_VISIT) return;
    }
}

namespace {

// The teleporter's 16 frames on a cell: base + 1, 1, 2, 2, 3, 3, 0, 0 twice over, then the
// pad's resting tile.
void teleporter_flash(int32_t c, int32_t r, int16_t kind) {
    const uint16_t base = kind == 0 ? 338 : 342;
    for (int k = 0; k < 16; ++k) {
        pace_frame();
        invalidate_tiles();
        set_tile_at(c, r, uint16_t(base + (((k >> 1) + 1) & 3)));
        refresh_screen();
    }
    set_tile_at(c, r, kind == 0 ? 325 : 99);
}

// Frames with the hero standing until both buttons are up.
void wait_buttons_up(Actor& p) {
    // Used after a teleport: a button still down would count as a press on the arrival cell and
    // could set off its event.
    for (;;) {
        pace_frame();
        ControlState c;
        read_control(c, 1);
        place_sprite(p.x, p.y, p.sprite);
        refresh_screen();
        check_debug_keys();
        if (poll_menu_keys()) timing.frame_mark_set(game_clock());
        if (!c.button1 && !c.button2) return;
    }
}

void ship_message() {
    expand_window(20, 8);
    print_string("Your ship is missing\nthese parts:\n\n\n\n\n");
    print_string("    GO GET THEM!\n");
    print_string("   press a ");
    print_string(controls.control_device[1] == DEVICE_KEYBOARD ? "key:" : "button:");
    static const uint16_t part_tiles[4] = {321, 322, 323, 324};
    // Each missing part has its own place, four columns apart, so gaps show which parts are
    // already found. The tiles go 32 pixels above the current text row, into the blank lines
    // printed before.
    for (int k = 0; k < 4; ++k)
        if (!game_state.ship_parts[k])
            draw_tile(uint16_t(text_window.text_margin + 3 + 4 * k), uint16_t(8 * text_window.text_row - 32),
                      part_tiles[k]);
    wait_refresh(15);
    wait_key_or_button();
    invalidate_tiles();
}

} // namespace

int map_event_1(int value, Actor* player, int col, int row) {
    if (value == 20) {
        ship_message();
        return 1;
    }
    if (!(value & 0x20)) return 0;
    // Each two-bit field holds a record number plus one: 0x26 has 1 and 2 in its fields and leads
    // from record 0 to record 1.
    const int from = ((value >> 2) & 3) - 1, to = (value & 3) - 1;
    // A field of 0 names no record: nothing happens there.
    if (from < 0 || to < 0) return 0;
    const MapTeleport& a = episode_binding.map_teleports[from];
    const MapTeleport& b = episode_binding.map_teleports[to];
    sound_play(18);
    teleporter_flash(col, row, a.flag);
    set_view(b.x - 0x9000, b.y - 0x3000);
    player->x = world_map.map_x = b.x;
    player->y = world_map.map_y = b.y;
    // Read back from the playfield, so the kept view is the one set_view really left.
    world_map.map_scroll_x = playfield.scroll_x;
    world_map.map_scroll_y = playfield.scroll_y;
    teleporter_flash(b.x / 4096, b.y / 4096, b.flag);
    wait_buttons_up(*player);
    return 1;
}

namespace {

// A marker's cell flashing through tiles 130 to 133 twice, then resting on 134.
void marker_flash(int32_t c, int32_t r) {
    for (int n = 0; n < 2; ++n) {
        sound_play(18);
        for (uint16_t t = 130; t <= 133; ++t) {
            pace_frame();
            set_tile_at(c, r, t);
            invalidate_tiles();
            // The walking loop stands still during the flash, so the creature is drawn here, in an
            // unchanging pose because frame_count does not advance.
            place_sprite(world_map.creature_x, world_map.creature_y,
                         uint16_t(world_map.creature_sprite + ((world_map.frame_count >> 1) & 1)));
            refresh_screen();
            wait_refresh(4);
        }
    }
    set_tile_at(c, r, 134);
}

void ship_message_3() {
    static const char* const messages[4] = {
        "The ship is moored and waiting.\nSail on once the seventh gate\nis behind you.\n",
        "Your crew is mending the sails.\nCome back when the last level\nis done.\n",
        "The captain shakes his head:\n\"Not yet, the sea is too wild.\"\nFind the last gate first.\n",
        "Gulls circle the mast.\nThe ship will wait for you\nat the harbour.\nGo on!\n",
    };
    const uint16_t r = random_next(3);
    expand_window(32, 6);
    print_string(messages[r > 3 ? 3 : r]);
    // A fixed row keeps the prompt in the same place below messages of three or four lines.
    text_cursor_to(text_window.text_margin, uint16_t(text_window.window_top + 5));
    print_string("\n         press a ");
    print_string(controls.control_device[1] == DEVICE_KEYBOARD ? "key:" : "button:");
    // Drops earlier key presses so they can't close the message unread. The second clearing keeps
    // the closing key from reaching the map.
    clear_keys();
    wait_key_or_button();
    clear_keys();
    invalidate_tiles();
}

} // namespace

int map_event_3(int value, Actor* player, int, int) {
    if (value == 20) {
        ship_message_3();
        return 1;
    }
    const int high = (value >> 8) & 0xFF;
    // The creature's path, resting and landing cells are reported as handled, so a button press on
    // them does nothing.
    if (high == 0x20 || high == 0x21 || high == 0x22) return 1;
    if ((value & 0x0F00) != 0x0F00) return 0;
    // Both ends are looked up in the markers find_level_entrances recorded: 0x0F25 leads from
    // marker 2 to marker 5.
    const MapMarker& from = world_map.map_markers[(value >> 4) & 15];
    const MapMarker& to = world_map.map_markers[value & 15];
    marker_flash(from.column, from.row);
    // Beyond the first columns and rows the view starts ten tiles left of the target and six
    // above: column 25, row 14 gives 0xF000 and 0x8000.
    set_view(to.column <= 9 ? 0x2000 : (to.column - 10) * 4096, to.row <= 5 ? 0x2000 : (to.row - 6) * 4096);
    marker_flash(to.column, to.row);
    player->x = to.column * 4096;
    player->y = to.row * 4096;
    return 1;
}

// The map is loaded first because the level just played has replaced it. Setting map_x, map_y and
// the scroll values makes the next visit in run_world_map begin at the teleporter instead of the
// entrance.
void second_exit_arrival() {
    load_level(world_map_level);
    sound_play(18);
    const MapTeleport& t = episode_binding.map_teleports[2];
    Actor& p = actor_tables.actors[0];
    p.dx = p.dy = 0;
    p.xv = p.yv = 0;
    p.x = world_map.map_x = t.x;
    p.y = world_map.map_y = t.y;
    world_map.map_scroll_x = t.x - 0x9000;
    world_map.map_scroll_y = t.y - 0x3000;
    set_view(world_map.map_scroll_x, world_map.map_scroll_y);
    p.sprite = 36;
    pace_frame();
    invalidate_tiles();
    refresh_screen();
    fade_in();
    teleporter_flash(t.x / 4096, t.y / 4096, t.flag);
    wait_buttons_up(p);
    world_map.map_scroll_x = playfield.scroll_x;
    world_map.map_scroll_y = playfield.scroll_y;
}
