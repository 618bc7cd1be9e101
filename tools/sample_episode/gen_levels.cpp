// Sample level files: small layouts of our own, built from the tile design of sample_tiles so
// that every tile placed does what its role says (floors are solid on top, items carry an item
// behaviour, and so on).
#include "sample_episode/levels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"

namespace {

constexpr uint16_t marker = 0xFEFE;
constexpr uint16_t start_code = 255;   // info value of the player's start
constexpr uint16_t block_bit = 0x8000; // world map: the entrance blocks until its level is done

// Tile numbers by role, looked up in the episode's tile design.
struct Kit {
    uint16_t sky = 0, ground = 0, wall = 0, platform = 0, ice = 0, slippery = 0, hazard = 0;
    uint16_t deco = 0, deco2 = 0, fg_opaque = 0, fg_masked = 0;
    uint16_t items[5] = {};
    uint16_t ammo = 0, pogo = 0, exit = 0, exit_door = 0, second_exit = 0, message = 0;
    uint16_t keys[4] = {}, door_top[4] = {}, door_bottom[4] = {};
    uint16_t ship_parts[4] = {};
    uint16_t map_ground = 0, map_path = 0, map_block = 0, map_water = 0, map_entrance = 0;
    bool has_ice = false, has_slippery = false, has_fg = false, has_message = false, has_second_exit = false;
};

Kit make_kit(int episode) {
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    const int n = static_cast<int>(tiles.size());
    // The first tile of a role (with a behaviour, when given), or fallback when there is none.
    auto find = [&](uint16_t role, int behavior, uint16_t fallback) -> uint16_t {
        for (int i = 0; i < n; i++)
            if (tiles[i].role == role && (behavior < 0 || tiles[i].behavior == behavior))
                return static_cast<uint16_t>(i);
        return fallback;
    };
    Kit k;
    // The empty cell: the game itself clears cells to 143 (episodes 1, 2) or to the first tile
    // of a group of 13 (episode 3), so that is the sky.
    k.sky = (episode < EPISODE_3 && n > 143 && tiles[143].role == ROLE_SKY) ? 143 : find(ROLE_SKY, -1, 0);
    k.ground = find(ROLE_GROUND, -1, 0);
    k.wall = find(ROLE_WALL, -1, k.ground);
    k.platform = find(ROLE_PLATFORM, -1, k.ground);
    k.ice = find(ROLE_ICE, -1, 0);
    k.has_ice = k.ice != 0;
    k.slippery = find(ROLE_SLIPPERY, -1, 0);
    k.has_slippery = k.slippery != 0;
    k.hazard = find(ROLE_HAZARD, -1, k.ground);
    // Decoration: an animated backdrop tile when there is one, and a still one.
    k.deco = k.deco2 = k.sky;
    for (int i = 0; i < n; i++)
        if (tiles[i].role == ROLE_BACKDROP && tiles[i].anim > 1) {
            k.deco = static_cast<uint16_t>(i);
            break;
        }
    for (int i = 0; i < n; i++)
        if (tiles[i].role == ROLE_BACKDROP && tiles[i].anim == 1 && i != k.sky) {
            k.deco2 = static_cast<uint16_t>(i);
            break;
        }
    k.fg_opaque = find(ROLE_FOREGROUND, -1, 0);
    k.fg_masked = find(ROLE_MASKED, -1, 0);
    k.has_fg = k.fg_opaque != 0 && k.fg_masked != 0;
    for (int i = 0; i < 5; i++)
        k.items[i] = find(ROLE_POINTS, 6 + i, k.sky);
    k.ammo = find(ROLE_AMMO, -1, k.sky);
    k.pogo = find(ROLE_POGO, -1, k.sky);
    k.exit = find(ROLE_EXIT, -1, k.sky);
    // The door the leaving player walks into; the game draws this tile in front of him.
    const int frame = episode < EPISODE_3 ? 160 : 257;
    k.exit_door = (n > frame && tiles[frame].role == ROLE_EXIT_DOOR) ? static_cast<uint16_t>(frame)
                                                                     : find(ROLE_EXIT_DOOR, -1, k.wall);
    k.second_exit = find(ROLE_SECOND_EXIT, -1, 0);
    k.has_second_exit = k.second_exit != 0;
    k.message = find(ROLE_MESSAGE, -1, 0);
    k.has_message = k.message != 0;
    for (int i = 0; i < 4; i++) {
        k.keys[i] = find(ROLE_KEY, 18 + i, k.sky);
        // A locked door is two tiles high: its top tile and the one numbered after it.
        k.door_top[i] = find(ROLE_DOOR_TOP, 2 + i, k.wall);
        k.door_bottom[i] = (k.door_top[i] + 1 < n && tiles[k.door_top[i] + 1].role == ROLE_DOOR_BOTTOM)
                               ? static_cast<uint16_t>(k.door_top[i] + 1)
                               : k.wall;
        k.ship_parts[i] = find(ROLE_SHIP_PART, 11 + i, k.sky);
    }
    k.map_ground = find(ROLE_MAP_GROUND, -1, k.sky);
    k.map_path = find(ROLE_MAP_PATH, -1, k.map_ground);
    k.map_block = find(ROLE_MAP_BLOCK, -1, k.wall);
    k.map_water = find(ROLE_MAP_WATER, -1, k.map_block);
    k.map_entrance = find(ROLE_MAP_ENTRANCE, -1, k.deco2);
    return k;
}

class Grid {
public:
    Grid(int w, int h, uint16_t fill) : level_() {
        level_.width = w;
        level_.height = h;
        level_.tiles.assign(static_cast<size_t>(w) * h, fill);
        level_.info.assign(static_cast<size_t>(w) * h, 0);
    }
    int w() const { return level_.width; }
    int h() const { return level_.height; }
    void tile(int c, int r, uint16_t t) {
        if (inside(c, r)) level_.tiles[static_cast<size_t>(r) * w() + c] = t;
    }
    void info(int c, int r, uint16_t v) {
        if (inside(c, r)) level_.info[static_cast<size_t>(r) * w() + c] = v;
    }
    void rect(int c0, int r0, int c1, int r1, uint16_t t) {
        for (int r = r0; r <= r1; r++)
            for (int c = c0; c <= c1; c++)
                tile(c, r, t);
    }
    // Solid tiles round the map: the outer two rows and columns are never shown.
    void border(uint16_t t) {
        rect(0, 0, w() - 1, 1, t);
        rect(0, h() - 2, w() - 1, h() - 1, t);
        rect(0, 0, 1, h() - 1, t);
        rect(w() - 2, 0, w() - 1, h() - 1, t);
    }
    SampleLevel take() { return level_; }

private:
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < w() && r < h(); }
    SampleLevel level_;
};

// Level 1 also shows everything the player's tile pass handles (the other levels have the ship
// parts): slippery and icy floors, a light switch, a switch that bridges the first pit's
// hazards and a second one that bridges the second pit, episode 3's two items on the ice
// before the key, and past the exit a message, the trap switch that shakes the level and the
// second exit. The bridges are a way over the pits; the jumps over them work as well.
void every_player_behaviour(Grid& g, int episode, const Kit& k, int ground, int pit) {
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    auto find = [&](uint16_t role, int behavior) -> int {
        for (size_t i = 0; i < tiles.size(); i++)
            if (tiles[i].role == role && (behavior < 0 || tiles[i].behavior == behavior))
                return static_cast<int>(i);
        return -1;
    };
    auto put = [&](int c, int r, int tile) {
        if (tile >= 0) g.tile(c, r, static_cast<uint16_t>(tile));
    };
    const uint16_t bridge_below_right = 0x0102; // info: the bridge starts 2 columns right, 1 row down
    if (k.has_slippery) g.rect(4, ground, 6, ground, k.slippery);
    if (k.has_ice) g.rect(pit + 15, ground, pit + 18, ground, k.ice);
    put(6, ground - 1, find(ROLE_LIGHT_SWITCH, -1));
    // The toggling switch two columns before the first pit builds a bridge over its hazards;
    // the other switch does the same two columns before the second pit.
    put(pit - 2, ground - 1, 480);
    g.info(pit - 2, ground - 1, bridge_below_right);
    put(pit + 8, ground - 1, find(ROLE_SWITCH, 25));
    g.info(pit + 8, ground - 1, bridge_below_right);
    // On the ice before the key: episode 3's invincibility and single shot (points elsewhere),
    // and points.
    put(pit + 16, ground - 1, episode == EPISODE_3 ? find(ROLE_INVINCIBILITY, 27) : k.items[4]);
    put(pit + 16, ground - 2, episode == EPISODE_3 ? find(ROLE_AMMO, 28) : k.items[3]);
    g.tile(pit + 17, ground - 1, k.items[2]);
    // Past the exit: a message, the trap switch with its trigger 3 columns right of and 5 rows
    // below it (in the map's unseen border), and the second exit.
    const int w = g.w();
    if (k.has_message) g.tile(w - 5, ground - 1, k.message);
    put(w - 4, ground - 2, find(ROLE_SWITCH, 26));
    g.tile(w - 1, ground + 3, 479);
    if (k.has_second_exit) g.tile(w - 3, ground - 1, k.second_exit);
}

// Episode 1's creatures, by their spawn codes: on level 1 (the demos play it) only a target
// object right of the platform over the first pit, above the hero's way and below the demo's
// shot from the platform; every kind on level 2, and two or three of them on the others, with
// the big alien and the target that finishes it on the last level.
void episode1_creatures(Grid& g, int number, int ground, int pit) {
    enum : uint16_t {
        HOPPER = 1,
        RUNNER = 2,
        BIG_ALIEN = 3,
        WALKER = 4,
        GUNNER = 5,
        ICE_RIGHT = 6,
        TARGET = 10
    };
    const int w = g.w();
    if (number == 1) {
        g.info(pit + 5, ground - 3, TARGET);
        return;
    }
    if (number == 2) {
        g.info(11, ground - 2, HOPPER);
        g.info(pit + 5, ground - 2, RUNNER);
        g.info(pit + 12, ground - 2, WALKER);
        g.info(pit + 15, ground - 2, GUNNER);
        g.info(w - 17, ground - 2, BIG_ALIEN);
        g.info(w - 19, ground - 8, TARGET);
        g.info(1, ground - 6, ICE_RIGHT); // in the left wall, firing up to the right
        return;
    }
    // From level 3 on, where the floors between the pits are narrow, only hoppers, between the
    // pits, two on the later levels: they are harmless but push a hero they meet, and walking
    // towards him they drop into a pit and stay there (the walker and the gunner cannot be
    // killed, and the gunner's shots and the runner's dash catch a hero there whatever he does).
    g.info(pit + 5, ground - 2, HOPPER);
    if (number >= 8) g.info(pit + 6, ground - 2, HOPPER);
    // The big alien and its target stay on level 2: the girders the target's construction
    // lowers onto the floor would wall the way in.
}

// Episode 2's creatures, by their spawn codes: on level 1 (the demos play it) only a target
// machine right of the platform over the first pit, above the hero's way and below the demo's
// shot from the platform (level 1 has no target to count); every kind on level 2; two or three
// of the others elsewhere (the target machines of the counted levels are added by the caller).
void episode2_creatures(Grid& g, int number, int ground, int pit) {
    enum : uint16_t {
        BIG_ALIEN = 1,
        HOPPER = 2,
        WALKER = 3,
        CRAWLER = 4,
        FLYER = 5,
        PLATFORM = 6,
        TARGET = 7
    };
    const int w = g.w();
    if (number == 1) {
        g.info(pit + 5, ground - 3, TARGET);
        return;
    }
    if (number == 2) {
        g.info(11, ground - 2, HOPPER);
        g.info(pit + 5, ground - 2, WALKER);
        g.info(pit + 12, ground - 2, CRAWLER);
        g.info(pit + 3, ground - 9, FLYER);
        g.info(pit - 1, ground - 8, PLATFORM);
        g.info(w - 17, ground - 2, BIG_ALIEN);
        g.info(w - 14, ground - 2, TARGET);
        return;
    }
    // From level 3 on a flyer, which cannot be killed and fires along its row, flies four tiles
    // over the floor between the pits, its shots over the hero's head, and a second one on the
    // later levels. (The hoppers and crawlers stay on level 2: on these narrow floors they drop
    // into the pits and leap or creep out at a hero jumping over them, or push him in.)
    g.info(pit + 5, ground - 6, FLYER);
    if (number >= 8) g.info(pit + 14, ground - 7, FLYER);
}

// Episode 3's creatures and machines: on level 1 (the demos play it) only a first-kind target
// right of the platform over the first pit, above the hero's way and below the demo's shot from
// the platform; every kind on level 2, with a lift and a sliding platform on their tracks right
// of the high platform; two or three creatures elsewhere (the targets of level 16 are added by
// the caller).
void episode3_creatures(Grid& g, int number, int ground, int pit) {
    enum : uint16_t {
        BIG_ALIEN = 1,
        HOPPER = 2,
        THROWER = 3,
        SHOOTER = 4,
        JUMPER = 5,
        RUNNER = 6,
        BLOCK = 7,
        HAZARD = 8,
        PLATFORM_SIDEWAYS = 9,
        PLATFORM_UP_DOWN = 10,
        FIRST_TARGET = 12,
        SECOND_TARGET = 13,
        CANNON_RIGHT = 14,
        CANNON_DOWN = 15,
        LIFT = 16,
        SLIDING_RIGHT = 18,
    };
    enum : uint16_t { TRACK = 597, LIFT_STOP = 471, SLIDING_STOP = 430 };
    const int w = g.w();
    if (number == 1) {
        g.info(pit + 5, ground - 3, FIRST_TARGET);
        return;
    }
    if (number == 2) {
        g.info(11, ground - 2, HOPPER);
        g.info(pit + 5, ground - 2, THROWER);
        g.info(pit + 12, ground - 2, SHOOTER);
        g.info(pit + 6, ground - 2, JUMPER);
        g.info(w - 15, ground - 2, RUNNER);
        g.info(8, 4, BLOCK);
        g.info(pit + 4, 4, HAZARD);
        g.info(5, ground - 10, PLATFORM_SIDEWAYS);
        g.info(12, ground - 9, PLATFORM_UP_DOWN);
        g.info(pit + 4, ground - 8, FIRST_TARGET);
        g.info(w - 20, ground - 2, SECOND_TARGET);
        g.info(2, 3, CANNON_RIGHT);
        g.info(pit + 12, 2, CANNON_DOWN);
        g.info(w - 17, ground - 2, BIG_ALIEN);
        // The lift: its track above its top row, the stop under the floor of its cage.
        const int lift_col = pit + 17, lift_row = ground - 10;
        for (int r = lift_row - 4; r < lift_row; r++)
            g.tile(lift_col, r, TRACK);
        g.tile(lift_col, ground, LIFT_STOP);
        g.info(lift_col, lift_row, LIFT);
        // The sliding platform: its track above, its stop four rows below.
        const int slide_col = pit + 21, slide_row = ground - 10;
        for (int r = slide_row - 3; r < slide_row; r++)
            g.tile(slide_col, r, TRACK);
        g.tile(slide_col, slide_row + 5, SLIDING_STOP);
        g.info(slide_col, slide_row, SLIDING_RIGHT);
        return;
    }
    static const uint16_t kinds[3] = {HOPPER, THROWER, RUNNER};
    g.info(pit + 5, ground - 2, kinds[number % 3]);
    g.info(pit + 12, ground - 2, kinds[(number + 1) % 3]);
    if (number >= 8) g.info(w - 15, ground - 2, kinds[(number + 2) % 3]);
}

// A playable level: a floor with a pit of hazards, platforms with items, a key for the locked
// door in the wall before the exit, ammunition, the pogo stick on some levels, creatures, and
// the exit at the far right.
//
// The route through a level (w its width, p = 14 + number % 4 its first pit's column;
// tests/game/sample_win_test.cpp plays it from level 3 on, the demos level 1): right from the
// start over the ammunition (columns 9 and 10) and, on levels 1, 5, 9 and 13, the pogo stick
// (11); a running jump a little less than a tile before the first pit (p, two wide), with the
// jump key held 150 to 400 ms; a second one before the second pit (p + 10); right over the key
// (p + 18) and, in episode 1, the ship part (p + 20), through the door (w - 11), which the key
// opens, to the exit sign (w - 8). On the way the hero fires at whatever shows ahead of him on
// his floor: episode 1's hoppers between the pits (harmless, but they push) and episode 2's
// target machine (w - 14).
// Level 1 has switches two columns before each pit that bridge it (p - 2 and p + 8); level 2
// has only the first pit, and all the episode's creatures on the way.
SampleLevel playable_level(int episode, int number, const Kit& k) {
    // From level 3 on six columns wider, for the key and the ship part beyond the reach of the
    // longest jump over the second pit (a jump would carry the hero over them).
    const int w = 44 + 4 * (number % 5) + (number < 3 ? 0 : 6), h = 20 + (number % 3) * 2;
    Grid g(w, h, k.sky);
    g.border(k.wall);
    const int ground = h - 5; // the top row of the floor
    g.rect(2, ground, w - 3, h - 3, k.ground);

    // A jump's height grows with how long its key is held (half a tile for a 150 ms press, 2.8
    // tiles from 300 ms on), so the way needs no climb: pits two wide, each cleared by a running
    // jump of any length started up to a tile and a half before its edge (a 150 ms press
    // carries the hero 3.4 tiles, one of 300 ms or more 7.3, and no longer jump from there
    // reaches the next pit or the key; sample_jump_test.cpp measures them). Two pits with eight
    // tiles of floor between them, but one on level 2, whose creatures walk the floor past it.
    // Levels 1 and 2 (the demos play them) also have a low platform two tiles up near the start
    // and one over the first pit, which long presses reach and the hero walks under.
    const int pit = 14 + number % 4;
    const bool early = number < 3;
    const int pit_width = 2;
    auto dig_pit = [&](int col) {
        g.rect(col, ground, col + pit_width - 1, ground, k.sky);
        g.rect(col, ground + 1, col + pit_width - 1, ground + 1, k.hazard);
    };
    dig_pit(pit);
    if (number != 2) dig_pit(pit + 10);
    if (early) {
        const int low_left = number == 1 ? 6 : 8, low_right = number == 1 ? 12 : 10;
        g.rect(low_left, ground - 2, low_right, ground - 2, k.platform);
        g.rect(pit - 1, ground - 4, pit + 3, ground - 4, k.platform);
    }

    // Items. Levels 1 and 2: on platforms (on level 1 low over the second pit), and an icy or
    // slippery ledge on some levels. From level 3 on, where nothing leads up to a ledge, they
    // hang in the air three rows above the floor, right of the start (clear of the hero's fall
    // onto the floor) and between the pits, where a running jump of 200 ms or more takes them
    // and a walk under them does not (sample_jump_test.cpp); the route needs none of them.
    if (early) {
        uint16_t ledge = k.platform;
        if (k.has_ice && number % 4 == 0) ledge = k.ice;
        if (k.has_slippery && number % 4 == 2) ledge = k.slippery;
        g.rect(4, ground - 6, 7, ground - 6, ledge);
        const int items_row = number == 1 ? ground - 2 : ground - 5;
        g.rect(pit + 10, items_row, pit + 14, items_row, k.platform);
        for (int i = 0; i < 4; i++)
            g.tile(4 + i, ground - 7, k.items[(number + i) % 5]);
        for (int i = 0; i < 3; i++)
            g.tile(pit + 11 + i, items_row - 1, k.items[(number + 2 * i) % 5]);
    } else {
        for (int i = 0; i < 4; i++)
            g.tile(6 + i, ground - 3, k.items[(number + i) % 5]);
        for (int i = 0; i < 3; i++)
            g.tile(pit + 4 + i, ground - 3, k.items[(number + 2 * i) % 5]);
    }
    // Ammunition and the pogo stick on the floor on the way to the first pit (two packs, enough
    // for the shots the way needs).
    g.tile(9, ground - 1, k.ammo);
    g.tile(10, ground - 1, k.ammo);
    if (number % 4 == 1) g.tile(11, ground - 1, k.pogo);

    // Decoration: animated tiles in the sky, and scenery in front of the player.
    g.tile(5, 3, k.deco);
    g.tile(w / 2, 3, k.deco);
    g.tile(12, ground - 1, k.deco2);
    if (k.has_fg) {
        g.tile(pit + 5, ground - 1, k.fg_opaque);
        g.tile(pit + 6, ground - 1, k.fg_masked);
    }

    // The key, on the floor past the second pit, opens the door at the foot of a wall that
    // reaches the ceiling.
    const int colour = number % 4;
    g.tile(pit + 18, ground - 1, k.keys[colour]);
    const int door = w - 11;
    g.rect(door, 2, door, ground - 3, k.wall);
    g.tile(door, ground - 2, k.door_top[colour]);
    g.tile(door, ground - 1, k.door_bottom[colour]);

    // The exit: touching its sign walks the player into the door two columns on.
    const int exit_col = w - 8;
    g.tile(exit_col, ground - 1, k.exit);
    g.tile(exit_col + 2, ground - 2, k.exit_door);
    g.tile(exit_col + 2, ground - 1, k.exit_door);

    // Messages and the episode's own objects on the levels that have them.
    if (episode == EPISODE_1 && k.has_message &&
        (number == 2 || number == 6 || number == 9 || number == 10 || number == 11 || number == 12 ||
         number == 15))
        g.tile(6, ground - 1, k.message);
    if (episode == EPISODE_2 && k.has_message && (number == 8 || number == 10))
        g.tile(6, ground - 1, k.message);
    static const int ship_levels[4] = {4, 3, 8, 16};
    for (int i = 0; i < 4; i++)
        if (episode == EPISODE_1 && number == ship_levels[i]) g.tile(pit + 20, ground - 1, k.ship_parts[i]);
    // Level 5's second exit: left of the start, off the way to the exit (episode 1 leaves the
    // level through it into region 2 without winning it; episode 2 needs level 5 won).
    if (k.has_second_exit && number == 5) g.tile(2, ground - 1, k.second_exit);

    // The player's start and a few creatures.
    g.info(3, ground - 3, start_code);
    if (episode == EPISODE_1) {
        episode1_creatures(g, number, ground, pit);
    } else if (episode == EPISODE_2) {
        episode2_creatures(g, number, ground, pit);
    } else {
        episode3_creatures(g, number, ground, pit);
    }
    if (episode == EPISODE_2 && (number == 4 || number == 6 || number == 7 || number == 9 || number == 11 ||
                                 number == 13 || number == 15 || number == 16))
        g.info(w - 14, ground - 2, 7); // target machine
    if (episode == EPISODE_3 && number == 16) {
        // Six targets of the first kind stand on the floor right of the platform with the key,
        // in reach of the hero's shots from the floor before them; their closing sweep runs
        // through the columns left of them. The second target, which wins the episode, stands
        // three tiles right of the start in the line of the hero's shot, so that a won game is
        // a few keys away.
        for (int i = 0; i < 6; i++)
            g.info(w - 19 + i, ground - 1, 12);
        g.info(6, ground - 2, 13);
    }
    if (number == 1) every_player_behaviour(g, episode, k, ground, pit);
    return g.take();
}

// The world map: three regions, one below the other, with the entrances of levels 5 and 8
// in the walls between them: each is a 2 x 2 gate whose upper row is entered from above and
// whose lower row blocks the way on until its level is done.
//
// The route of a whole game (every level is won through its exit at the far right, with the
// key from the floor past the pits for the locked door before it):
// - Region 1 (rows 2 to 17): the start (14, 14); entrance 1 just right of it, then 2, 3 (2 x 2)
//   and 4 along the paths; in episodes 1 and 3 the ship (26, 14) tells what is still missing.
// - Gate 5 (19, 18) at the foot of the north-south path opens region 2 (rows 19 to 35):
//   entrances 6, 7, 13, 14, 15. Episode 1: level 5's second exit lands at teleport record 2
//   (30, 20) in region 2 without marking level 5 done; the teleporter at (20, 12) in region 1
//   and the one at (44, 30) in region 2 lead to each other.
// - Gate 8 (19, 36) opens region 3 (rows 37 to 49): entrances 9, 10, 11, 12 and 16 (2 x 2).
//   Episode 3: the sea creature circles the lake through the middle column; it can be ridden
//   from its shore and left at the two landing cells; the markers at (8, 12) and (8, 48)
//   lead to each other.
// - The win: episode 1 once the four ship parts of levels 4, 3, 8 and 16 are taken; episode 2
//   once the target machines of levels 4, 6, 7, 9, 11, 13, 15 and 16 are hit; episode 3 when
//   level 16 is won.
// - Episode 2's walks of a won game (the map is open ground; a walk ends where the hero gets
//   to a row or column): from the start up to row 12 and right onto entrance 4; left to column
//   20 and down onto gate 5; on down through it to row 24, left onto 6, right onto 13; down to
//   row 31 and left onto 15; down to row 32 and left onto 7; right to column 19 and down onto
//   gate 8; on down to row 40, left onto 9, right onto 11 and onto 16. Episode 1's walks are
//   told with its trees below, episode 3's with its markers.
SampleLevel world_map(int episode, const Kit& k) {
    // Wide enough for every teleport record of the executable.
    const int w = 48, h = 52;
    Grid g(w, h, k.map_ground);
    g.border(k.map_block);
    g.rect(2, 18, w - 3, 18, k.map_block);
    g.rect(2, 36, w - 3, 36, k.map_block);
    g.rect(3, 4, 36, 4, k.map_path);
    g.rect(19, 4, 20, 48, k.map_path);
    g.rect(3, 28, 44, 28, k.map_path);
    g.rect(3, 44, 16, 44, k.map_path);
    g.rect(30, 6, 34, 9, k.map_water);
    g.rect(5, 30, 8, 33, k.map_block);

    struct Entrance {
        int col, row;
        bool wide, blocks;
    };
    const Entrance entrances[16] = {
        {15, 14, false, false}, {12, 8, false, false},  {24, 8, true, false},   {32, 12, false, false},
        {19, 18, true, true},   {6, 24, false, false},  {12, 32, false, false}, {19, 36, true, true},
        {6, 40, false, false},  {12, 46, false, false}, {32, 40, false, false}, {38, 46, false, false},
        {30, 24, false, false}, {40, 32, false, false}, {25, 31, false, false}, {40, 40, true, false},
    };
    for (int i = 0; i < 16; i++) {
        const Entrance& e = entrances[i];
        const int size = e.wide ? 2 : 1;
        for (int dr = 0; dr < size; dr++)
            for (int dc = 0; dc < size; dc++) {
                // A gate blocks with its lower row only, so that its upper row can be entered.
                const bool blocks = e.blocks && dr == 1;
                g.tile(e.col + dc, e.row + dr, k.map_entrance);
                g.info(e.col + dc, e.row + dr, static_cast<uint16_t>((i + 1) | (blocks ? block_bit : 0)));
            }
    }
    // A signpost with the level's number above each entrance, left of it for the gates in the
    // walls (whose upper row is the path).
    for (int i = 0; i < 16; i++) {
        const Entrance& e = entrances[i];
        const int col = e.blocks ? e.col - 1 : e.col;
        g.tile(col, e.row - 1, static_cast<uint16_t>(sample_sign_tile(episode) + i));
    }
    // The start: at least 11 columns and 5 rows in, since the first view lies 9 and 3 tiles up
    // and left of it. Entrance 1 lies just right of it, in front of a wall, so that holding
    // the right arrow from the start always ends on it.
    g.info(14, 14, start_code);
    g.tile(16, 14, k.map_block);

    if (episode == EPISODE_1 || episode == EPISODE_3) {
        g.tile(26, 14, static_cast<uint16_t>(sample_ship_tile(episode)));
        g.info(26, 14, 20); // the ship
    }
    if (episode == EPISODE_1) {
        // Teleporters at the executable's first two records, each leading to the other.
        const SampleTeleport* t = sample_teleports();
        static const uint16_t pad_tiles[2] = {325, 99};
        for (int i = 0; i < 2; i++) {
            const int c = t[i].x / 4096, r = t[i].y / 4096;
            g.tile(c, r, pad_tiles[t[i].kind & 1]);
            g.info(c, r, static_cast<uint16_t>(0x20 | (i + 1) << 2 | (2 - i)));
        }
        // Trees that stop the hero of a won game where he turns (the ship parts are on levels
        // 4, 3, 8 and 16): down from the start, right along the wall, up to the tree at (45, 11)
        // and left onto entrance 4 beside the tree at (31, 12); up to the lake, left to the tree
        // at (24, 10), up onto entrance 3 under the tree at (25, 7); down to the tree at
        // (25, 13) and left onto the teleporter beside the tree at (19, 12); from the other
        // teleporter (44, 30) left to the tree at (18, 30), down onto gate 8; through it down to
        // the tree at (19, 41), and right onto entrance 16 beside the tree at (42, 40).
        static const int trees[8][2] = {{45, 11}, {31, 12}, {24, 10}, {25, 7},
                                        {25, 13}, {19, 12}, {18, 30}, {19, 41}};
        for (const auto& t : trees)
            g.tile(t[0], t[1], k.map_block);
        g.tile(42, 40, k.map_block);
    }
    if (episode == EPISODE_3) {
        // The sea creature's loop round a lake through the middle column: a rectangle with cut
        // corners, one pause cell, and two shore cells to get off at.
        const int c0 = w / 2 - 5, c1 = w / 2 + 5, r0 = 39, r1 = 47;
        g.rect(c0, r0, c1, r1, k.map_water);
        for (int c = c0 + 1; c < c1; c++) {
            g.info(c, r0, 0x2000);
            g.info(c, r1, 0x2000);
        }
        for (int r = r0 + 1; r < r1; r++) {
            g.info(c0, r, 0x2000);
            g.info(c1, r, 0x2000);
        }
        g.info(c1, r0 + 3, 0x2100);
        g.info(c0 - 1, r0 + 3, 0x2200);
        g.info(c1 + 1, r1 - 2, 0x2200);
        // Two markers leading to each other.
        g.tile(8, 12, 134);
        g.info(8, 12, 0x0F01);
        g.tile(8, 48, 134);
        g.info(8, 48, 0x0F10);
        // Trees that stop the hero of the short route of a won game where he turns: walking
        // left from the start he stops below the first marker, and up he stops on it; past the
        // second marker, down, right and up along the walls he stops beside entrance 16, and
        // walking left he stops on it.
        g.tile(7, 14, k.map_block);
        g.tile(8, 11, k.map_block);
        g.tile(45, 39, k.map_block);
        g.tile(39, 40, k.map_block);
    }
    return g.take();
}

// A still backdrop tile of a kind (its number modulo 6 picks its picture: 1 cloud, 2 hill,
// 3 bush, 4 house, 5 flower), or the sky when there is none.
uint16_t scenery(int episode, int kind, int skip, const Kit& k) {
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    for (size_t i = 1; i < tiles.size(); i++)
        if (tiles[i].role == ROLE_BACKDROP && tiles[i].anim == 1 && static_cast<int>(i % 6) == kind &&
            skip-- == 0)
            return static_cast<uint16_t>(i);
    return k.sky;
}

// The endings and closing scenes (level 81): ground, pillars, platforms and animated sky.
SampleLevel ending_backdrop(const Kit& k) {
    const int w = 64, h = 34;
    Grid g(w, h, k.sky);
    g.border(k.wall);
    g.rect(2, h - 4, w - 3, h - 3, k.ground);
    for (int c = 4; c < w - 4; c += 6) {
        g.rect(c, h - 6, c, h - 5, k.wall);
        g.tile(c + 2, 3 + (c / 6) % 5, k.deco);
        g.tile(c + 3, h - 5, k.deco2);
        g.rect(c + 1, 7 + (c / 6) % 4, c + 3, 7 + (c / 6) % 4, k.platform);
    }
    return g.take();
}

// The title level (90): a landscape under the title cycle's screens, which show it at fixed
// views 20 columns wide: the title and menu from column 2, the ordering information from 22,
// the story from 42, the about screen from 63, the high scores from 84 and the opening credits
// from 104. Their texts are drawn over the tiles without a background of their own, and an
// animated tile redraws its cell over them, so the sky stays plain where texts go: clouds only
// over the title, the story and the credits, scenery on the row above the ground except under
// the ordering page (which reaches down to the ground), and the animated tiles only at the
// edges of the title view, clear of the logo, the menu window and the bottom picture.
SampleLevel title_backdrop(int episode, const Kit& k) {
    const int w = 128, h = 18;
    Grid g(w, h, k.sky);
    g.border(k.wall);
    const int ground = h - 4; // rows 14 and 15
    g.rect(2, ground, w - 3, h - 3, k.ground);
    const uint16_t cloud = scenery(episode, 1, 0, k), cloud2 = scenery(episode, 1, 1, k);
    const uint16_t hill = scenery(episode, 2, 0, k), bush = scenery(episode, 3, 0, k);
    const uint16_t house = scenery(episode, 4, 0, k), flower = scenery(episode, 5, 0, k);
    const auto ordering = [](int c) { return c >= 22 && c < 43; };
    const auto clouded = [](int c) { return c < 22 || (c >= 42 && c < 63) || c >= 104; };
    for (int c = 3; c < w - 3; c += 7) {
        if (clouded(c + 2)) g.tile(c + 2, 6 + (c / 7) % 3, (c / 7) % 2 ? cloud : cloud2);
        if (clouded(c + 5) && c + 5 < w - 2) g.tile(c + 5, 7 + (c / 7 + 1) % 3, cloud);
    }
    for (int c = 4; c < w - 2; c++) {
        if (ordering(c) || c == 19 || c == 20 || c == 3) continue;
        const uint32_t m = static_cast<uint32_t>(c * 7 + 3) % 11;
        if (m == 0)
            g.tile(c, ground - 1, house);
        else if (m == 3 || m == 8)
            g.tile(c, ground - 1, bush);
        else if (m == 5)
            g.tile(c, ground - 1, flower);
        else if (m == 9)
            g.tile(c, ground - 1, hill);
    }
    // The title view's animated tiles, one at each edge.
    g.tile(3, ground - 1, k.deco);
    g.tile(20, ground - 1, k.deco);
    return g.take();
}

} // namespace

const std::vector<int>& sample_level_numbers() {
    static const std::vector<int> numbers = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                             11, 12, 13, 14, 15, 16, 80, 81, 90};
    return numbers;
}

SampleLevel sample_level(int episode, int number) {
    if (episode < EPISODE_1 || episode > EPISODE_3) return SampleLevel{};
    const Kit k = make_kit(episode);
    if (number >= 1 && number <= 16) return playable_level(episode, number, k);
    if (number == 80) return world_map(episode, k);
    if (number == 81) return ending_backdrop(k);
    if (number == 90) return title_backdrop(episode, k);
    return SampleLevel{};
}

std::vector<uint16_t> rlew_compress(const std::vector<uint16_t>& words) {
    std::vector<uint16_t> out;
    size_t i = 0;
    while (i < words.size()) {
        size_t run = 1;
        while (i + run < words.size() && words[i + run] == words[i] && run < 0xFFFF)
            run++;
        if (run >= 4 || words[i] == marker) {
            out.push_back(marker);
            out.push_back(static_cast<uint16_t>(run));
            out.push_back(words[i]);
        } else {
            out.insert(out.end(), words.begin() + static_cast<long>(i),
                       words.begin() + static_cast<long>(i + run));
        }
        i += run;
    }
    return out;
}

std::vector<uint8_t> encode_level_file(const SampleLevel& level, int plane_bytes) {
    const size_t cells = static_cast<size_t>(level.width) * level.height;
    if (plane_bytes <= 0) plane_bytes = static_cast<int>((cells * 2 + 15) / 16 * 16);
    const size_t plane_words = static_cast<size_t>(plane_bytes) / 2;
    std::vector<uint16_t> words(16, 0);
    words[0] = static_cast<uint16_t>(level.width);
    words[1] = static_cast<uint16_t>(level.height);
    words[7] = static_cast<uint16_t>(plane_bytes);
    words.resize(16 + plane_words + std::max(plane_words, cells), 0);
    for (size_t i = 0; i < cells && i < level.tiles.size(); i++)
        words[16 + i] = level.tiles[i];
    for (size_t i = 0; i < cells && i < level.info.size(); i++)
        words[16 + plane_words + i] = level.info[i];
    ByteWriter out;
    out.u32(static_cast<uint32_t>(words.size() * 2));
    for (uint16_t v : rlew_compress(words))
        out.u16(v);
    return out.data;
}

bool write_sample_levels(int episode, const std::string& dir, std::string& error) {
    static const char* const ext[3] = {"LM1", "LM2", "LM3"};
    if (episode < EPISODE_1 || episode > EPISODE_3) {
        error = "no such episode";
        return false;
    }
    for (int number : sample_level_numbers()) {
        char name[32];
        std::snprintf(name, sizeof name, "LEVEL%02d.%s", number, ext[episode]);
        const std::vector<uint8_t> bytes = encode_level_file(sample_level(episode, number));
        const std::string path = (std::filesystem::path(dir) / name).string();
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            error = "could not write " + path;
            return false;
        }
    }
    return true;
}
