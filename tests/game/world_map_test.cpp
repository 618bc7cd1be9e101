// The world map on small hand-made maps, headless on the virtual clock: walking in the eight
// directions, walls, blocking entrances and the debug pair, the map's edges, finding the
// entrances and the start, pressing a button on an entrance, and what a level's result does
// to the game in each episode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/player.h"
#include "game/world_map.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "startup/episodes.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

constexpr int tile_total = 100;
uint16_t solid[tile_total];
uint16_t nothing[tile_total];
constexpr uint16_t WALL = 1;

void no_present() { ega_screen.screen_dirty = 0; }
void no_pump() {}

int play_result = 0;
std::vector<int> played;
int stub_play(int n) {
    played.push_back(n);
    return play_result;
}

// A map from text rows: '#' a wall tile; other cells open. info gives {col, row, value} cells.
struct Cell {
    int col, row;
    uint16_t value;
};
void load_map(const std::vector<std::string>& rows, const std::vector<Cell>& info = {}) {
    SampleLevel level;
    level.width = int(rows[0].size());
    level.height = int(rows.size());
    for (const std::string& row : rows)
        for (char ch : row) {
            level.tiles.push_back(ch == '#' ? WALL : 0);
            level.info.push_back(0);
        }
    for (const Cell& c : info)
        level.info[size_t(c.row * level.width + c.col)] = c.value;
    const std::vector<uint8_t> file = encode_level_file(level);
    ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test map"));
}

ControlState control(uint16_t direction, uint16_t button = 0) {
    ControlState c{};
    c.direction = direction;
    c.button1 = button;
    return c;
}

class WorldMap : public ::testing::Test {
protected:
    void SetUp() override {
        episode_binding_reset();
        startup.episode = EPISODE_1;
        std::memset(solid, 0, sizeof solid);
        std::memset(nothing, 0, sizeof nothing);
        solid[WALL] = 1;
        episode_binding.episode_tile_count = tile_total;
        episode_binding.tile_top = episode_binding.tile_right = episode_binding.tile_bottom =
            episode_binding.tile_left = solid;
        episode_binding.tile_behavior = episode_binding.tile_anim = nothing;
        test_state::release_output();
        gfx = DecodedGraphics{};
        // Every sprite 16 by 16 with a full box: the hero covers one cell when aligned.
        gfx.sprite_table.assign(64 * 4, SpriteEntry{});
        for (SpriteEntry& e : gfx.sprite_table) {
            e.width = 2;
            e.height = 16;
            e.box_right = 0xFFF;
            e.box_bottom = 0xFFF;
        }
        settings.disablesndsystem = true;
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = no_pump;
        start_emulated_time(70086);
        install_clock_slots(true);
        set_game_clock(0);
        playfield.frame_ticks = 6;
        actor_tables_reset();
        player_state_reset();
        world_map_reset();
        world_map.play = stub_play;
        std::memset(input.key_down, 0, sizeof input.key_down);
        reset_game_state();
        controls_reset();
        played.clear();
        play_result = 0;
    }
    void TearDown() override {
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        episode_binding_reset();
        gfx = DecodedGraphics{};
        world_map_reset();
        actor_tables_reset();
        player_state_reset();
        controls_reset();
        game_state_reset();
        test_state::release_output();
    }

    static Actor& hero_at(int32_t x, int32_t y) {
        Actor& p = actor_tables.actors[0];
        p = Actor{};
        p.active = 1;
        p.type = 1;
        p.sprite = 36;
        p.x = x;
        p.y = y;
        return p;
    }
};

// One frame in each direction on open ground: a quarter tile along each axis moved, and the
// sprite of the facing (the diagonals face up or down) plus the walking frame.
TEST_F(WorldMap, WalksAQuarterTileInEachOfEightDirections) {
    struct Row {
        uint16_t direction;
        int32_t dx, dy;
        uint16_t sprite;
    } rows[] = {
        {0, 0, -1024, 44},   {1, 1024, -1024, 44},  {2, 1024, 0, 32},
        {3, 1024, 1024, 36}, {4, 0, 1024, 36},      {5, -1024, 1024, 36},
        {6, -1024, 0, 40},   {7, -1024, -1024, 44}, {8, 0, 0, 36},
    };
    load_map({"........", "........", "........", "........", "........"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        Actor& p = hero_at(3 << 12, 2 << 12);
        move_map_player(control(r.direction), p);
        EXPECT_EQ(p.x, (3 << 12) + r.dx);
        EXPECT_EQ(p.y, (2 << 12) + r.dy);
        EXPECT_EQ(p.sprite, r.sprite);
        EXPECT_EQ(world_map.entered_level, 0);
    }
}

// Episode 3 has its own map sprites, one below the others'.
TEST_F(WorldMap, EpisodeThreeUsesItsOwnMapSprites) {
    startup.episode = EPISODE_3;
    load_map({"........", "........", "........"});
    const uint16_t expect[4] = {43, 31, 35, 39};
    for (int k = 0; k < 4; ++k) {
        Actor& p = hero_at(3 << 12, 1 << 12);
        move_map_player(control(uint16_t(2 * k)), p);
        EXPECT_EQ(p.sprite, expect[k]) << k;
    }
}

// Walls, blocking entrances (with and without the debug pair), open entrances, god mode and
// the edges of the map. The hero starts aligned on cell (2, 2) of a 5 x 5 map or on an edge.
TEST_F(WorldMap, ClipStopsAtWallsBlockingEntrancesAndEdges) {
    struct Row {
        const char* name;
        int start_col, start_row;
        uint16_t direction;
        uint16_t east_info; // info of cell (3, 2)
        bool wall_east;     // a wall tile at (3, 2)
        bool debug_pair, god;
        int32_t x, y; // where the hero ends
        bool moved;
    } rows[] = {
        {"open", 2, 2, 2, 0, false, false, false, (2 << 12) + 1024, 2 << 12, true},
        {"wall", 2, 2, 2, 0, true, false, false, 2 << 12, 2 << 12, false},
        {"blocking entrance", 2, 2, 2, 0x8005, false, false, false, 2 << 12, 2 << 12, false},
        {"blocking entrance, debug pair", 2, 2, 2, 0x8005, false, true, false, (2 << 12) + 1024, 2 << 12,
         true},
        {"open entrance", 2, 2, 2, 5, false, false, false, (2 << 12) + 1024, 2 << 12, true},
        {"wall, god mode", 2, 2, 2, 0, true, false, true, (2 << 12) + 1024, 2 << 12, true},
        {"diagonal, wall east only", 2, 2, 3, 0, true, false, false, 2 << 12, (2 << 12) + 1024, true},
        {"left edge", 0, 2, 6, 0, false, false, false, 0, 2 << 12, false},
        {"top edge", 2, 0, 0, 0, false, false, false, 2 << 12, 0, false},
        {"right edge", 4, 2, 2, 0, false, false, false, 4 << 12, 2 << 12, false},
        {"bottom edge", 2, 4, 4, 0, false, false, false, 2 << 12, 4 << 12, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> map = {".....", ".....", ".....", ".....", "....."};
        if (r.wall_east) map[2][3] = '#';
        load_map(map, {{3, 2, r.east_info}, {3, 3, r.east_info}});
        std::memset(input.key_down, 0, sizeof input.key_down);
        input.key_down[0x0F] = input.key_down[0x0E] = r.debug_pair ? 1 : 0;
        player_state.god_mode = r.god ? 1 : 0;
        Actor& p = hero_at(r.start_col << 12, r.start_row << 12);
        move_map_player(control(r.direction), p);
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(world_map.block_mask, r.debug_pair ? 0 : 0x8000);
    }
}

// Entrances: the first cell row by row, wide when the cell to its right has the same number,
// duplicates keep the first, a missing level and one in column 0 count as not found, values
// above 16 are no entrance.
TEST_F(WorldMap, FindsTheFirstCellOfEachEntrance) {
    load_map({"........", "........", "........", "........", "........"}, {{2, 1, 0x8001},
                                                                            {3, 1, 0x8001},
                                                                            {2, 2, 0x8001},
                                                                            {3, 2, 0x8001}, // 2 x 2, blocking
                                                                            {5, 1, 2},
                                                                            {6, 1, 3}, // 2 beside 3: not wide
                                                                            {1, 3, 2},
                                                                            {2, 3, 2}, // a later copy of 2
                                                                            {0, 4, 4}, // in column 0
                                                                            {4, 4, 17}});
    find_level_entrances();
    const LevelEntrance* e = world_map.level_entrances;
    EXPECT_EQ(e[0].column, 2);
    EXPECT_EQ(e[0].row, 1);
    EXPECT_EQ(e[0].wide, 1);
    EXPECT_EQ(e[1].column, 5);
    EXPECT_EQ(e[1].row, 1);
    EXPECT_EQ(e[1].wide, 0);
    EXPECT_EQ(e[2].column, 6);
    EXPECT_EQ(e[2].wide, 0); // the map's right edge is not read past
    EXPECT_EQ(e[3].column, 0);
    for (int n = 4; n < 16; ++n)
        EXPECT_EQ(e[n].column, 0) << n + 1;
}

TEST_F(WorldMap, StartIsTheFirst255RowByRow) {
    load_map({"......", "......", "......"}, {{4, 1, 255}, {1, 2, 255}, {2, 1, 255}});
    int32_t x = -1, y = -1;
    find_map_start(x, y);
    EXPECT_EQ(x, 2 << 12);
    EXPECT_EQ(y, 1 << 12);
    load_map({"......", "......"});
    find_map_start(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A button on the cells under the hero's box: the last non-zero value (columns left to right,
// rows top to bottom) wins, and the start cell counts as nothing.
TEST_F(WorldMap, ButtonTakesTheLastValueUnderTheBox) {
    struct Row {
        const char* name;
        int32_t x, y;
        uint16_t button;
        uint16_t entered;
    } rows[] = {
        {"on an entrance", 1 << 12, 1 << 12, 1, 0x8003},
        {"no button", 1 << 12, 1 << 12, 0, 0},
        {"entrance, then the start to its right", (1 << 12) + 2048, 1 << 12, 1, 0},
        {"over two entrances", (1 << 12) + 2048, (1 << 12) + 2048, 1, 7},
        {"on the start", 2 << 12, 1 << 12, 1, 0},
    };
    load_map({".....", ".....", ".....", "....."}, {{1, 1, 0x8003}, {2, 1, 255}, {2, 2, 7}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        world_map.entered_level = 0;
        Actor& p = hero_at(r.x, r.y);
        move_map_player(control(8, r.button), p);
        EXPECT_EQ(world_map.entered_level, r.entered);
    }
}

// A done level's entrance: info 0 and the done tiles, single or 2 x 2, and the hero walks in.
TEST_F(WorldMap, DoneEntrancesAreClearedAndDrawnDone) {
    load_map(
        {"........", "........", "........", "........"},
        {{1, 1, 0x8001}, {3, 1, 0x8002}, {4, 1, 0x8002}, {3, 2, 0x8002}, {4, 2, 0x8002}, {6, 1, 0x8003}});
    game_state.levels_done[0] = game_state.levels_done[1] = 1;
    find_level_entrances();
    mark_done_entrances();
    EXPECT_EQ(info_at(1, 1), 0);
    EXPECT_EQ(tile_at(1, 1), 77);
    const uint16_t wide[4] = {78, 79, 80, 81};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(info_at(3 + (k & 1), 1 + (k >> 1)), 0);
        EXPECT_EQ(tile_at(3 + (k & 1), 1 + (k >> 1)), wide[k]);
    }
    EXPECT_EQ(info_at(6, 1), 0x8003); // not done: still blocking
    Actor& p = hero_at(0, 1 << 12);
    move_map_player(control(2), p);
    EXPECT_EQ(p.x, 1024);
}

// What a level's result leads to, per episode.
TEST_F(WorldMap, LevelResultsMarkDoneCostLivesAndEndTheGame) {
    struct Row {
        const char* name;
        int episode;
        uint16_t entered;
        int result;
        uint16_t lives_before;
        bool all_items; // ship parts or targets
        bool done_before;
        int outcome;
        uint16_t lives_after;
        bool done_after;
        bool played;
    } rows[] = {
        {"exit marks done", EPISODE_1, 0x8003, 1, 3, false, false, MAP_NEXT_VISIT, 3, true, true},
        {"second exit does not", EPISODE_1, 3, 2, 3, false, false, MAP_NEXT_VISIT, 3, false, true},
        {"dying costs a life", EPISODE_1, 3, 0, 3, false, false, MAP_NEXT_VISIT, 2, false, true},
        {"dying on the last life", EPISODE_1, 3, 0, 0, false, false, MAP_GAME_OVER, 0xFFFF, false, true},
        {"done level is not played", EPISODE_1, 3, 1, 3, false, true, MAP_NEXT_VISIT, 3, true, false},
        {"ship complete wins", EPISODE_1, 3, 1, 3, true, false, MAP_GAME_WON, 3, true, true},
        {"episode 2 needs all targets", EPISODE_2, 16, 1, 3, false, false, MAP_NEXT_VISIT, 3, true, true},
        {"episode 2 all targets win", EPISODE_2, 5, 1, 3, true, false, MAP_GAME_WON, 3, true, true},
        {"episode 2 closing ends", EPISODE_2, 5, 3, 3, false, false, MAP_GAME_OVER, 3, false, true},
        {"episode 2 last life", EPISODE_2, 5, 0, 0, false, false, MAP_GAME_OVER, 0xFFFF, false, true},
        {"episode 3 level 16 wins", EPISODE_3, 16, 1, 3, false, false, MAP_GAME_WON, 3, true, true},
        {"episode 3 other level", EPISODE_3, 15, 1, 3, false, false, MAP_NEXT_VISIT, 3, true, true},
    };
    load_map({"........", "........", "........", "........"});
    episode_binding.map_teleports[2] = MapTeleport{4 << 12, 2 << 12, 1};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        startup.episode = r.episode;
        reset_game_state();
        actor_tables.actors[0].x = 0;
        played.clear();
        game_state.lives = r.lives_before;
        for (int16_t& s : game_state.ship_parts)
            s = r.all_items ? 1 : 0;
        for (int16_t& t : game_state.targets_hit)
            t = r.all_items ? 1 : 0;
        const int level = r.entered & 0x7FFF;
        game_state.levels_done[level - 1] = r.done_before ? 1 : 0;
        world_map.entered_level = r.entered;
        play_result = r.result;
        level_state.level_number = 0;
        EXPECT_EQ(enter_map_level(), r.outcome);
        // Episode 2's lost or ended game shows its closing scene (on level 81).
        EXPECT_EQ(level_state.level_number == 81, r.episode == EPISODE_2 && r.outcome == MAP_GAME_OVER);
        EXPECT_EQ(game_state.lives, r.lives_after);
        EXPECT_EQ(game_state.levels_done[level - 1] != 0, r.done_after);
        ASSERT_EQ(played.size(), r.played ? 1u : 0u);
        // Episode 1's second exit brings the hero to the third teleport record.
        const bool arrival = r.episode == EPISODE_1 && r.result == 2;
        EXPECT_EQ(actor_tables.actors[0].x, arrival ? 4 << 12 : 0);
        if (arrival) {
            EXPECT_EQ(world_map.map_y, 2 << 12);
            EXPECT_EQ(tile_at(4, 2), 99);
        }
        if (r.played) {
            EXPECT_EQ(played[0], r.entered & 0xFF);
        }
    }
}

// Episode 1's teleporter: the departure cell and the arrival cell end on the pad tile of their
// record's kind, the hero and the kept map position move to the arrival record, the view lies
// 9 and 3 tiles before it; values without bit 5 (and field 0) are not handled.
TEST_F(WorldMap, TeleporterMovesTheHeroToItsRecord) {
    load_map({"............", "............", "............", "............", "............"});
    episode_binding.episode_tile_count = tile_total;
    episode_binding.map_teleports[0] = MapTeleport{2 << 12, 1 << 12, 0};
    episode_binding.map_teleports[1] = MapTeleport{10 << 12, 3 << 12, 1};
    Actor& p = hero_at(2 << 12, 1 << 12);
    EXPECT_EQ(map_event_1(0x20 | 1 << 2 | 2, &p, 2, 1), 1);
    EXPECT_EQ(p.x, 10 << 12);
    EXPECT_EQ(p.y, 3 << 12);
    EXPECT_EQ(world_map.map_x, 10 << 12);
    EXPECT_EQ(world_map.map_y, 3 << 12);
    EXPECT_EQ(playfield.scroll_x, (10 << 12) - 0x9000);
    EXPECT_EQ(playfield.scroll_y, (3 << 12) - 0x3000);
    EXPECT_EQ(tile_at(2, 1), 325);
    EXPECT_EQ(tile_at(10, 3), 99);
    EXPECT_EQ(map_event_1(5, &p, 2, 1), 0);
    EXPECT_EQ(map_event_1(0x20 | 2, &p, 2, 1), 0);
    EXPECT_EQ(p.x, 10 << 12);
}

// Episode 3's sea creature on a ring of path cells round a 7 x 5 map: it starts on the middle
// column's first path cell moving left, turns at the ring's corner, waits 122 frames before a
// pause cell, carries a rider who gets off only onto a landing cell with a direction held,
// and cannot be mounted again for 30 frames.
TEST_F(WorldMap, SeaCreatureFollowsItsPathPausesAndCarriesARider) {
    startup.episode = EPISODE_3;
    std::vector<Cell> cells;
    for (int c = 1; c <= 5; ++c) {
        cells.push_back({c, 1, 0x2000});
        cells.push_back({c, 3, 0x2000});
    }
    cells.push_back({1, 2, 0x2100}); // the pause on the left side
    cells.push_back({5, 2, 0x2000});
    cells.push_back({1, 0, 0x2200}); // a landing above the corner
    load_map({".......", ".......", ".......", ".......", "......."}, cells);
    start_sea_creature();
    EXPECT_EQ(world_map.creature_x, 3 << 12);
    EXPECT_EQ(world_map.creature_y, 1 << 12);
    Actor& p = hero_at(6 << 12, 4 << 12);
    for (int f = 0; f < 8; ++f)
        sea_creature_step(p);
    EXPECT_EQ(world_map.creature_x, 2 << 12);
    EXPECT_EQ(world_map.creature_vx, -512);
    EXPECT_EQ(world_map.creature_vy, 0);
    for (int f = 0; f < 8; ++f)
        sea_creature_step(p);
    EXPECT_EQ(world_map.creature_x, 1 << 12);
    EXPECT_EQ(world_map.creature_vx, 0);
    EXPECT_EQ(world_map.creature_vy, 512); // towards the pause cell below
    for (int f = 0; f < 122; ++f)
        sea_creature_step(p);
    EXPECT_EQ(world_map.creature_y, 1 << 12) << "waits 122 frames";
    sea_creature_step(p);
    EXPECT_EQ(world_map.creature_y, (1 << 12) + 512);
    EXPECT_EQ(world_map.creature_sprite, 132);

    // The hero standing on the creature mounts it; its sprites become the rider's.
    Actor& h = hero_at(world_map.creature_x, world_map.creature_y);
    move_map_player(control(8), h);
    EXPECT_EQ(world_map.riding, 1);
    sea_creature_step(h);
    EXPECT_EQ(world_map.creature_sprite, 140);
    EXPECT_EQ(h.y, world_map.creature_y);
    // East holds no landing: he stays on; north of the creature's row 1 is one: he gets off.
    input.key_down[0x4D] = 1; // right arrow
    sea_creature_step(h);
    EXPECT_EQ(world_map.riding, 1);
    input.key_down[0x4D] = 0;
    ASSERT_EQ(world_map.creature_y >> 12, 1);
    input.key_down[0x48] = 1; // up arrow
    sea_creature_step(h);
    EXPECT_EQ(world_map.riding, 0);
    EXPECT_EQ(h.x, 1 << 12);
    EXPECT_EQ(h.y, 0);
    EXPECT_EQ(world_map.ride_cooldown, 30);
    input.key_down[0x48] = 0;
    // Within the cooldown, standing on the creature does not mount it.
    world_map.riding = 0;
    world_map.ride_cooldown = 30;
    for (int f = 0; f < 30; ++f) {
        Actor& q = hero_at(world_map.creature_x, world_map.creature_y);
        move_map_player(control(8), q);
        EXPECT_EQ(world_map.riding, 0) << f;
    }
    Actor& q = hero_at(world_map.creature_x, world_map.creature_y);
    move_map_player(control(8), q);
    EXPECT_EQ(world_map.riding, 1);
}

// Episode 3's markers lead to each other: both cells end on tile 134, the hero stands on the
// destination and the view is put before it; the creature's cells are handled by doing nothing.
TEST_F(WorldMap, MarkersTakeTheHeroToTheirPartner) {
    startup.episode = EPISODE_3;
    load_map({"..............", "..............", "..............", "..............", "..............",
              "..............", "..............", "..............", "..............", ".............."},
             {{2, 1, 0x0F01}, {12, 8, 0x0F10}});
    find_level_entrances();
    EXPECT_EQ(world_map.map_markers[0].column, 2);
    EXPECT_EQ(world_map.map_markers[0].code, 1);
    EXPECT_EQ(world_map.map_markers[1].row, 8);
    Actor& p = hero_at(2 << 12, 1 << 12);
    EXPECT_EQ(map_event_3(0x0F01, &p, 2, 1), 1);
    EXPECT_EQ(p.x, 12 << 12);
    EXPECT_EQ(p.y, 8 << 12);
    EXPECT_EQ(playfield.scroll_x, 2 * 4096);
    EXPECT_EQ(playfield.scroll_y, 2 * 4096);
    EXPECT_EQ(tile_at(2, 1), 134);
    EXPECT_EQ(tile_at(12, 8), 134);
    EXPECT_EQ(map_event_3(0x0F10, &p, 12, 8), 1);
    EXPECT_EQ(playfield.scroll_x, 0x2000);
    EXPECT_EQ(playfield.scroll_y, 0x2000);
    EXPECT_EQ(map_event_3(0x2000, &p, 0, 0), 1);
    EXPECT_EQ(map_event_3(0x2200, &p, 0, 0), 1);
    EXPECT_EQ(map_event_3(5, &p, 0, 0), 0);
}

} // namespace

namespace {

// A done level whose entrance is not on the map (or only in column 0, which counts as not
// found) marks the single cell (0, 0); a marker keeps its place whatever the value's top bits.
TEST_F(WorldMap, MissingEntranceIsMarkedAtTheCornerCell) {
    startup.episode = EPISODE_3;
    load_map({"......", "......", "......"}, {{0, 2, 4}, {3, 1, 0x8F21}});
    game_state.levels_done[3] = 1;
    find_level_entrances();
    mark_done_entrances();
    EXPECT_EQ(tile_at(0, 0), 56);
    EXPECT_EQ(info_at(0, 2), 4);
    EXPECT_EQ(tile_at(0, 2), 0);
    EXPECT_EQ(world_map.map_markers[2].column, 3);
    EXPECT_EQ(world_map.map_markers[2].row, 1);
    EXPECT_EQ(world_map.map_markers[2].code, 1);
}

} // namespace
