// The player's tile pass: items, keys and locked doors, message tiles, exits, switches with
// their bridges and lights, and the door and bridge effects.
#include "game/player_fixture.h"

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "pc/host_clock.h"
#include "startup/episodes.h"

using namespace player_test;

namespace {

// A room whose floor is row 9, with a pit in it from column 12 to 16.
const std::vector<std::string> room = {
    "||||||||||||||||||||||||", //
    "||||||||||||||||||||||||", //
    "||....................||", //
    "||....................||", //
    "||....................||", //
    "||....................||", //
    "||....................||", //
    "||....................||", //
    "||....................||", //
    "||##########.....#######", //
    "||||||||||||.....|||||||", //
    "||||||||||||||||||||||||", //
};

// Clears the dirty flag because no real present runs here to do it.
void no_present() { ega_screen.screen_dirty = 0; }
void no_pump() {}

class PlayerTiles : public PlayerWorld {
protected:
    // The base fixture goes first because the steps after it build on its world. Both timing hooks
    // are swapped and the clock is virtual before emulated time starts at 0, so the tests run
    // without a screen, host events or real time. The player stands with his feet on the floor of
    // row 9.
    void SetUp() override {
        PlayerWorld::SetUp();
        virtual_clock_install(0);
        timing.timing_present = no_present; // the waits present nothing and read no host events here
        timing.timing_pump = no_pump;
        start_emulated_time(0);
        load_map(room);
        place_player(10, 7); // the box covers cells (10, 7) and (10, 8)
    }
    // The timing hooks are globals that outlive the fixture, so the real functions go back in
    // before the virtual clock is removed. The base teardown comes last, mirroring SetUp.
    void TearDown() override {
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        PlayerWorld::TearDown();
    }
};

// A global counter, because the message hook is given a plain function pointer that cannot carry
// state. The test zeroes it before each case.
int hints_shown;
void count_hint() { hints_shown++; }

} // namespace

TEST_F(PlayerTiles, ItemsAndTheCellsTheyLeave) {
    struct Case {
        const char* what;
        int episode;
        uint16_t tile;
        uint16_t left_behind;
        int32_t score;
        uint16_t ammo;
        int16_t pogo, key0, part0, sound;
        int16_t invincible;
    };
    // Episodes 1 and 2 leave a plain background tile, chosen by where the item was drawn. Episode
    // 3 instead rounds the tile number down to a multiple of 13, which gives 52 = 4 * 13 for the
    // points and the key. Rows where nothing happens expect the tile unchanged and sound 0.
    const Case cases[] = {
        {"points", EPISODE_1, T_POINTS, T_BACKGROUND, 100, 0, 0, 0, 0, 9, 0},
        {"5000 points", EPISODE_1, T_POINTS + 4, T_BACKGROUND, 5000, 0, 0, 0, 0, 9, 0},
        {"points drawn above 304 (episode 1)", EPISODE_1, T_POINTS_HIGH, T_BACKGROUND_HIGH, 100, 0, 0, 0, 0,
         9, 0},
        {"points drawn above 304 (episode 2)", EPISODE_2, T_POINTS_HIGH, T_BACKGROUND_HIGH, 100, 0, 0, 0, 0,
         9, 0},
        {"points drawn at 304 itself (episode 1)", EPISODE_1, T_POINTS_AT_304, T_BACKGROUND, 100, 0, 0, 0, 0,
         9, 0},
        {"points drawn at 304 itself (episode 2)", EPISODE_2, T_POINTS_AT_304, T_BACKGROUND, 100, 0, 0, 0, 0,
         9, 0},
        {"points in episode 2", EPISODE_2, T_POINTS, T_BACKGROUND, 100, 0, 0, 0, 0, 9, 0},
        {"points in episode 3: the first tile of the group of 13", EPISODE_3, T_POINTS, 52, 100, 0, 0, 0, 0,
         9, 0},
        {"ammunition", EPISODE_1, T_AMMO, T_BACKGROUND, 0, 5, 0, 0, 0, 10, 0},
        {"pogo stick", EPISODE_1, T_POGO, T_BACKGROUND, 0, 0, 1, 0, 0, 10, 0},
        {"key", EPISODE_1, T_KEY, T_BACKGROUND, 0, 0, 0, 1, 0, 32, 0},
        {"key in episode 3 is cleared by group", EPISODE_3, T_KEY, 52, 0, 0, 0, 1, 0, 32, 0},
        {"ship part", EPISODE_1, T_SHIP_PART, T_BACKGROUND, 10000, 0, 0, 0, 1, 11, 0},
        {"ship part tiles do nothing in episode 2", EPISODE_2, T_SHIP_PART, T_SHIP_PART, 0, 0, 0, 0, 0, 0, 0},
        {"hazard-free backdrop does nothing", EPISODE_1, 14, 14, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startup.episode = c.episode;
        // Everything a row may change is reset first, so the expected values are what one pickup
        // adds and not a running total over the table.
        game_state.score = game_state.life_base = 0;
        game_state.ammo = 0;
        game_state.has_pogo = 0;
        game_state.keys[0] = 0;
        game_state.ship_parts[0] = 0;
        // Several rows in succession expect sound 9. Forgetting the previous sound makes a silent
        // pickup fail instead of passing on the sound of the row before.
        speaker.current_sound = -1;
        // The item lies in the lower of the two cells the box covers. The upper one stays empty,
        // so exactly one item is touched.
        set_tile_at(10, 8, c.tile);
        player_touch_tiles();
        EXPECT_EQ(tile_at(10, 8), c.left_behind);
        EXPECT_EQ(game_state.score, c.score);
        EXPECT_EQ(game_state.ammo, c.ammo);
        EXPECT_EQ(game_state.has_pogo, c.pogo);
        EXPECT_EQ(game_state.keys[0], c.key0);
        EXPECT_EQ(game_state.ship_parts[0], c.part0);
        EXPECT_EQ(last_sound(), c.sound);
    }
}

TEST_F(PlayerTiles, EpisodeThreeItems) {
    // The effect of a tile comes from its entry in the behavior table. The entries stay set for
    // the rows of episodes 1 and 2 as well, so those rows show that the episode blocks the item
    // and not a missing entry.
    behavior[25] = 27; // invincibility
    behavior[19] = 28; // a single shot
    struct Case {
        int episode;
        uint16_t tile;
        int16_t invincible;
        uint16_t ammo;
        uint16_t left_behind;
        int sound;
    };
    // Both pickups leave tile 13: 25 / 13 and 19 / 13 are 1 in whole numbers, and 1 * 13 is the
    // first tile of their group.
    const Case cases[] = {
        {EPISODE_3, 25, 1400, 0, 13, 42},
        {EPISODE_3, 19, 0, 1, 13, 10},
        {EPISODE_1, 25, 0, 0, 25, 0}, // episode 3's items only
        {EPISODE_2, 19, 0, 0, 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        startup.episode = c.episode;
        player_state.invincible = 0;
        game_state.ammo = 0;
        speaker.current_sound = -1;
        set_tile_at(10, 8, c.tile);
        player_touch_tiles();
        EXPECT_EQ(player_state.invincible, c.invincible);
        EXPECT_EQ(game_state.ammo, c.ammo);
        EXPECT_EQ(tile_at(10, 8), c.left_behind);
        EXPECT_EQ(last_sound(), c.sound);
    }
}

TEST_F(PlayerTiles, EveryCellUnderTheBoxIsVisitedOnce) {
    // The box covers two rows; a second column when he stands across a tile edge.
    player().x = (10 << 12) + 0x800;
    // Writing x does not move the collision box. It has to be recomputed before the tile pass,
    // which would otherwise still see column 10 alone. Positions have 4096 units to a tile, so
    // 0x800 puts him half a tile to the right.
    update_actor_box(player());
    for (int c = 10; c <= 11; c++)
        for (int r = 7; r <= 8; r++)
            set_tile_at(c, r, T_POINTS);
    set_tile_at(12, 8, T_POINTS); // outside the box
    player_touch_tiles();
    // Two columns by two rows at 100 points each. A score of 500 would mean that the tile in
    // column 12 was taken too.
    EXPECT_EQ(game_state.score, 400);
    EXPECT_EQ(tile_at(12, 8), T_POINTS);
}

TEST_F(PlayerTiles, NothingWhileDying) {
    set_tile_at(10, 8, T_POINTS);
    // The think function is what marks the player as dying. Nothing else is changed here, so it
    // alone must keep the tile pass from collecting.
    player().think = player_dying;
    player_touch_tiles();
    EXPECT_EQ(game_state.score, 0);
    EXPECT_EQ(tile_at(10, 8), T_POINTS);
}

TEST_F(PlayerTiles, HazardKills) {
    set_tile_at(10, 8, T_HAZARD);
    // The height is saved because the pass itself moves him: death drops him 2048 units, half a
    // tile, in the same call that switches the think function and the sprite.
    const int32_t y = player().y;
    player_touch_tiles();
    EXPECT_EQ(player().think, player_dying);
    EXPECT_EQ(player().y, y + 2048);
    EXPECT_EQ(player().sprite, 22);
}

TEST_F(PlayerTiles, MessageTileCallsTheEpisodesMessageAndIsUsedUp) {
    struct Case {
        int episode;
        uint16_t level;
        bool bound;
        uint16_t left_behind;
    };
    // What is left behind depends on the episode and the level: levels 2 and 11 of episode 1 have
    // tiles of their own, the other rows get the plain background. The last row has no message
    // bound, and the tile must still be used up without a call through the null pointer.
    const Case cases[] = {
        {EPISODE_1, 2, true, 315},
        {EPISODE_1, 11, true, 434},
        {EPISODE_2, 8, true, T_BACKGROUND},
        {EPISODE_3, 3, false, T_BACKGROUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startup.episode = c.episode;
        level_state.level_number = c.level;
        episode_binding.ep_hint_message = c.bound ? count_hint : nullptr;
        hints_shown = 0;
        set_tile_at(10, 8, T_MESSAGE);
        player_touch_tiles();
        EXPECT_EQ(hints_shown, c.bound ? 1 : 0);
        EXPECT_EQ(tile_at(10, 8), c.left_behind);
    }
}

TEST_F(PlayerTiles, SecondExitEndsTheLevelWithResultTwo) {
    set_tile_at(10, 8, T_SECOND_EXIT);
    player_touch_tiles();
    EXPECT_EQ(level_loop.level_result, 2);
}

TEST_F(PlayerTiles, SwitchIsRememberedOnlyWhileTouched) {
    set_tile_at(10, 7, T_SWITCH);
    player_touch_tiles();
    EXPECT_EQ(player_state.at_switch, 1);
    EXPECT_EQ(player_state.switch_col, 10);
    EXPECT_EQ(player_state.switch_row, 7);
    // The switch is taken away under a player who does not move. The next pass has to clear
    // at_switch itself, or a later press would work a switch that is no longer there.
    set_tile_at(10, 7, T_SKY);
    player_touch_tiles();
    EXPECT_EQ(player_state.at_switch, 0);
}

// A locked door without its key puts the player back on a tile edge, away from the door.
TEST_F(PlayerTiles, LockedDoorPushesThePlayerOut) {
    struct Case {
        const char* what;
        int door_col;
        int32_t x;
        int16_t dx;
        int32_t expected_x;
    };
    // Each x puts one edge of the box 100 units inside the door's column. For the door at 11 the
    // right edge is at 45056 + 100, for the door at 9 the left edge is at 40960 - 100. All three
    // must end at 40960, the edge of column 10. With dx 0 there is no direction to go by, so the
    // side the door is on has to decide.
    const Case cases[] = {
        {"moving right into it", 11, (11 << 12) - HERO_BOX_RIGHT + 100, 300, 10 << 12},
        {"moving left into it", 9, (10 << 12) - HERO_BOX_LEFT - 100, -300, 10 << 12},
        {"standing in it", 9, (10 << 12) - HERO_BOX_LEFT - 100, 0, 10 << 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading the map removes the door of the previous row, which would otherwise stand on
        // his other side.
        load_map(room);
        set_tile_at(c.door_col, 7, T_DOOR);
        set_tile_at(c.door_col, 8, T_DOOR_BOTTOM);
        player().x = c.x;
        player().dx = c.dx;
        update_actor_box(player());
        player_touch_tiles();
        EXPECT_EQ(player().x, c.expected_x);
        EXPECT_EQ(tile_at(c.door_col, 7), T_DOOR) << "still locked";
        EXPECT_EQ(actor_tables.effect_count, 0);
    }
}

TEST_F(PlayerTiles, KeyOpensItsDoorWhichSinksIntoTheFloor) {
    set_tile_at(11, 7, T_DOOR);
    set_tile_at(11, 8, T_DOOR_BOTTOM);
    set_tile_at(11, 10, T_WALL);
    game_state.keys[0] = 1;
    // A second key is held to show that the door takes its own key and leaves the rest.
    game_state.keys[1] = 1;
    player().x = (11 << 12) - HERO_BOX_RIGHT + 100;
    player().dx = 300;
    update_actor_box(player());
    player_touch_tiles();
    EXPECT_EQ(game_state.keys[0], 0) << "the key is used up";
    EXPECT_EQ(game_state.keys[1], 1);
    EXPECT_EQ(last_sound(), 33);
    EXPECT_EQ(tile_at(11, 7), T_BACKGROUND);
    EXPECT_EQ(tile_at(11, 8), T_BACKGROUND);
    ASSERT_EQ(actor_tables.effect_count, 1);
    // The effect keeps the door's position in fixed-point units, and the two tiles below it from
    // rows 9 and 10. Those are needed for drawing, since the door has already left the map and
    // must vanish behind the floor.
    const Effect& e = actor_tables.effects[0];
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.x, 11 << 12);
    EXPECT_EQ(e.y, 7 << 12);
    EXPECT_EQ(e.param3, T_DOOR);
    EXPECT_EQ(e.param2, T_GROUND) << "the floor under the door";
    EXPECT_EQ(e.param1, T_WALL);
    EXPECT_EQ(e.think, door_opening);

    // Each frame the two door tiles are drawn timer / 5 pixels lower, with the floor in front.
    playfield.tile_count_queued = 0;
    // The queue was emptied first because the pass appends to it. Order matters: the floor tiles
    // come after the door tiles so that they cover the part that has sunk.
    effect_pass();
    ASSERT_EQ(playfield.tile_count_queued, 4);
    EXPECT_EQ(playfield.tile_queue[0].tile, T_DOOR);
    EXPECT_EQ(playfield.tile_queue[1].tile, T_DOOR + 1);
    EXPECT_EQ(playfield.tile_queue[2].tile, T_GROUND);
    EXPECT_EQ(playfield.tile_queue[3].tile, T_WALL);
    EXPECT_EQ(playfield.tile_queue[1].y - playfield.tile_queue[0].y, 16);
    EXPECT_EQ(playfield.tile_queue[2].y - playfield.tile_queue[0].y, 32 - 1) << "sunk 6 / 5 = 1 pixel";
    // 32 pixels take 160 ticks; the effect ends when timer / 5 passes 32 (at 168 ticks).
    for (int f = 2; f <= 27; f++) {
        playfield.tile_count_queued = 0;
        effect_pass();
    }
    EXPECT_EQ(actor_tables.effects[0].kind, 1);
    playfield.tile_count_queued = 0;
    effect_pass();
    EXPECT_EQ(actor_tables.effects[0].kind, 0);
    EXPECT_EQ(playfield.tile_queue[2].y - playfield.tile_queue[0].y, 0)
        << "drawn fully sunk in its last frame";
}

// The switch at (10, 8) starts a bridge two columns right, one row down: across the pit.
TEST_F(PlayerTiles, SwitchBuildsABridgeAndTakesItBack) {
    set_tile_at(10, 8, T_SWITCH);
    // The high byte is the row offset and the low byte the column offset from the switch: 0x0102
    // at (10, 8) gives (12, 9).
    set_info_at(10, 8, 0x0102);
    frame(); // the tile pass finds the switch
    ASSERT_EQ(player_state.at_switch, 1);
    frame(8, false, true); // pogo pressed at the switch
    EXPECT_EQ(last_sound(), 25);
    ASSERT_EQ(actor_tables.effect_count, 1);
    EXPECT_EQ(actor_tables.effects[0].kind, 2);
    // A bridge stores cell numbers in x and y, unlike the door effect with its fixed-point
    // position. param1 is the direction of growth, 1 for right, and param2 the sky tile that the
    // cells show again after retracting.
    EXPECT_EQ(actor_tables.effects[0].x, 12);
    EXPECT_EQ(actor_tables.effects[0].y, 9);
    EXPECT_EQ(actor_tables.effects[0].param1, 1);
    EXPECT_EQ(actor_tables.effects[0].param2, T_SKY);
    // One cell per 12 ticks, until the far side of the pit.
    auto bridge = [&] {
        std::string s;
        for (int c = 11; c <= 17; c++)
            s += tile_at(c, 9) == T_BRIDGE ? 'B' : (tile_at(c, 9) == T_SKY ? '.' : '#');
        return s;
    };
    EXPECT_EQ(bridge(), "#.....#") << "the frame of the press counted 6 ticks";
    frame();
    EXPECT_EQ(bridge(), "#B....#");
    frames(2);
    EXPECT_EQ(bridge(), "#BB...#");
    // By now 72 ticks have passed since the press, enough for six cells, but the pit holds five.
    // The floor at column 17 stops the growth.
    frames(8);
    EXPECT_EQ(bridge(), "#BBBBB#");
    frames(2);
    EXPECT_EQ(actor_tables.effects[0].think, effect_nothing) << "complete, but kept for the switch";
    EXPECT_EQ(actor_tables.effects[0].kind, 2);

    frame(8, false, true); // again: it retracts
    EXPECT_EQ(actor_tables.effects[0].think, bridge_retract);
    frame();
    EXPECT_EQ(bridge(), "#BBBB.#");
    frame(8, false, true); // and again while retracting: it extends once more
    EXPECT_EQ(actor_tables.effects[0].think, bridge_extend);
    frames(4);
    EXPECT_EQ(bridge(), "#BBBBB#");
    frame(8, false, true);
    // Taking back five cells needs 60 ticks. Thirty frames of 6 ticks leave ample room for the
    // effect to free itself as well.
    frames(30);
    EXPECT_EQ(bridge(), "#.....#");
    EXPECT_EQ(actor_tables.effects[0].kind, 0) << "freed once fully retracted";
}

TEST_F(PlayerTiles, BridgeGrowsLeftFromAStartNextToAWall) {
    // The bridge starts at (16, 9), right of which the floor is solid: it grows leftwards.
    set_tile_at(10, 8, T_SWITCH);
    set_info_at(10, 8, 0x0106);
    // The switch is set by hand instead of through a tile pass, so that use_switch can be called
    // directly.
    player_state.at_switch = 1;
    player_state.switch_col = 10;
    player_state.switch_row = 8;
    use_switch();
    ASSERT_EQ(actor_tables.effect_count, 1);
    EXPECT_EQ(actor_tables.effects[0].param1, -1);
    // Twelve passes of 6 ticks make 72, more than the 60 that five cells take. The spare time
    // shows that the bridge stops at column 12 and leaves the ground at 11 alone.
    for (int f = 0; f < 12; f++)
        effect_pass();
    for (int c = 12; c <= 16; c++)
        EXPECT_EQ(tile_at(c, 9), T_BRIDGE) << c;
    EXPECT_EQ(tile_at(11, 9), T_GROUND);
}

TEST_F(PlayerTiles, ToggleSwitchChangesItsTileAndWorksItsBridge) {
    set_tile_at(10, 8, T_TOGGLE_OFF);
    set_info_at(10, 8, 0x0102);
    player_state.switch_col = 10;
    player_state.switch_row = 8;
    use_switch();
    EXPECT_EQ(tile_at(10, 8), T_TOGGLE_ON);
    EXPECT_EQ(actor_tables.effect_count, 1);
    // No effect pass runs between the two uses, so the bridge is reversed while it is still
    // extending. The second use must find the existing effect by its position and not start
    // another.
    use_switch();
    EXPECT_EQ(tile_at(10, 8), T_TOGGLE_OFF);
    EXPECT_EQ(actor_tables.effect_count, 1) << "the same bridge, reversed";
    EXPECT_EQ(actor_tables.effects[0].think, bridge_retract);
}

TEST_F(PlayerTiles, LightSwitchDarkensAndRestoresThePalette) {
    set_tile_at(10, 8, T_LIGHT_SWITCH);
    // The same offsets as for a bridge switch, given on purpose: the kind of tile must decide what
    // happens, not the info value.
    set_info_at(10, 8, 0x0102);
    player_state.switch_col = 10;
    player_state.switch_row = 8;
    use_switch();
    EXPECT_EQ(player_state.lights_on, 0);
    // The palette registers hold converted colour numbers, so the table entries go through the
    // same conversion before comparing. Palette 1 is the dark one and palette 3 the lit one.
    // Colour 7 is checked in both states.
    EXPECT_EQ(ega_screen.palette_regs[1], ega_colour_number(palettes[1][1]));
    EXPECT_EQ(ega_screen.palette_regs[7], ega_colour_number(palettes[1][7]));
    EXPECT_EQ(actor_tables.effect_count, 0) << "a light switch builds no bridge";
    use_switch();
    EXPECT_EQ(player_state.lights_on, 1);
    EXPECT_EQ(ega_screen.palette_regs[7], ega_colour_number(palettes[3][7]));
}
