// The player's state machine on small hand-made maps: walking on each kind of floor, jumping,
// falling, the pogo stick, shooting, dying, the exit, and what creatures do to him.
#include "game/player_fixture.h"

#include <algorithm>

#include "game/actor_types.h"
#include "game/movement.h"
#include "pc/input.h"
#include "startup/episodes.h"

using namespace player_test;

namespace {

// A closed room 24 wide and 12 high: floor on row 9, the player starts at column 4.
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
    "||######################", //
    "||||||||||||||||||||||||", //
    "||||||||||||||||||||||||", //
};

// The same room with another floor from column 8 on.
std::vector<std::string> room_with_floor(char floor) {
    std::vector<std::string> m = room;
    for (int c = 8; c < 22; c++)
        m[9][c] = floor;
    return m;
}

enum : uint16_t { N = 0, E = 2, S = 4, W = 6, NONE = 8 };

class Player : public PlayerWorld {};

} // namespace

TEST_F(Player, StandsStillOnTheFloorFacingRight) {
    load_map(room);
    place_player(4, 7);
    const int32_t y0 = player().y;
    frames(5);
    EXPECT_EQ(player().think, player_ground);
    EXPECT_EQ(player().y, y0) << "the start cell puts his feet on the floor";
    EXPECT_EQ(player().x, 4 << 12);
    EXPECT_EQ(player().sprite, 0);
    EXPECT_EQ(player().bottom, (9 << 12) - 1) << "the box ends on the last unit above the floor";
}

// A jump's height: the crouch collects 6 × frame_ticks of power per frame the button is held,
// then the flight rises until gravity (3 per tick) has eaten the upward speed. Each frame of n
// ticks moves by the velocities after ticks 1 to n - 1 plus n times the last one, so a launch at
// -216 rises by 11 v + 153 per frame while that is negative: 13608 units, 53 pixels.
TEST_F(Player, JumpHeightFollowsHowLongTheButtonIsHeld) {
    struct Case {
        const char* what;
        int held_crouch_frames; // after the frame in which jump was pressed
        int32_t rise;
    };
    const Case cases[] = {
        {"held through the whole crouch: power 216", 8, 13608},
        {"tapped for one crouch frame: power 36, a short crouch", 1, 288},
        {"released at once: no power at all", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        load_map(room);
        place_player(10, 7);
        const int32_t y0 = player().y;
        frame(NONE, true);
        EXPECT_EQ(player().think, player_crouch);
        int32_t highest = y0;
        bool launched = false;
        for (int f = 0; f < 40; f++) {
            frame(NONE, f < c.held_crouch_frames);
            highest = std::min(highest, player().y);
            if (player().think == player_air) launched = true;
        }
        EXPECT_EQ(y0 - highest, c.rise);
        EXPECT_EQ(player().think, player_ground) << "landed again";
        EXPECT_EQ(player().y, y0);
        if (c.rise > 300) {
            EXPECT_TRUE(launched);
        }
    }
}

TEST_F(Player, CrouchTimingAndSprites) {
    load_map(room);
    place_player(10, 7);
    frame(NONE, true);
    std::vector<int> crouch_sprites;
    while (player().think == player_crouch && crouch_sprites.size() < 10) {
        frame(NONE, true);
        crouch_sprites.push_back(player().sprite);
    }
    // Frames 0..5 of the crouch (timer 0, 6, ... 30), then the flight.
    EXPECT_EQ(crouch_sprites, (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(player().think, player_air);
    EXPECT_EQ(last_sound(), 6);
    frame(NONE, true);
    EXPECT_EQ(player().sprite, 13) << "in the air facing right";
}

TEST_F(Player, WalkingAcceleratesToTheLimitAndBrakesOnAnOrdinaryFloor) {
    load_map(room);
    place_player(4, 7);
    std::vector<int> speeds;
    for (int f = 0; f < 12; f++) {
        frame(E);
        speeds.push_back(player().xv);
    }
    // 2 per tick, 6 ticks a frame, up to 120.
    EXPECT_EQ(speeds, (std::vector<int>{12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 120, 120}));
    EXPECT_EQ(player_state.facing, 120);
    EXPECT_LE(player().sprite, 3u) << "a walking frame to the right";
    speeds.clear();
    for (int f = 0; f < 8; f++) {
        frame(NONE);
        speeds.push_back(player().xv);
    }
    // Friction 3 per tick down to 0.
    EXPECT_EQ(speeds, (std::vector<int>{102, 84, 66, 48, 30, 12, 0, 0}));
    EXPECT_EQ(player().sprite, 0);
    // Up and down neither steer nor brake.
    frames(3, W);
    const int16_t v = player().xv;
    frame(N);
    EXPECT_EQ(player().xv, v);
    frame(S);
    EXPECT_EQ(player().xv, v);
    EXPECT_EQ(player().sprite, 4u + ((timing.clock_get() >> 4) & 3)) << "walking left";
}

// The frame in which friction stops the player: accel_x runs all of the frame's ticks, so
// those after xv has reached 0 move him back a little, and only then is xv clamped at 0.
// From 12 at 3 per tick over 6 ticks: 9 + 6 + 3 + 0 - 3 = 15 units, where stopping at 0 tick
// by tick would give 18.
TEST_F(Player, FrictionStopsAtZeroOnlyAfterTheWholeFrame) {
    struct Case {
        const char* what;
        ThinkHandler think;
        int16_t xv;
        int32_t moved;
        int16_t xv_after;
    };
    const Case cases[] = {
        {"on an ordinary floor (3 per tick)", player_ground, 12, 15, 0},
        {"on an ordinary floor, moving left", player_ground, -12, -15, 0},
        {"in the air (1 per tick)", player_air, 3, 0, 0},
        {"in the air, moving left", player_air, -4, -5, 0},
        {"while shooting (1 per tick)", player_shoot, 3, 0, 0},
        {"while stunned (3 per tick)", player_stunned, 12, 15, 0},
        // 27 + 24 + 21 + 18 + 15, then 6 times the last 12.
        {"a frame that does not reach 0", player_ground, 30, 177, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startup.episode = c.think == player_stunned ? EPISODE_2 : EPISODE_1;
        load_map(room);
        place_player(10, c.think == player_air ? 4 : 7);
        Actor& p = player();
        p.think = c.think;
        p.xv = c.xv;
        p.aux1 = 1;    // a shot already taken
        p.timer = 400; // stunned for a while
        const int32_t x0 = p.x;
        frame(NONE);
        EXPECT_EQ(p.x - x0, c.moved);
        EXPECT_EQ(p.xv, c.xv_after);
    }
    startup.episode = EPISODE_1;
}

TEST_F(Player, ReversingOnTheGroundBrakesAndSteersTogether) {
    load_map(room);
    place_player(10, 7);
    frames(10, E);
    ASSERT_EQ(player().xv, 120);
    frame(W); // -2 per tick, and the reversed direction counts as none: friction -3 as well
    EXPECT_EQ(player().xv, 90);
}

TEST_F(Player, SlipperyFloorHasNoFriction) {
    load_map(room_with_floor('~'));
    place_player(10, 7);
    frames(10, E);
    ASSERT_EQ(player().xv, 120);
    frames(5, NONE);
    EXPECT_EQ(player().xv, 120) << "no friction on a slippery floor";
    frames(2, W);
    EXPECT_EQ(player().xv, 96) << "but he can still steer";
}

TEST_F(Player, IcyFloorSlidesInTheFacingDirectionWithoutControl) {
    load_map(room_with_floor('='));
    place_player(6, 7);
    // Walk right onto the ice: from then on he slides at 180 whatever is held.
    for (int f = 0; f < 30 && player().xv != 180; f++)
        frame(E);
    ASSERT_EQ(player().xv, 180);
    const int32_t x0 = player().x;
    frame(W);
    EXPECT_EQ(player().xv, 180) << "pressing left changes nothing";
    EXPECT_EQ(player().sprite, 0);
    EXPECT_GT(player().x, x0);
    frames(60, NONE);
    EXPECT_EQ(player().xv, 0) << "stopped by the wall";
    EXPECT_EQ(player().right, (22 << 12) - 1);
}

TEST_F(Player, WalkingOffALedgeFallsAndLands) {
    std::vector<std::string> m = room;
    m[6] = "||######..............||"; // a ledge on row 6 from column 2 to 7
    load_map(m);
    place_player(6, 4);
    frame(E);
    ASSERT_EQ(player().think, player_ground);
    int f = 0;
    while (player().think == player_ground && f++ < 30)
        frame(E);
    EXPECT_EQ(player().think, player_air);
    EXPECT_EQ(last_sound(), 27) << "falling off a ledge";
    while (player().think == player_air && f++ < 60)
        frame(NONE);
    EXPECT_EQ(player().think, player_ground);
    EXPECT_EQ(last_sound(), 7) << "landing";
    EXPECT_EQ(player().bottom, (9 << 12) - 1);
}

TEST_F(Player, HeadHitsTheCeiling) {
    std::vector<std::string> m = room;
    m[6] = "||....................||";
    m[5] = "||######################";
    load_map(m);
    place_player(10, 7); // head in row 7, ceiling in row 5
    frame(NONE, true);
    bool bumped = false;
    for (int f = 0; f < 20; f++) {
        frame(NONE, true);
        if (last_sound() == 21) bumped = true;
        EXPECT_GE(player().top, 6 << 12) << "never inside the ceiling";
    }
    EXPECT_TRUE(bumped);
}

TEST_F(Player, AirControlSteersAndBrakesGently) {
    load_map(room);
    place_player(10, 7);
    frame(NONE, true);
    while (player().think == player_crouch)
        frame(NONE, true);
    ASSERT_EQ(player().think, player_air);
    frame(E);
    EXPECT_EQ(player().xv, 12);
    frame(E);
    EXPECT_EQ(player().xv, 24);
    frame(NONE);
    EXPECT_EQ(player().xv, 18) << "air friction is 1 per tick";
}

TEST_F(Player, JumpKeepsTheSpeedGatheredWhileCrouching) {
    load_map(room);
    place_player(5, 7);
    frame(E, true);
    while (player().think == player_crouch)
        frame(E, true);
    // The frame in which jump was pressed saves its walking speed (12); each of the six crouch
    // frames adds 2 per tick to it, and the flight starts with the sum.
    EXPECT_EQ(player().think, player_air);
    EXPECT_EQ(player().xv, 12 + 6 * 12);
}

TEST_F(Player, FiringNeedsBothButtonsPressedTogether) {
    load_map(room);
    place_player(6, 7);
    game_state.ammo = 2;
    frame(NONE, true, true);
    EXPECT_EQ(player().think, player_shoot);
    EXPECT_EQ(player().sprite, 20);
    frame(NONE, true, true);
    ASSERT_EQ(actor_tables.actor_count, 2);
    const Actor& shot = actor_tables.actors[1];
    EXPECT_EQ(shot.type, 10);
    EXPECT_EQ(shot.sprite, 108);
    EXPECT_EQ(shot.xv, 400);
    EXPECT_EQ(shot.think, player_shot_flight);
    EXPECT_EQ(game_state.ammo, 1);
    EXPECT_EQ(last_sound(), 12);
    // Still holding the buttons: he keeps the pose.
    frames(10, NONE, true, true);
    EXPECT_EQ(player().think, player_shoot);
    frame();
    EXPECT_EQ(player().think, player_ground);
}

TEST_F(Player, FiringWithoutAmmunitionClicksAndHoldsThePose) {
    load_map(room);
    place_player(6, 7);
    game_state.ammo = 0;
    frame(NONE, true, true);
    frame();
    EXPECT_EQ(last_sound(), 36);
    EXPECT_EQ(actor_tables.actor_count, 1) << "no shot";
    int frames_in_pose = 1;
    while (player().think == player_shoot && frames_in_pose < 20) {
        frame();
        frames_in_pose++;
    }
    // The pose lasts until more than 30 ticks have passed: 6 frames of 6 ticks.
    EXPECT_EQ(frames_in_pose, 6);
}

TEST_F(Player, ShotFliesAndExplodesOnAWall) {
    load_map(room);
    place_player(15, 7);
    game_state.ammo = 1;
    frame(NONE, true, true);
    frame();
    ASSERT_EQ(actor_tables.actor_count, 2);
    int f = 0;
    while (actor_tables.actors[1].think == player_shot_flight && f++ < 20)
        frame();
    EXPECT_EQ(actor_tables.actors[1].think, think_explosion);
    EXPECT_EQ(actor_tables.actors[1].type, 13) << "the explosion type in its first frame";
    EXPECT_TRUE(actor_tables.actors[1].sprite == 110 || actor_tables.actors[1].sprite == 111);
    EXPECT_EQ(last_sound(), 37);
    frame();
    EXPECT_EQ(actor_tables.actors[1].type, 14) << "then the dead type";
    frames(4);
    EXPECT_EQ(actor_tables.actors[1].type, 0) << "removed after more than 20 ticks";
}

TEST_F(Player, ShotFiredIntoAWallExplodesAtOnce) {
    load_map(room);
    place_player(21, 7); // the wall is the next column right
    game_state.ammo = 1;
    frame(NONE, true, true);
    frame();
    ASSERT_EQ(actor_tables.actor_count, 2);
    EXPECT_EQ(actor_tables.actors[1].think, think_explosion);
    EXPECT_EQ(last_sound(), 37);
    // Spawned above the player's slot, it thought in the same frame: already the dead type.
    EXPECT_EQ(actor_tables.actors[1].type, 14);
}

TEST_F(Player, HazardKillsAndTheBodyFliesOffTheScreen) {
    std::vector<std::string> m = room;
    m[8][12] = '^';
    load_map(m);
    place_player(10, 7);
    int f = 0;
    while (player().think != player_dying && f++ < 40)
        frame(E);
    ASSERT_EQ(player().think, player_dying);
    EXPECT_EQ(player().sprite, 22);
    EXPECT_EQ(player().xv, 0);
    EXPECT_EQ(last_sound(), 8);
    EXPECT_EQ(player().contact, contact_nothing);
    // The body lies still for 200 ticks, then flies up through everything.
    const int32_t y_dead = player().y;
    frames(33);
    EXPECT_EQ(player().y, y_dead);
    frame();
    EXPECT_EQ(player().yv, -400);
    frames(3);
    EXPECT_LT(player().y, y_dead - 3 * 2400);
    for (f = 0; f < 40 && player().type != 0; f++)
        frame();
    EXPECT_EQ(player().type, 0) << "removed once above the view";
    EXPECT_LT(player().bottom, playfield.scroll_y);
}

TEST_F(Player, GodModeAndInvincibilityProtectFromKillPlayer) {
    load_map(room);
    for (int which = 0; which < 3; which++) {
        SCOPED_TRACE(which);
        place_player(10, 7);
        player_state.god_mode = which == 1;
        player_state.invincible = which == 2 ? 100 : 0;
        kill_player();
        EXPECT_EQ(player().think == player_dying, which == 0);
    }
}

TEST_F(Player, FallingOutOfTheLevelKillsEvenInGodMode) {
    std::vector<std::string> m = room;
    m[9] = "||######....##########||";
    m[10] = "||||||||....||||||||||||";
    m[11] = "||||||||....||||||||||||";
    load_map(m);
    place_player(8, 7);
    player_state.god_mode = 1;
    int f = 0;
    while (player().think != player_dying && f++ < 60)
        frame(NONE);
    EXPECT_EQ(player().think, player_dying);
    EXPECT_GT(player().y, level_state.level_bottom);
}

TEST_F(Player, KeptInsideTheLevelsSidesAndBelowItsTop) {
    load_map(room);
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t expected_x, expected_y;
        bool stopped_x, stopped_y;
    };
    const Case cases[] = {
        {"at the left limit", level_state.scroll_min_x + 7, 30000, level_state.scroll_min_x + 8, 30000, true,
         false},
        {"just inside it", level_state.scroll_min_x + 8, 30000, level_state.scroll_min_x + 8, 30000, false,
         false},
        {"past the right limit", level_state.player_max_x + 1, 30000, level_state.player_max_x, 30000, true,
         false},
        {"above the top", 40000, level_state.scroll_min_y - 1, 40000, level_state.scroll_min_y, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor_tables.cur_actor = Actor{};
        actor_tables.cur_actor.x = c.x;
        actor_tables.cur_actor.y = c.y;
        actor_tables.cur_actor.xv = actor_tables.cur_actor.yv = 50;
        actor_tables.cur_actor.dx = actor_tables.cur_actor.dy = 300;
        keep_player_in_level();
        EXPECT_EQ(actor_tables.cur_actor.x, c.expected_x);
        EXPECT_EQ(actor_tables.cur_actor.y, c.expected_y);
        EXPECT_EQ(actor_tables.cur_actor.xv == 0 && actor_tables.cur_actor.dx == 0, c.stopped_x);
        EXPECT_EQ(actor_tables.cur_actor.yv == 0 && actor_tables.cur_actor.dy == 0, c.stopped_y);
    }
}

TEST_F(Player, ExitWalksIntoTheDoorAndEndsTheLevel) {
    std::vector<std::string> m = room;
    m[8][12] = 'E';
    load_map(m);
    place_player(9, 7);
    int f = 0;
    while (player().think == player_ground && f++ < 40)
        frame(E);
    ASSERT_EQ(player().think, player_exit);
    EXPECT_EQ(last_sound(), 15);
    EXPECT_EQ(player().timer, 14) << "the door two columns on";
    EXPECT_EQ(player().aux1, 8);
    while (player().type != 0 && f++ < 80) {
        frame(W); // the controls do not matter any more
        EXPECT_EQ(level_loop.level_result, player().type == 0 ? 1 : 0);
    }
    EXPECT_EQ(player().type, 0);
    EXPECT_EQ(level_loop.level_result, 1);
    EXPECT_GE(player().x, 14 << 12);
}

TEST_F(Player, ExitIsTakenOnlyFromTheGround) {
    std::vector<std::string> m = room;
    m[6][12] = 'E';
    load_map(m);
    place_player(12, 7);
    // Jumping up through the exit's cell does not take it.
    frame(NONE, true);
    for (int f = 0; f < 30; f++) {
        frame(NONE, true);
        EXPECT_NE(player().think, player_exit);
    }
}

TEST_F(Player, PogoButtonWithoutTheStickOnlyStops) {
    load_map(room);
    place_player(6, 7);
    frames(5, E);
    ASSERT_GT(player().xv, 0);
    frame(E, false, true);
    EXPECT_EQ(player().xv, 0);
    EXPECT_EQ(player().think, player_ground);
}

// On the pogo: compressed for 24 ticks, then launched at -200 (the launch frame moves without
// gravity: 1200 units), then 11 v + 153 per frame while rising: 12827 units in all, every bounce.
TEST_F(Player, PogoBouncesToTheSameHeightEveryTime) {
    load_map(room);
    place_player(10, 7);
    game_state.has_pogo = 1;
    const int32_t y0 = player().y;
    frame(NONE, false, true);
    ASSERT_EQ(player().think, player_pogo_land);
    std::vector<int32_t> peaks;
    int32_t highest = y0;
    ThinkHandler before = player().think;
    for (int f = 0; f < 120; f++) {
        frame(NONE, false, true); // held, not pressed again
        highest = std::min(highest, player().y);
        if (before == player_pogo && player().think == player_pogo_land) {
            peaks.push_back(y0 - highest);
            highest = y0;
            EXPECT_EQ(player().y, y0) << "landed on the floor";
        }
        before = player().think;
    }
    ASSERT_GE(peaks.size(), 3u);
    for (int32_t p : peaks)
        EXPECT_EQ(p, 12827);
    EXPECT_EQ(player().frame_base, 24);
}

TEST_F(Player, PogoCompressedSpritesAndTiming) {
    load_map(room);
    place_player(10, 7);
    game_state.has_pogo = 1;
    frame(NONE, true);
    while (player().think == player_crouch)
        frame(NONE, true);
    frame(NONE, false, true); // in the air: onto the pogo
    ASSERT_EQ(player().think, player_pogo);
    frame();
    EXPECT_EQ(player().sprite, 24);
    int f = 0;
    while (player().think == player_pogo && f++ < 40)
        frame();
    ASSERT_EQ(player().think, player_pogo_land);
    std::vector<int> compressed;
    while (player().think == player_pogo_land && f++ < 80) {
        frame();
        compressed.push_back(player().sprite);
    }
    // 6, 12, 18 ticks compressed; at 24 (more than 22) the bounce.
    EXPECT_EQ(compressed, (std::vector<int>{25, 25, 25, 25}));
    EXPECT_EQ(player().think, player_pogo);
    EXPECT_EQ(last_sound(), 6);
}

TEST_F(Player, SecondPogoPressTakesThePlayerOffThePogo) {
    load_map(room);
    place_player(10, 7);
    game_state.has_pogo = 1;
    frame(NONE, false, true);
    ASSERT_EQ(player().think, player_pogo_land);
    frame(); // released while compressed
    frame(NONE, false, true);
    EXPECT_EQ(player().think, player_ground) << "pressed again while compressed";

    // In the air on the pogo, a new press drops the pogo and he falls.
    frame();
    frame(NONE, false, true);
    ASSERT_EQ(player().think, player_pogo_land);
    int f = 0;
    while (player().think != player_pogo && f++ < 10)
        frame(NONE, false, true);
    frames(2, NONE, false, true);
    frame();
    frame(NONE, false, true);
    EXPECT_EQ(player().think, player_air);
}

TEST_F(Player, PogoSteersGentlyAndHoldingJumpRisesLonger) {
    load_map(room);
    place_player(10, 7);
    game_state.has_pogo = 1;
    auto first_bounce = [&](bool hold_jump) {
        place_player(10, 7);
        const int32_t y0 = player().y;
        frame(NONE, false, true);
        int32_t highest = y0;
        for (int f = 0; f < 20; f++) {
            frame(NONE, hold_jump); // jump with the pogo button held would fire
            highest = std::min(highest, player().y);
        }
        return y0 - highest;
    };
    const int32_t plain = first_bounce(false), long_rise = first_bounce(true);
    EXPECT_EQ(plain, 12827);
    EXPECT_GT(long_rise, plain + 4000) << "a weaker gravity while rising";
    place_player(10, 7);
    frame(NONE, false, true);
    frames(4, E, false, true);
    EXPECT_EQ(player().think, player_pogo);
    frame(E, false, true);
    EXPECT_EQ(player().xv, 6) << "1 per tick on the pogo";
    EXPECT_EQ(player().sprite, 24);
}

TEST_F(Player, GodModeOnThePogoFliesUpwards) {
    std::vector<std::string> m = room;
    load_map(m);
    place_player(10, 7);
    game_state.has_pogo = 1;
    player_state.god_mode = 1;
    frame(NONE, false, true);
    frames(4, NONE, true);
    ASSERT_EQ(player().think, player_pogo);
    frame(NONE, true);
    // Each frame: the longer rise's five ticks at the last frame's speed (-183 to -187), then
    // -200 whatever gravity did before: 11 × -200 + 153. The same every frame.
    for (int f = 0; f < 3; f++) {
        const int32_t y1 = player().y;
        frame(NONE, true);
        EXPECT_EQ(y1 - player().y, 925 + 2047);
    }
}

// Episode 1: what a touching creature does to the player, by its type.
TEST_F(Player, EpisodeOneContacts) {
    load_map(room);
    struct Case {
        const char* what;
        uint16_t type;
        int16_t other_xv, player_yv;
        int32_t other_dy; // creature's y relative to the player
        ThinkHandler think;
        int16_t xv;
        int sound;
    };
    const Case cases[] = {
        {"the runner kills", EP1_RUNNER, 0, 0, 0, player_dying, 0, 8},
        {"the big alien kills", EP1_BIG_ALIEN, 0, 0, 0, player_dying, 0, 8},
        {"an enemy shot kills", EP1_ENEMY_SHOT, 0, 0, 0, player_dying, 0, 8},
        {"the walker pushes", EP1_WALKER, 50, 0, 0, player_ground, 240, 29},
        {"the gunner pushes left", EP1_GUNNER, -50, 0, 0, player_ground, -240, 29},
        {"the hopper from the side pushes", EP1_HOPPER, -10, 0, 0, player_ground, -240, 29},
        {"the hopper from above is stomped", EP1_HOPPER, -10, 50, 4096, player_ground, 0, 31},
        {"an ice block freezes", EP1_ICE_BLOCK, 200, -200, 0, player_frozen, 200, 40},
        {"type 9 does nothing", 9, 0, 0, 0, player_ground, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_player(10, 7);
        speaker.current_sound = -1;
        Actor o{};
        o.type = c.type;
        o.xv = c.other_xv;
        o.yv = -200;
        o.y = player().y + c.other_dy;
        player().yv = c.player_yv;
        player_contact_1(&player(), &o);
        EXPECT_EQ(player().think, c.think);
        EXPECT_EQ(player().xv, c.xv);
        EXPECT_EQ(last_sound(), c.sound);
        if (c.type == EP1_ICE_BLOCK) {
            EXPECT_EQ(player().timer, 800);
        }
    }
}

TEST_F(Player, EpisodeOneStompStunsTheCreature) {
    load_map(room);
    place_player(10, 7);
    player_state.stomp_stunned_think = [] {}; // stands for the creature's stunned think
    Actor o{};
    o.type = EP1_HOPPER;
    o.y = player().y + 4096;
    o.timer = 77;
    player().yv = 40;
    player_contact_1(&player(), &o);
    EXPECT_EQ(o.think, player_state.stomp_stunned_think);
    EXPECT_EQ(o.timer, 0);
    EXPECT_EQ(player().yv, 0);
    // A stunned creature does nothing to the player.
    player().yv = 0;
    player().xv = 5;
    player_contact_1(&player(), &o);
    EXPECT_EQ(player().xv, 5);
    player_state.stomp_stunned_think = nullptr;
}

TEST_F(Player, FrozenPlayerIsThawedSoonerByAnEnemyShot) {
    load_map(room);
    place_player(10, 7);
    Actor block{};
    block.type = EP1_ICE_BLOCK;
    player_contact_1(&player(), &block);
    ASSERT_EQ(player().think, player_frozen);
    frame();
    EXPECT_EQ(player().timer, 794);
    EXPECT_TRUE(player().sprite == 28 || player().sprite == 29);
    Actor shot{};
    shot.type = EP1_ENEMY_SHOT;
    player_contact_1(&player(), &shot);
    EXPECT_EQ(player().think, player_frozen) << "not killed";
    EXPECT_EQ(player().timer, 0);
    frame();
    EXPECT_EQ(player().sprite, 31);
    frames(7);
    EXPECT_EQ(player().think, player_frozen) << "-48 is not below -50 yet";
    frame();
    EXPECT_EQ(player().think, player_ground);
}

TEST_F(Player, StunnedByAnEpisodeTwoCreatureAndBack) {
    startup.episode = EPISODE_2;
    load_map(room);
    place_player(10, 7);
    Actor o{};
    o.type = EP2_HOPPER;
    o.xv = 100;
    player_contact_2(&player(), &o);
    ASSERT_EQ(player().think, player_stunned);
    EXPECT_EQ(player().timer, 400);
    player().timer = 5;
    frame();
    EXPECT_EQ(player().sprite, 31) << "episode 2 shows 31 once the time is up";
    EXPECT_EQ(player().xv, 82) << "friction 3 per tick";
    player_contact_2(&player(), &o);
    EXPECT_EQ(player().timer, -1) << "not stunned again while stunned";
    frames(7);
    EXPECT_EQ(player().think, player_ground);
}

TEST_F(Player, EpisodeThreeStunRespectsProtection) {
    startup.episode = EPISODE_3;
    load_map(room);
    place_player(10, 7);
    Actor o{};
    o.type = EP3_HOPPER;
    player_state.invincible = 10;
    player_contact_3(&player(), &o);
    EXPECT_EQ(player().think, player_ground);
    player_state.invincible = 0;
    player_contact_3(&player(), &o);
    EXPECT_EQ(player().think, player_stunned);
    player().timer = 0;
    frame();
    EXPECT_EQ(player().sprite, 30) << "episode 3 shows 30";
}

TEST_F(Player, ScoreGivesAnExtraLifeEvery20000Points) {
    game_state.lives = 3;
    add_score(19999);
    EXPECT_EQ(game_state.lives, 3);
    add_score(1);
    EXPECT_EQ(game_state.lives, 4);
    EXPECT_EQ(game_state.life_base, 20000);
    EXPECT_EQ(last_sound(), 28);
    add_score(45000); // 65000: one more life, counted from 60000
    EXPECT_EQ(game_state.lives, 5);
    EXPECT_EQ(game_state.life_base, 60000);
    add_score(14999);
    EXPECT_EQ(game_state.lives, 5);
}

TEST(GameState, NewGameResetPerEpisode) {
    struct Case {
        int episode;
        uint16_t ammo;
        int16_t pogo;
    };
    const Case cases[] = {{EPISODE_1, 0, 0}, {EPISODE_2, 3, 1}, {EPISODE_3, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episode);
        startup.episode = c.episode;
        game_state.lives = 1;
        game_state.ammo = 77;
        game_state.has_pogo = 7;
        game_state.keys[2] = game_state.ship_parts[3] = game_state.targets_hit[7] =
            game_state.levels_done[15] = 1;
        game_state.game_restored = 1;
        game_state.score = 1234;
        reset_game_state();
        EXPECT_EQ(game_state.lives, 4);
        EXPECT_EQ(game_state.ammo, c.ammo);
        EXPECT_EQ(game_state.has_pogo, c.pogo);
        EXPECT_EQ(game_state.keys[2] + game_state.ship_parts[3] + game_state.targets_hit[7] +
                      game_state.levels_done[15],
                  0);
        EXPECT_EQ(game_state.game_restored, 0);
        EXPECT_EQ(game_state.score, 1234) << "the world map sets the score when the game starts";
    }
    startup.episode = EPISODE_1;
}
