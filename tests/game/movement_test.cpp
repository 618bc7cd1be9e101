// Movement of cur_actor: the per-tick integration over frames of 6 to 15 ticks, the tile clip
// at floors, ceilings, walls, corners and one-way tiles on small hand-made maps, and the two
// pushes a solid creature gives the player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/movement.h"
#include "game/player.h"
#include "sample_episode/levels.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

constexpr int tile_total = 8;
// Tile numbers for the hand-made maps, used as indexes into the four edge tables, so each must
// stay below tile_total.
enum : uint16_t {
    SKY = 0,
    SOLID = 1,
    ONE_WAY = 2,
    CEILING_ONLY = 3,
    WALL_LEFT_FACE = 4,
    WALL_RIGHT_FACE = 5
};

// One entry per tile for each of its edges; nonzero means that the edge stops an actor. They live
// outside the fixture because episode_binding refers to them instead of holding copies.
uint16_t top_table[tile_total], right_table[tile_total], bottom_table[tile_total], left_table[tile_total];

// Replaces the episode's tile data with six simple tiles, so a test can draw a map as text, place
// cur_actor with box() and predict the clip to the unit.
class Movement : public ::testing::Test {
protected:
    void SetUp() override {
        startup.episode = EPISODE_1;
        episode_binding.episode_tile_count = tile_total;
        // The tables outlive a single test, so they are cleared before the edges are set again.
        std::memset(top_table, 0, sizeof top_table);
        std::memset(right_table, 0, sizeof right_table);
        std::memset(bottom_table, 0, sizeof bottom_table);
        std::memset(left_table, 0, sizeof left_table);
        top_table[SOLID] = right_table[SOLID] = bottom_table[SOLID] = left_table[SOLID] = 1;
        top_table[ONE_WAY] = 1;         // a ledge: stands on it, passes through it otherwise
        bottom_table[CEILING_ONLY] = 1; // stops only upward motion
        // The edge that matters is the one facing the mover: going right meets a tile's left edge,
        // going left its right edge, falling its top and rising its bottom.
        left_table[WALL_LEFT_FACE] = 1; // stops only motion to the right
        right_table[WALL_RIGHT_FACE] = 1;
        episode_binding.tile_top = top_table;
        episode_binding.tile_right = right_table;
        episode_binding.tile_bottom = bottom_table;
        episode_binding.tile_left = left_table;
        gfx.sprite_table.clear();
        // The shortest frame of the usual range; tests that depend on the frame length set their
        // own.
        playfield.frame_ticks = 6;
        actor_tables_reset();
        // Open sky unless a test loads a map of its own (an earlier test's level is not ours).
        load_map({"........", "........", "........", "........"});
    }
    void TearDown() override {
        episode_binding_reset();
        gfx.sprite_table.clear();
    }

    // A map from text rows: '#' solid, '-' one-way ledge, 'c' ceiling only, '>' stops moving
    // right, '<' stops moving left, anything else sky.
    static void load_map(const std::vector<std::string>& rows) {
        SampleLevel level;
        // The width comes from the first row, so there must be at least one row and all must be
        // equally long, or the cells after a shorter or longer row would shift sideways.
        level.width = int(rows[0].size());
        level.height = int(rows.size());
        for (const std::string& row : rows)
            for (char ch : row) {
                level.tiles.push_back(ch == '#'   ? SOLID
                                      : ch == '-' ? ONE_WAY
                                      : ch == 'c' ? CEILING_ONLY
                                      : ch == '>' ? WALL_LEFT_FACE
                                      : ch == '<' ? WALL_RIGHT_FACE
                                                  : SKY);
                // The info plane needs as many cells as the tile plane, even though these tests
                // put nothing in it.
                level.info.push_back(0);
            }
        // Goes through the same encoder and loader as a real level, so the map size and limits are
        // set along with the tiles.
        const std::vector<uint8_t> file = encode_level_file(level);
        ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test map"));
    }

    // cur_actor with the given box (absolute position units) and move.
    static void box(int32_t left, int32_t top, int32_t right, int32_t bottom, int16_t dx, int16_t dy) {
        actor_tables.cur_actor.left = left;
        actor_tables.cur_actor.top = top;
        actor_tables.cur_actor.right = right;
        actor_tables.cur_actor.bottom = bottom;
        actor_tables.cur_actor.dx = dx;
        actor_tables.cur_actor.dy = dy;
        // Marker speeds: after a clip, 77 or 88 means that the speed was left alone and 0 means
        // that the clip stopped it.
        actor_tables.cur_actor.xv = 77;
        actor_tables.cur_actor.yv = 88;
    }
};

// Over a frame of n ticks the move is the sum of the velocities after ticks 1 to n - 1 plus n
// times the velocity after the last tick.
TEST_F(Movement, GravityOverEveryFrameLengthFollowsTheSumRule) {
    for (int n = 6; n <= 15; ++n) {
        SCOPED_TRACE(n);
        playfield.frame_ticks = uint16_t(n);
        actor_tables.cur_actor.yv = 0;
        actor_tables.cur_actor.dy = 0;
        apply_gravity();
        // apply_gravity adds the speed to dy after every tick but the last, and move_actor then
        // adds the final speed once per tick. For 15 ticks that is 315 from the loop plus 15 × 45
        // = 675, together 990, still below the 3840 at which a move is cut.
        const int from_loop = 3 * (n - 1) * n / 2; // 3 + 6 + ... + 3(n-1)
        EXPECT_EQ(actor_tables.cur_actor.yv, 3 * n);
        EXPECT_EQ(actor_tables.cur_actor.dy, from_loop);
        const int flags = move_actor();
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(actor_tables.cur_actor.dy, from_loop + n * 3 * n);
    }
    playfield.frame_ticks = 6;
    actor_tables.cur_actor.yv = 0;
    actor_tables.cur_actor.dy = 0;
    apply_gravity();
    move_actor();
    EXPECT_EQ(actor_tables.cur_actor.dy, 153) << "3 + 6 + 9 + 12 + 15, then 6 x 18";
}

TEST_F(Movement, IntegrationTables) {
    struct Case {
        const char* what;
        int ticks;
        int op; // 0 gravity, 1 accel_x (a), 2 accel_y (limit, a)
        int16_t limit, a;
        int16_t v0;
        int16_t v_end, sum;
    };
    // The limit is applied after each tick's step: 195 + 3 = 198, then 201 is held at 200, and
    // -410 + 3 = -407 is raised to -400. A sum has one term fewer than the frame has ticks,
    // because the last tick changes only the speed; six ticks from 195 give 198 + 4 × 200 = 998.
    const Case cases[] = {
        {"gravity reaches the fall limit", 6, 0, 0, 0, 195, 200, 198 + 200 * 4},
        {"gravity held at the upward limit first", 7, 0, 0, 0, -410, -382,
         -400 - 397 - 394 - 391 - 388 - 385},
        {"gravity at the limit for a whole long frame", 15, 0, 0, 0, 200, 200, 200 * 14},
        {"walking speed from rest", 6, 1, 0, 2, 0, 12, 2 + 4 + 6 + 8 + 10},
        {"walking speed stops at 120", 10, 1, 0, 2, 110, 120, 112 + 114 + 116 + 118 + 120 * 5},
        {"braking to the left limit", 8, 1, 0, -3, -110, -120, -113 - 116 - 119 - 120 * 4},
        {"a longer rise: accel_y towards -200", 9, 2, 200, -1, -195, -200, -196 - 197 - 198 - 199 - 200 * 4},
        {"accel_y caps downward speed at +limit", 6, 2, 50, 10, 30, 50, 40 + 50 * 4},
        {"a single tick adds only to the velocity", 1, 1, 0, 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playfield.frame_ticks = uint16_t(c.ticks);
        // Cleared so that the sum checked below comes from this one call.
        actor_tables.cur_actor.dx = actor_tables.cur_actor.dy = 0;
        if (c.op == 1) {
            // accel_x takes no limit, as its speed is held within 120 either way; the limit column
            // is 0 in those rows.
            actor_tables.cur_actor.xv = c.v0;
            accel_x(c.a);
            EXPECT_EQ(actor_tables.cur_actor.xv, c.v_end);
            EXPECT_EQ(actor_tables.cur_actor.dx, c.sum);
            EXPECT_EQ(actor_tables.cur_actor.dy, 0);
        } else {
            actor_tables.cur_actor.yv = c.v0;
            if (c.op == 0)
                apply_gravity();
            else
                accel_y(c.limit, c.a);
            EXPECT_EQ(actor_tables.cur_actor.yv, c.v_end);
            EXPECT_EQ(actor_tables.cur_actor.dy, c.sum);
            EXPECT_EQ(actor_tables.cur_actor.dx, 0);
        }
    }
    playfield.frame_ticks = 0;
    actor_tables.cur_actor.yv = 10;
    actor_tables.cur_actor.dy = 0;
    apply_gravity();
    EXPECT_EQ(actor_tables.cur_actor.yv, 10) << "a frame of no ticks changes nothing";
}

TEST_F(Movement, ClipAgainstFloorsCeilingsWallsAndCorners) {
    // The row numbers are tile rows: row 6, the floor, covers 0x6000 to 0x6FFF, and the wall in
    // column 7 begins at 0x7000.
    load_map({
        "..........", // 0
        "..........", // 1
        "....#.....", // 2
        "..........", // 3
        "..#....#..", // 4
        ".......#..", // 5
        "##########", // 6
    });
    struct Case {
        const char* what;
        int32_t l, t, r, b;
        int16_t dx, dy;
        int flags;
        int16_t dx_after, dy_after;
        bool xv_zeroed, yv_zeroed;
    };
    // Worked from the tile edges. Floor: the bottom may go to 0x5FFF, so from 0x5F00 only 0xFF of
    // the 0x200 is left. Ceiling: the tile in row 2 ends at 0x2FFF, so a top at 0x3100 may rise
    // 0x100. Corner: the fall brings the box into row 5, where the wall still stands, and the
    // sideways move is tested there as well. Last case: 0x6100 and 0x6300 lie in the same row, and
    // only a newly entered row can block.
    const Case cases[] = {
        {"falls onto the floor: bottom on the last unit above it", 0x5000, 0x5000, 0x5F00, 0x5F00, 0, 0x200,
         BLOCK_DOWN, 0, 0xFF, false, true},
        {"falls freely inside its row", 0x5000, 0x4000, 0x5F00, 0x4E00, 0, 0x100, 0, 0, 0x100, false, false},
        {"head into the tile above: top on the first unit below it", 0x4000, 0x3100, 0x4F00, 0x3F00, 0,
         -0x200, BLOCK_UP, 0, -0x100, false, true},
        {"walks right into a wall", 0x5000, 0x4000, 0x6F00, 0x4F00, 0x300, 0, BLOCK_RIGHT, 0x0FF, 0, true,
         false},
        {"walks left into a wall", 0x3100, 0x4000, 0x3F00, 0x4F00, -0x200, 0, BLOCK_LEFT, -0x100, 0, true,
         false},
        {"a box spanning two columns lands on a tile under its right column", 0x3800, 0x0800, 0x47FF, 0x17FF,
         0, 0x900, BLOCK_DOWN, 0, 0x800, false, true},
        {"walking along the floor never catches on it", 0x1000, 0x5000, 0x1F00, 0x5FFF, 0x400, 0, 0, 0x400, 0,
         false, false},
        {"diagonal into a corner: the vertical part first, then the wall over the new rows", 0x6100, 0x4100,
         0x6F00, 0x4F00, 0x300, 0x300, BLOCK_RIGHT, 0x0FF, 0x300, true, false},
        {"diagonal down onto the floor next to a wall", 0x6000, 0x5000, 0x6E00, 0x5E00, 0x300, 0x400,
         BLOCK_DOWN | BLOCK_RIGHT, 0x1FF, 0x1FF, true, true},
        {"a move of 5000 is cut to 3840 first", 0x1000, 0x1000, 0x1F00, 0x1F00, 5000, 0, 0, 3840, 0, false,
         false},
        {"an edge already inside a solid row is not pushed out", 0x2000, 0x5000, 0x2F00, 0x6100, 0, 0x200, 0,
         0, 0x200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box(c.l, c.t, c.r, c.b, c.dx, c.dy);
        // Arbitrary values that do not match the box, so any write to the position shows.
        actor_tables.cur_actor.x = 0x12345;
        actor_tables.cur_actor.y = 0x23456;
        const int flags = clip_move();
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(actor_tables.cur_actor.dx, c.dx_after);
        EXPECT_EQ(actor_tables.cur_actor.dy, c.dy_after);
        // The four edges shift by the shortened move, so the box keeps its size.
        EXPECT_EQ(actor_tables.cur_actor.left, c.l + c.dx_after);
        EXPECT_EQ(actor_tables.cur_actor.right, c.r + c.dx_after);
        EXPECT_EQ(actor_tables.cur_actor.top, c.t + c.dy_after);
        EXPECT_EQ(actor_tables.cur_actor.bottom, c.b + c.dy_after);
        // A block clears the speed on its own axis only; the other keeps its marker.
        EXPECT_EQ(actor_tables.cur_actor.xv, c.xv_zeroed ? 0 : 77);
        EXPECT_EQ(actor_tables.cur_actor.yv, c.yv_zeroed ? 0 : 88);
        EXPECT_EQ(actor_tables.cur_actor.x, 0x12345) << "the clip leaves the position to the level loop";
        EXPECT_EQ(actor_tables.cur_actor.y, 0x23456);
    }
}

TEST_F(Movement, TheSpecificEdgesOfATileBlockOnlyTheirSide) {
    load_map({
        "........", // 0
        "...-....", // 1: a one-way ledge
        "........", // 2
        "...c....", // 3: a ceiling only
        "........", // 4
        "..>..<..", // 5: stops rightward motion (col 2), leftward motion (col 5)
        "........", // 6
    });
    struct Case {
        const char* what;
        int32_t l, t, r, b;
        int16_t dx, dy;
        int flags;
    };
    // Each move crosses into the special tile, so the flag depends on that tile's one solid edge.
    // Jumping through the ledge takes the top from 0x2100 to 0x1E00, into row 1, where the bottom
    // edge is open; the fall onto it ends in the same row but meets the solid top.
    const Case cases[] = {
        {"lands on the ledge from above", 0x3000, 0x0000, 0x3F00, 0x0F00, 0, 0x200, BLOCK_DOWN},
        {"jumps up through the ledge", 0x3000, 0x2100, 0x3F00, 0x2F00, 0, -0x300, 0},
        {"walks through the ledge sideways", 0x2000, 0x1000, 0x2F00, 0x1F00, 0x300, 0, 0},
        {"the ceiling tile stops a head", 0x3000, 0x4100, 0x3F00, 0x4F00, 0, -0x300, BLOCK_UP},
        {"the ceiling tile does not hold a falling actor", 0x3000, 0x2000, 0x3F00, 0x2F00, 0, 0x300, 0},
        {"moving right into the right-stopping tile", 0x1000, 0x5000, 0x1F00, 0x5F00, 0x300, 0, BLOCK_RIGHT},
        {"moving left out of it again is free", 0x3000, 0x5000, 0x3F00, 0x5F00, -0x300, 0, 0},
        {"moving left into the left-stopping tile", 0x6100, 0x5000, 0x6F00, 0x5F00, -0x300, 0, BLOCK_LEFT},
        {"moving right into the left-stopping tile is free", 0x4000, 0x5000, 0x4F00, 0x5F00, 0x300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box(c.l, c.t, c.r, c.b, c.dx, c.dy);
        EXPECT_EQ(clip_move(), c.flags);
    }
}

TEST_F(Movement, BoxesOutsideTheMapReadNothingSolid) {
    // Solid throughout, so a lookup that strayed back into the map would raise a flag.
    load_map({"####", "####", "####"});
    // Tile 40000 in both directions, word 200000 of a map 4 wide and far beyond the level buffer,
    // yet still within 32 bits as a position.
    const int32_t far = 40000 << 12;
    box(far, far, far + 0xF00, far + 0xF00, 0x300, 0x300);
    EXPECT_EQ(clip_move(), 0);
    box(-0x3000, -0x3000, -0x2100, -0x2100, -0x300, -0x300);
    EXPECT_EQ(clip_move(), 0);
}

TEST_F(Movement, MoveActorAddsTheVelocityOverTheFrameInSixteenBits) {
    load_map({"........", "........"});
    playfield.frame_ticks = 15;
    box(0x1000, 0x1000, 0x1F00, 0x1F00, 100, 0);
    actor_tables.cur_actor.xv = 3000; // 100 + 15 x 3000 = 45100 wraps to -20436, then the cut to -3840
    actor_tables.cur_actor.yv = 0;
    move_actor();
    // The sign shows the order: the sum wraps first and is cut afterwards. Cutting first, or
    // adding in 32 bits, would give +3840.
    EXPECT_EQ(actor_tables.cur_actor.dx, -3840);
}

// Two actors in an empty sky: slot 0 is the player, and each test brings its own creature. Nothing
// in the map can stop a push, so the resulting positions come from the two boxes alone.
class Push : public Movement {
protected:
    void SetUp() override {
        Movement::SetUp();
        load_map(std::vector<std::string>(20, std::string(30, '.')));
        std::memset(actor_tables.actors, 0, sizeof actor_tables.actors);
        playfield.scroll_x = playfield.scroll_y = 0x2000;
        // Sprite 0: a box of one tile by one and a half, from the sprite's corner.
        gfx.sprite_table.assign(4, SpriteEntry{});
        // The same box for all four entries, 0x1000 by 0x1800 counting the last unit, equal to the
        // player boxes the tests set. Whichever sprite is looked up, a box rebuilt from it keeps
        // its size.
        for (SpriteEntry& e : gfx.sprite_table) {
            e.box_right = 0xFFF;
            e.box_bottom = 0x17FF;
        }
        actor_tables.actors[0].type = 1;
        actor_tables.actors[0].active = 1;
    }
    static void set_box(Actor& a, int32_t x, int32_t y, int32_t w, int32_t h) {
        a.x = x;
        a.y = y;
        a.left = x;
        a.top = y;
        // The last unit inside the box, hence the - 1: x 0x8000 with width 0x1000 ends at 0x8FFF.
        a.right = x + w - 1;
        a.bottom = y + h - 1;
    }
};

TEST_F(Push, StandingOnACreatureCarriesThePlayerAndLandsHim) {
    Actor& p = actor_tables.actors[0];
    Actor q{};
    set_box(p, 0x8000, 0x6000, 0x1000, 0x1800);
    set_box(q, 0x8400, 0x7700, 0x2000, 0x1000); // the creature's top 0x100 into the player's feet
    p.dy = 0x200;                               // falling onto it
    q.dx = 0x180;
    q.dy = 0;
    q.yv = -30;
    p.xv = 40;
    p.think = player_air;
    push_on_platform(&p, &q);
    // The overlap in units: the feet at 0x77FF against a top at 0x7700 give 0x100 = 256. The
    // player is lifted by that and 128 more, so dy is -384, replacing the fall of 0x200, and the
    // feet end 129 units above the creature's top.
    const int16_t l = int16_t(0x6000 + 0x1800 - 1 + 1 - 0x7700);
    EXPECT_EQ(p.dx, 0x180) << "carried with the creature's move";
    EXPECT_EQ(p.dy, -128 - l);
    EXPECT_EQ(p.bottom, q.top - 129);
    EXPECT_EQ(p.y, 0x6000 - 128 - l);
    EXPECT_EQ(p.x, 0x8000 + 0x180);
    EXPECT_EQ(p.think, player_ground);
    EXPECT_EQ(p.aux3, 1);
    EXPECT_EQ(p.yv, -15) << "an upward speed is halved";

    // On a pogo the landing compresses it.
    set_box(p, 0x8000, 0x6000, 0x1000, 0x1800);
    p.dy = 0x200;
    p.xv = 50;
    p.think = player_pogo;
    p.timer = 99;
    // A downward speed this time, which the player takes over in full, unlike the halved upward
    // one above.
    q.yv = 20;
    push_on_platform(&p, &q);
    EXPECT_EQ(p.think, player_pogo_land);
    EXPECT_EQ(p.timer, 0);
    // The walking speed is kept in aux1 while xv is stopped for the landing.
    EXPECT_EQ(p.aux1, 50);
    EXPECT_EQ(p.xv, 0);
    EXPECT_EQ(p.yv, 20);
}

TEST_F(Push, SidewaysAndFromAbove) {
    Actor& p = actor_tables.actors[0];
    Actor q{};
    // Side by side at the same height, overlapping by 0x200 units: pushed out to the left.
    set_box(p, 0x8000, 0x6000, 0x1000, 0x1800);
    set_box(q, 0x8E00, 0x6000, 0x1000, 0x1800);
    p.dy = q.dy = 0;
    p.xv = 30;
    q.xv = -50;
    push_on_platform(&p, &q);
    // The overlap is 0x8FFF + 1 - 0x8E00 = 0x200, so the right edge moves back to 0x8DFF, directly
    // beside the creature.
    EXPECT_EQ(p.dx, -(0x8000 + 0x1000 - 1 + 1 - 0x8E00));
    EXPECT_EQ(p.right, q.left - 1);
    EXPECT_EQ(p.xv, -50) << "the lower of the two speeds, pushing left";

    // The creature comes down on the player: pushed down out of it.
    set_box(p, 0x8000, 0x6000, 0x1000, 0x1800);
    // Ends at 0x60FF, 0x100 into the player, whose top therefore has to move from 0x6000 to
    // 0x6100.
    set_box(q, 0x8000, 0x5000, 0x1000, 0x1100);
    p.dy = 0;
    q.dy = 0x100;
    p.yv = 0;
    q.yv = 60;
    push_on_platform(&p, &q);
    EXPECT_EQ(p.top, q.bottom + 1);
    EXPECT_EQ(p.yv, 60);
}

TEST_F(Push, PushAsideShovesThePlayerClearOfTheCreature) {
    Actor& p = actor_tables.actors[0];
    Actor q{};
    struct Case {
        const char* what;
        int32_t px, qx;
        bool ends_left;
    };
    // The side is chosen by the middles of the boxes, and the shove is as long as the overlap. In
    // the first case the right edge goes from 0x8FFF back to 0x87FF, 0x800 to the left; in the
    // second the left edge goes from 0x8900 to 0x9000, 0x700 to the right.
    const Case cases[] = {
        {"player left of the creature's middle", 0x8000, 0x8800, true},
        {"player right of it", 0x8900, 0x8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_box(p, c.px, 0x6000, 0x1000, 0x1800);
        set_box(q, c.qx, 0x6000, 0x1000, 0x1800);
        p.dy = 0x300; // the move of this frame, already applied by the level loop
        push_aside(&p, &q);
        if (c.ends_left)
            EXPECT_EQ(p.right, q.left - 1);
        else
            EXPECT_EQ(p.left, q.right + 1);
        EXPECT_EQ(p.y, 0x6000) << "sideways only";
        // The vertical move is cleared but not undone: y keeps the place the level loop had
        // already given it.
        EXPECT_EQ(p.dy, 0);
    }
}

} // namespace
