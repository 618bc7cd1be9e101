// The player touching the map: items, hazards, keys and locked doors, switches, bridges,
// lights and exits, and the score with its extra lives.
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/player_internal.h"
#include "game/text_window.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Applies the effect of every map cell that the player's box covers. player_touch_tiles hands each
// cell to touch_tile, which acts on the tile's behaviour number; switches are only noted in
// player_state, and use_switch later works the noted one. Doors and bridges live on as effects,
// advanced by frame_ticks through their think handlers. A door effect keeps its place in position
// units, a bridge effect in whole cells, and the two use param1 to param3 differently.
constexpr uint16_t TILE_BACKGROUND = 143;      // the plain cell of episodes 1 and 2
constexpr uint16_t TILE_BACKGROUND_HIGH = 276; // the same, behind tiles numbered above 304
constexpr uint16_t TILE_BRIDGE = 270;
constexpr uint16_t TILE_LIGHT_SWITCH = 271;
constexpr uint16_t TILE_SHAKE_TRIGGER = 479; // under a switch: the switch shakes the level
constexpr uint16_t TILE_SWITCH_OFF = 480, TILE_SWITCH_ON = 493;

// The tile an item leaves behind in its cell.
uint16_t cleared_tile(uint16_t tile) {
    // The division drops the remainder, so tile 218 gives 16 * 13 = 208.
    if (startup.episode == EPISODE_3) return static_cast<uint16_t>(tile / 13 * 13); // the first of its group
    if (startup.episode == EPISODE_2 && tile > 304) return TILE_BACKGROUND_HIGH;
    return TILE_BACKGROUND;
}

void clear_cell(int32_t c, int32_t r) { set_tile_at(c, r, cleared_tile(tile_at(c, r))); }

// A locked door without its key: the player is put back on a tile edge, away from the door.
void push_out_of_door(Actor& p) {
    // Masking with -4096 clears the low 12 bits. From x 10000, a player moving right goes back to
    // 8192 and any other goes on to 12288. One already on an edge at 8192 and not moving right
    // still moves a full tile, to 12288.
    if (p.dx > 0)
        p.x &= -4096;
    else
        p.x = (p.x + 4096) & -4096;
}

void touch_tile(Actor& p, int32_t c, int32_t r) {
    const uint16_t tile = tile_at(c, r);
    const int16_t b = tile_behavior_of(tile);
    switch (b) {
    case 1:
        kill_player();
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // Doors 2 to 5 and keys 18 to 21 share the four key slots in the same order: key 20 fills
        // slot 2, which door 4 looks up.
        if (game_state.keys[b - 2])
            open_door(c, r);
        else
            push_out_of_door(p);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        // Behaviours 6 to 10 are entries 0 to 4 of the episode's points table; without a table the
        // item is still taken, for 0 points.
        add_score(episode_binding.item_points ? episode_binding.item_points[static_cast<size_t>(b - 6)] : 0);
        sound_play(SND_POINTS);
        // Episode 1 leaves 276 behind high-numbered items as episode 2 does.
        set_tile_at(c, r,
                    startup.episode == EPISODE_1 && tile > 304 ? TILE_BACKGROUND_HIGH : cleared_tile(tile));
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        // In the other episodes these behaviours do nothing and the tile stays on the map.
        if (startup.episode != EPISODE_1) break;
        game_state.ship_parts[b - 11] = 1;
        add_score(10000);
        sound_play(SND_SHIP_PART);
        set_tile_at(c, r, TILE_BACKGROUND);
        break;
    case 15:
        game_state.ammo = static_cast<uint16_t>(game_state.ammo + 5);
        sound_play(SND_ITEM);
        clear_cell(c, r);
        break;
    case 16:
        game_state.has_pogo = 1;
        sound_play(SND_ITEM);
        clear_cell(c, r);
        break;
    case 17:
        // The exit works only for a player standing or walking.
        if (p.think != player_ground) break;
        sound_play(SND_EXIT);
        p.think = player_exit;
        // From here on no creature's touch can interrupt the walk out.
        p.contact = contact_nothing;
        p.timer = static_cast<int16_t>(c + 2); // the door's column
        p.aux1 = static_cast<int16_t>(r);      // and row
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        game_state.keys[b - 18] = 1;
        sound_play(SND_KEY);
        // Episode 3 has a background for each tile group, so the plain cell of the other episodes
        // would not match there.
        if (startup.episode == EPISODE_3)
            clear_cell(c, r);
        else
            set_tile_at(c, r, TILE_BACKGROUND);
        break;
    case 22:
        if (episode_binding.ep_hint_message) episode_binding.ep_hint_message();
        if (startup.episode == EPISODE_1)
            set_tile_at(c, r, level_state.level_number == 11 ? 434 : 315);
        else
            set_tile_at(c, r, TILE_BACKGROUND);
        break;
    case 23:
    case 25:
    case 26:
        // Touching a switch does not work it. If the player covers several, the last cell visited
        // is the one remembered.
        player_state.at_switch = 1;
        player_state.switch_col = static_cast<int16_t>(c);
        player_state.switch_row = static_cast<int16_t>(r);
        break;
    case 24:
        level_loop.level_result = 2;
        break;
    case 27:
        if (startup.episode != EPISODE_3) break;
        // Time is added to what is left: a second item taken with 500 remaining gives 1900.
        player_state.invincible = static_cast<int16_t>(player_state.invincible + 1400);
        sound_play(SND_INVINCIBLE);
        clear_cell(c, r);
        break;
    case 28:
        if (startup.episode != EPISODE_3) break;
        game_state.ammo = static_cast<uint16_t>(game_state.ammo + 1);
        clear_cell(c, r);
        sound_play(SND_ITEM);
        break;
    default:
        break;
    }
}

// The level shakes for a while, then the trap ends the level.
void shake_level() {
    // Each frame's offset is taken from this starting point, so the shaking does not drift away.
    // random_next(64) yields 0 to 64, hence -32 to 32 pixels, or up to two tiles either way.
    const int32_t x0 = playfield.scroll_x, y0 = playfield.scroll_y;
    for (int i = 0; i < 79; i++) {
        // The whole shake runs inside one call, so the loop has to pace, draw and refresh its own
        // frames.
        pace_frame();
        playfield.scroll_x = x0 - (static_cast<int32_t>(random_next(64)) - 32) * 256;
        playfield.scroll_y = y0 - (static_cast<int32_t>(random_next(64)) - 32) * 256;
        place_sprite(actor_tables.cur_actor.x, actor_tables.cur_actor.y, actor_tables.cur_actor.sprite);
        refresh_screen();
    }
    expand_window(5, 1);
    print_string("Oops.");
    wait_refresh(100);
    level_loop.level_result = 3;
}

void toggle_lights() {
    // The dark palette is the darker of the two between the normal one and black.
    wait_refresh(1);
    if (player_state.lights_on) {
        player_state.lights_on = 0;
        // Without a palette the screen keeps its colours, but the flag has changed all the same.
        if (episode_binding.fade_palette[1]) set_palette(episode_binding.fade_palette[1]);
    } else {
        player_state.lights_on = 1;
        if (episode_binding.fade_palette[3]) set_palette(episode_binding.fade_palette[3]);
    }
}

void start_or_reverse_bridge() {
    // The info word holds the bridge's start relative to the switch: a signed column offset in the
    // low byte, a signed row offset in the high byte. For a switch at column 10, row 5, the word
    // 0x02FD means -3 and +2, so the bridge starts at column 7, row 7.
    const uint16_t info = info_at(player_state.switch_col, player_state.switch_row);
    const int32_t col = player_state.switch_col + static_cast<int8_t>(info & 0xFF);
    const int32_t row = player_state.switch_row + static_cast<int8_t>(info >> 8);
    for (int i = 0; i < actor_tables.effect_count && i < MAX_EFFECTS; i++) {
        Effect& e = actor_tables.effects[i];
        if (e.kind == 0 || e.x != col || e.y != row) continue;
        // A bridge still moving turns round from where it is, as param3 is kept. A finished one
        // has effect_nothing as its think and therefore retracts.
        e.think = e.think == bridge_retract ? bridge_extend : bridge_retract;
        return;
    }
    const int16_t slot = spawn_effect();
    Effect& e = actor_tables.effects[slot];
    e.kind = 2;
    e.x = col;
    e.y = row;
    e.timer = 0;
    e.param1 = tile_left_of(tile_at(col + 1, row)) ? -1 : 1; // build away from a wall
    // The tile at the start cell has two uses: bridge_extend builds only over cells that hold it,
    // and bridge_retract puts it back.
    e.param2 = static_cast<int16_t>(tile_at(col, row));
    // param3 is the signed distance from the start to the next cell to build.
    e.param3 = 0;
    e.think = bridge_extend;
}

} // namespace

void player_touch_tiles() {
    Actor& p = actor_tables.actors[0];
    if (p.think == player_dying) return;
    // Cleared before the scan, so the flag holds only while the player still covers a switch.
    player_state.at_switch = 0;
    // Both edges count: a box from 5000 to 9000 covers columns 1 and 2.
    for (int32_t c = p.left >> 12; c <= (p.right >> 12); c++)
        for (int32_t r = p.top >> 12; r <= (p.bottom >> 12); r++)
            touch_tile(p, c, r);
}

void add_score(int32_t points) {
    game_state.score += points;
    // life_base is the multiple of 20000 last passed. Going from 19500 to 20500 gives a life and
    // sets it to 20000, so the next life comes at 40000. One award gives at most one life, however
    // large it is.
    if (game_state.score - game_state.life_base >= 20000) {
        sound_play(SND_EXTRA_LIFE);
        game_state.lives = static_cast<uint16_t>(game_state.lives + 1);
        game_state.life_base = game_state.score / 20000 * 20000;
    }
}

// The cell given must be the door's upper half, as the lower half is taken to be one row below.
// All the tiles the effect needs are read before the map is changed.
void open_door(int32_t col, int32_t row) {
    const int16_t colour = static_cast<int16_t>(tile_behavior_of(tile_at(col, row)) - 2);
    sound_play(SND_DOOR);
    const int16_t slot = spawn_effect();
    Effect& e = actor_tables.effects[slot];
    e.kind = 1;
    e.timer = 0;
    e.x = col << 12;
    e.y = row << 12;
    e.param1 = static_cast<int16_t>(tile_at(col, row + 3));
    e.param2 = static_cast<int16_t>(tile_at(col, row + 2));
    e.param3 = static_cast<int16_t>(tile_at(col, row));
    e.think = door_opening;
    // The key is used up, so another door of the same colour needs another key.
    if (colour >= 0 && colour < 4) game_state.keys[colour] = 0;
    const uint16_t behind = startup.episode == EPISODE_3 ? tile_at(col - 1, row) : TILE_BACKGROUND;
    // The map loses the door at once, so touch_tile does not open it again while the effect is
    // still drawing it.
    set_tile_at(col, row, behind);
    set_tile_at(col, row + 1, behind);
}

void door_opening(Effect* e) {
    e->timer = static_cast<int16_t>(e->timer + playfield.frame_ticks);
    // The door sinks one pixel every 5 ticks, and a pixel is 256 position units: a timer of 100
    // gives 20 pixels, or 5120 units. Past 32 pixels, the height of its two tiles, the effect is
    // given up after one last drawing at the full depth.
    int32_t s = e->timer / 5; // pixels sunk so far
    if (s > 32) {
        e->kind = 0;
        s = 32;
    }
    const uint16_t door = static_cast<uint16_t>(e->param3);
    place_tile(e->x, e->y + s * 256, door);
    place_tile(e->x, e->y + s * 256 + 4096, static_cast<uint16_t>(door + 1));
    // The floor below is drawn in front of the sinking door.
    place_tile(e->x, e->y + 2 * 4096, static_cast<uint16_t>(e->param2));
    place_tile(e->x, e->y + 3 * 4096, static_cast<uint16_t>(e->param1));
}

void use_switch() {
    sound_play(SND_SWITCH);
    // This test comes first, so a trapped switch neither changes its picture nor moves a bridge.
    if (tile_at(player_state.switch_col + 3, player_state.switch_row + 5) == TILE_SHAKE_TRIGGER) {
        shake_level();
        return;
    }
    // Only the light switch ends here. A switch with any other picture, even one that is neither
    // on nor off, still works its bridge.
    const uint16_t tile = tile_at(player_state.switch_col, player_state.switch_row);
    if (tile == TILE_SWITCH_OFF)
        set_tile_at(player_state.switch_col, player_state.switch_row, TILE_SWITCH_ON);
    else if (tile == TILE_SWITCH_ON)
        set_tile_at(player_state.switch_col, player_state.switch_row, TILE_SWITCH_OFF);
    else if (tile == TILE_LIGHT_SWITCH) {
        toggle_lights();
        return;
    }
    start_or_reverse_bridge();
}

void bridge_extend(Effect* e) {
    e->timer = static_cast<int16_t>(e->timer + playfield.frame_ticks);
    if (e->timer < 12) return;
    // Ticks beyond 12 carry over to the next cell: 10 plus 5 builds a cell and leaves 3. One call
    // builds at most one cell.
    e->timer = static_cast<int16_t>(e->timer - 12);
    const int32_t c = e->x + e->param3;
    // The first cell holding a different tile is the far side, which ends the building.
    if (tile_at(c, e->y) == static_cast<uint16_t>(e->param2)) {
        set_tile_at(c, e->y, TILE_BRIDGE);
        e->param3 = static_cast<int16_t>(e->param3 + e->param1);
    } else {
        e->think = effect_nothing; // complete; the slot stays so that the switch can retract it
    }
}

void bridge_retract(Effect* e) {
    e->timer = static_cast<int16_t>(e->timer + playfield.frame_ticks);
    if (e->timer < 12) return;
    e->timer = static_cast<int16_t>(e->timer - 12);
    // param3 points one past the last cell built, so it steps back before the cell is looked at. A
    // bridge over columns 7 to 9 has param3 at 3; it loses 9, 8 and 7, then finds no bridge tile
    // at 6 and gives up its slot.
    e->param3 = static_cast<int16_t>(e->param3 - e->param1);
    const int32_t c = e->x + e->param3;
    if (tile_at(c, e->y) == TILE_BRIDGE)
        set_tile_at(c, e->y, static_cast<uint16_t>(e->param2));
    else
        e->kind = 0;
}
