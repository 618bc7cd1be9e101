// The actor and effect tables: slot choice, boxes, the think pass's activation and range rules,
// the contact, draw and effect passes with creatures of the tests' own, the common dying and
// falling handlers, and the fatal end of a handler left unset.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/level.h"
#include "pc/console.h"
#include "sample_episode/levels.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/fatal_screen.h"

namespace {

// Both tile tables below have this many entries, and the binding gets the same number as the
// episode's tile count, so a tile number placed in the test map has to stay below 4.
constexpr int tile_total = 4;
constexpr uint16_t FLOOR = 1;
// Indexed by tile number: entry 1, the floor tile, is solid and the other three are not.
uint16_t solid_table[tile_total] = {0, 1, 0, 0};
uint16_t no_behavior[tile_total] = {0, 0, 0, 0};

// What the test handlers saw, in order.
std::vector<std::string> calls;
// Pairs of (own slot, other slot) in the order the contact handlers ran.
std::vector<std::pair<int, int>> contacts;

// Gives a slot number by pointer subtraction, so the pointer must point into actor_tables.actors;
// a pointer to cur_actor or to a local copy would give nonsense.
int slot_of(const Actor* a) { return int(a - actor_tables.actors); }

// Think handlers work on cur_actor, the pass's working copy, not on a table slot. This one asks
// for a step of 0x100 to the right and 0x80 up, so a position changed by exactly that much shows
// that the actor thought.
void think_log() {
    calls.push_back("think " + std::to_string(actor_tables.cur_actor.type));
    actor_tables.cur_actor.dx = 0x100;
    actor_tables.cur_actor.dy = -0x80;
}
void contact_log(Actor* self, Actor* other) { contacts.emplace_back(slot_of(self), slot_of(other)); }
// Setting the type to 0 is what frees a slot, so this handler removes its partner in the middle of
// the contact pass.
void contact_remove_other(Actor* self, Actor* other) {
    contacts.emplace_back(slot_of(self), slot_of(other));
    other->type = 0;
}
void wake_log() { calls.push_back("wake " + std::to_string(actor_tables.cur_actor.type)); }

// Spawns two actors: one into the lowest free slot, one above the table's end.
void think_spawn_two() {
    calls.push_back("spawner");
    for (int k = 0; k < 2; ++k) {
        // A fresh entry has type 0, which still counts as free. The type must therefore be set
        // before the next spawn, or both rounds of the loop would be given the same slot.
        const int16_t s = spawn_actor();
        // The type carries the slot number into the log: slot 1 logs as "think 31" and slot 3 as
        // "think 33".
        actor_tables.actors[s].type = uint16_t(30 + s);
        // Positions have 12 fractional bits, so one tile is 0x1000 units. Tile (40, 12) lies
        // inside the fixture's view at (30, 10), which keeps the newcomer in range.
        actor_tables.actors[s].x = 40 << 12;
        actor_tables.actors[s].y = 12 << 12;
        actor_tables.actors[s].think = think_log;
        actor_tables.actors[s].contact = contact_log;
    }
}

void effect_log(Effect* e) { calls.push_back("effect " + std::to_string(e->kind)); }
// Logs itself before spawning. The newcomer gets kind 9, which no other test effect uses, so its
// own runs stand out in the log.
void effect_spawn(Effect* e) {
    calls.push_back("effect " + std::to_string(e->kind));
    const int16_t s = spawn_effect();
    actor_tables.effects[s].kind = 9;
    actor_tables.effects[s].think = effect_log;
}

// Builds a small world in the global tables: a map, sprites, empty actor and effect tables and a
// view. Some tests call SetUp again for each of their cases with no TearDown between, so SetUp has
// to overwrite whatever an earlier case may have changed.
class ActorWorld : public ::testing::Test {
protected:
    void SetUp() override {
        startup.episode = EPISODE_1;
        episode_binding.episode_tile_count = tile_total;
        // One table serves all four sides, so the floor tile blocks from any direction.
        episode_binding.tile_top = episode_binding.tile_right = episode_binding.tile_bottom =
            episode_binding.tile_left = solid_table;
        episode_binding.tile_behavior = no_behavior;
        // An 80 by 30 map with a floor on row 20.
        SampleLevel level;
        level.width = 80;
        level.height = 30;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 80; ++c) {
                // The top of row 20 is at 20 << 12 = 81920, so an actor standing on the floor has
                // its bottom at 81919.
                level.tiles.push_back(r == 20 ? FLOOR : 0);
                level.info.push_back(0);
            }
        const std::vector<uint8_t> file = encode_level_file(level);
        ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test map"));
        // Sprites 0 to 9: 16 by 16 pictures with a full box; sprite 1's shifted copies differ.
        gfx.sprite_table.assign(40, SpriteEntry{});
        // Four entries per sprite, one for each shifted copy, make 40 entries for ten sprites. The
        // box runs from 0 to 0xFFF inclusive, which is exactly one tile.
        for (size_t i = 0; i < gfx.sprite_table.size(); ++i) {
            SpriteEntry& e = gfx.sprite_table[i];
            e.width = 3;
            e.height = 16;
            e.box_right = 0xFFF;
            e.box_bottom = 0xFFF;
        }
        // Entries 4 to 7 are the copies of sprite 1. Each gets different numbers so that a test
        // can tell which copy was used: shift 2, for example, has left 0x300, top 0x30, right
        // 0x802 and bottom 0x902.
        for (int shift = 0; shift < 4; ++shift) {
            SpriteEntry& e = gfx.sprite_table[4 + shift];
            e.box_left = uint16_t(0x100 * (shift + 1));
            e.box_top = uint16_t(0x10 * (shift + 1));
            e.box_right = uint16_t(0x800 + shift);
            e.box_bottom = uint16_t(0x900 + shift);
        }
        // The reset comes after the level is loaded, so tests start from empty tables whatever the
        // loading put there.
        actor_tables_reset();
        // The count is a mark one above the highest slot in use. Starting at 1 reserves slot 0 for
        // the player, even while that entry has no type.
        actor_tables.actor_count = 1;
        // The dying timer advances by this number each frame, and the frame-by-frame expectations
        // further down depend on it being 6.
        playfield.frame_ticks = 6;
        view_at(30, 10);
        calls.clear();
        contacts.clear();
        playfield.sprite_count_queued = 0;
        playfield.covered_count = 0;
    }
    // The binding points at this test's own arrays and the tables are global, so they are cleared
    // before another test in the same process can use them.
    void TearDown() override {
        episode_binding_reset();
        gfx.sprite_table.clear();
        actor_tables_reset();
    }
    // The scroll position is stored twice, in fine units and in whole tiles. Both are set together
    // so that they cannot disagree.
    static void view_at(int tx, int ty) {
        playfield.scroll_x = tx << 12;
        playfield.scroll_y = ty << 12;
        playfield.scroll_tile_x = int16_t(tx);
        playfield.scroll_tile_y = int16_t(ty);
    }
    // An awake test creature at tile (tx, ty) in the lowest free slot.
    static int add(uint16_t type, int tx, int ty, bool awake = true) {
        // spawn_actor marks the new entry active, so a dormant creature needs the flag
        // overwritten. The box is computed here with sprite 0, because the contact tests compare
        // boxes without a think pass first. A test that later picks another sprite keeps this box
        // until it is computed again.
        const int s = spawn_actor();
        Actor& a = actor_tables.actors[s];
        a.type = type;
        a.active = awake ? 1 : 0;
        a.x = tx << 12;
        a.y = ty << 12;
        a.think = think_log;
        a.contact = contact_log;
        update_actor_box(a);
        return s;
    }
};

TEST_F(ActorWorld, SpawnTakesSlotOneThenTheFirstFreeSlotThenTheNextAboveTheMark) {
    // Five spawns fill slots 1 to 5, leaving the mark at 6.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(add(2, 40, 12), k);
    EXPECT_EQ(actor_tables.actor_count, 6);
    // A hole below the mark is reused and the mark stays at 6. Once slot 3 has a type again there
    // is no hole left, so the next spawn takes slot 6 and raises the mark to 7.
    actor_tables.actors[3].type = 0;
    EXPECT_EQ(spawn_actor(), 3);
    EXPECT_EQ(actor_tables.actor_count, 6);
    actor_tables.actors[3].type = 2;
    EXPECT_EQ(spawn_actor(), 6);
    EXPECT_EQ(actor_tables.actor_count, 7);

    // A new entry is all zeros but for its flag and the two handlers that catch a missing setup.
    const Actor& a = actor_tables.actors[6];
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.sprite, 0);
    EXPECT_EQ(a.think, bad_think);
    EXPECT_EQ(a.contact, bad_contact);

    // Slot 1 first, even when a lower slot number above it is also free.
    actor_tables.actors[1].type = actor_tables.actors[2].type = 0;
    EXPECT_EQ(spawn_actor(), 1);
    // An entry left over from an earlier level above the mark is taken whatever it holds.
    std::memset(actor_tables.actors, 0, sizeof actor_tables.actors);
    // With the mark at 1, slot 1 lies outside the table in use. It is taken although it holds type
    // 7, and the free slot 2 is not preferred.
    actor_tables.actor_count = 1;
    actor_tables.actors[1].type = 7;
    actor_tables.actors[2].type = 0;
    EXPECT_EQ(spawn_actor(), 1);
    EXPECT_EQ(actor_tables.actor_count, 2);
    // With the mark at 0 (a closing sequence stopped everything) the player's slot stays his.
    actor_tables.actor_count = 0;
    actor_tables.actors[0].type = 1;
    actor_tables.actors[1].type = 5;
    EXPECT_EQ(spawn_actor(), 1);
    EXPECT_EQ(actor_tables.actors[0].type, 1);
    EXPECT_EQ(actor_tables.actor_count, 0) << "the table stays stopped: the player does not think again";
    actor_tables.actors[1].type = 19;
    EXPECT_EQ(spawn_actor(), 1) << "every spawn of a stopped table reuses slot 1";
    EXPECT_EQ(actor_tables.actor_count, 0);
}

TEST_F(ActorWorld, AFullTableDropsTheSpawnIntoTheSpareEntry) {
    actor_tables.actors[0].type = 1;
    // Slot 0 is the player's, so MAX_ACTORS - 1 spawns fill the rest and bring the mark to
    // MAX_ACTORS.
    for (int k = 1; k < MAX_ACTORS; ++k)
        add(2, 40, 12);
    ASSERT_EQ(actor_tables.actor_count, MAX_ACTORS);
    // The copy covers slots 0 to MAX_ACTORS - 1 and leaves out the spare entry behind them, which
    // the dropped spawn may write to.
    Actor before[MAX_ACTORS];
    std::memcpy(before, actor_tables.actors, sizeof before);
    const int16_t s = spawn_actor();
    EXPECT_EQ(s, MAX_ACTORS);
    // The caller fills in the entry as usual without checking for a full table. The spare entry
    // exists to absorb these writes.
    actor_tables.actors[s].type = 3;
    EXPECT_EQ(actor_tables.actor_count, MAX_ACTORS);
    EXPECT_EQ(std::memcmp(before, actor_tables.actors, sizeof before), 0)
        << "no actor of the table is overwritten";
    think_pass();
    for (const std::string& c : calls)
        EXPECT_EQ(c, "think 2") << "the dropped actor never runs";
}

// Effects have no reserved slot, so numbering starts at 0. As with actors, an entry counts as free
// until its kind is set, which is why each spawn here is followed by setting one.
TEST_F(ActorWorld, EffectSlotsStartAtZero) {
    for (int k = 0; k < 4; ++k) {
        const int16_t s = spawn_effect();
        EXPECT_EQ(s, k);
        actor_tables.effects[s].kind = 1;
        EXPECT_EQ(actor_tables.effects[s].think, bad_effect_think);
    }
    EXPECT_EQ(actor_tables.effect_count, 4);
    actor_tables.effects[2].kind = 0;
    EXPECT_EQ(spawn_effect(), 2);
    actor_tables.effects[2].kind = 1;
    EXPECT_EQ(spawn_effect(), 4);
    actor_tables.effects[4].kind = 1;
    EXPECT_EQ(actor_tables.effect_count, 5);
    actor_tables.effects[0].kind = 0;
    EXPECT_EQ(spawn_effect(), 0);
    actor_tables.effects[0].kind = 1;
    // Slots 0 to 4 are in use, so this fills the rest. The spawn after it gets the spare index
    // MAX_EFFECTS and the count stops there.
    for (int k = 5; k < MAX_EFFECTS; ++k)
        actor_tables.effects[spawn_effect()].kind = 1;
    EXPECT_EQ(spawn_effect(), MAX_EFFECTS);
    EXPECT_EQ(actor_tables.effect_count, MAX_EFFECTS);
}

TEST_F(ActorWorld, TheBoxComesFromTheSpritesShiftedCopy) {
    struct Case {
        const char* what;
        uint16_t sprite;
        int32_t x;
        int32_t left, top, right, bottom; // relative to (x, y)
    };
    // The copy is picked by bits 9 and 10 of x. For x = 0x10400, x >> 9 is 0x82 and its low two
    // bits give 2, so sprite 1 uses entry 4 * 1 + 2 = 6, whose left is 0x300. Each shift covers
    // 0x200 units, or two pixels.
    const Case cases[] = {
        {"shift 0", 1, 0x10000, 0x100, 0x10, 0x800, 0x900},
        {"shift 2: x >> 9 & 3", 1, 0x10400, 0x300, 0x30, 0x802, 0x902},
        {"shift 3", 1, 0x10E00, 0x400, 0x40, 0x803, 0x903},
        {"a sprite past the table uses sprite 0's copy", 500, 0x10600, 0, 0, 0xFFF, 0xFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor_tables.cur_actor = Actor{};
        actor_tables.cur_actor.sprite = c.sprite;
        actor_tables.cur_actor.x = c.x;
        actor_tables.cur_actor.y = 0x5000;
        update_box();
        EXPECT_EQ(actor_tables.cur_actor.left, c.x + c.left);
        EXPECT_EQ(actor_tables.cur_actor.top, 0x5000 + c.top);
        EXPECT_EQ(actor_tables.cur_actor.right, c.x + c.right);
        EXPECT_EQ(actor_tables.cur_actor.bottom, 0x5000 + c.bottom);
    }
    // With an empty table not even sprite 0 is there to fall back on, so the offsets must come out
    // as zero.
    gfx.sprite_table.clear();
    update_box();
    EXPECT_EQ(actor_tables.cur_actor.left, actor_tables.cur_actor.x)
        << "no sprites loaded: an empty box at the corner";
    EXPECT_EQ(actor_tables.cur_actor.bottom, actor_tables.cur_actor.y);
}

TEST_F(ActorWorld, BoxesTouchWhenTheyOverlapOrShareAnEdge) {
    auto box = [](int32_t l, int32_t t, int32_t r, int32_t b) {
        Actor a{};
        a.left = l;
        a.top = t;
        a.right = r;
        a.bottom = b;
        return a;
    };
    struct Case {
        const char* what;
        Actor a, b;
        bool touch;
    };
    // Edges are inclusive: a right edge of 200 touches a left edge of 200 but not one of 201. A
    // left of 0 rules out contact even where the numbers overlap, as 0..200 and 100..200 do.
    const Case cases[] = {
        {"overlapping", box(100, 100, 200, 200), box(150, 150, 250, 250), true},
        {"right edge on left edge", box(100, 100, 200, 200), box(200, 100, 300, 200), true},
        {"bottom edge on top edge", box(100, 100, 200, 200), box(100, 200, 200, 300), true},
        {"one unit apart sideways", box(100, 100, 200, 200), box(201, 100, 300, 200), false},
        {"one unit apart vertically", box(100, 100, 200, 200), box(100, 201, 200, 300), false},
        {"one inside the other", box(100, 100, 400, 400), box(200, 200, 210, 210), true},
        {"a box whose left is 0 never touches", box(0, 100, 200, 200), box(100, 100, 200, 200), false},
        {"nor as the other box", box(100, 100, 200, 200), box(0, 100, 200, 200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asked in both orders, since the answer must not depend on which actor comes first.
        EXPECT_EQ(actors_touch(c.a, c.b), c.touch);
        EXPECT_EQ(actors_touch(c.b, c.a), c.touch);
    }
}

TEST_F(ActorWorld, ThinkMovesByTheRequestedStepAndRecomputesTheBox) {
    const int s = add(2, 40, 12);
    actor_tables.actors[s].dx = 0x555; // left over from the last frame: cleared before the think
    // The box from add belongs to sprite 0, whose left offset is 0. After the step x is 0x28100,
    // which selects shift 0, so a left of x + 0x100 shows that the box was computed again from
    // sprite 1 at the new position.
    actor_tables.actors[s].sprite = 1;
    think_pass();
    EXPECT_EQ(calls, std::vector<std::string>{"think 2"});
    EXPECT_EQ(actor_tables.actors[s].x, (40 << 12) + 0x100);
    EXPECT_EQ(actor_tables.actors[s].y, (12 << 12) - 0x80);
    EXPECT_EQ(actor_tables.actors[s].left, actor_tables.actors[s].x + 0x100);
    EXPECT_EQ(actor_tables.actors[s].dx, 0x100) << "the step stays in the entry after the pass";
}

TEST_F(ActorWorld, DormantActorsWakeInsideTheViewPlusOneTile) {
    // The view's tile is (30, 10): the wake window is columns 29..52 and rows 9..21.
    struct Case {
        const char* what;
        int tx, ty;
        bool wakes;
    };
    const Case cases[] = {
        {"one tile left of the view", 29, 12, true},
        {"two tiles left", 28, 12, false},
        {"22 tiles right of the view", 52, 12, true},
        {"23 tiles right", 53, 12, false},
        {"one row above", 40, 9, true},
        {"two rows above", 40, 8, false},
        {"11 rows below the view's top", 40, 21, true},
        {"12 rows below", 40, 22, false},
    };
    actor_tables.actor_wake_hook = wake_log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty table and an empty log. The hook is set after it because SetUp
        // resets the actor tables.
        SetUp();
        actor_tables.actor_wake_hook = wake_log;
        const int s = add(3, c.tx, c.ty, false);
        const Actor before = actor_tables.actors[s];
        think_pass();
        if (c.wakes) {
            EXPECT_EQ(actor_tables.actors[s].active, 1);
            // Waking and thinking happen in the same pass, with the hook called first.
            EXPECT_EQ(calls, (std::vector<std::string>{"wake 3", "think 3"}));
        } else {
            EXPECT_EQ(std::memcmp(&actor_tables.actors[s], &before, sizeof before), 0)
                << "copied back unchanged";
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(ActorWorld, FarActorsSleepOrGoAndComeBackNearTheView) {
    // A creature (type below the sleep limit of 9) and a shot 9 tiles left of the view.
    const int creature = add(2, 21, 12);
    const int shot = add(10, 21, 12);
    const int edge = add(2, 22, 12); // 8 tiles left: still in range
    think_pass();
    EXPECT_EQ(actor_tables.actors[creature].type, 2);
    EXPECT_EQ(actor_tables.actors[creature].active, 0) << "dormant";
    EXPECT_EQ(actor_tables.actors[shot].type, 0) << "removed";
    EXPECT_EQ(actor_tables.actors[edge].active, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"think 2"}) << "only the one in range thought";

    calls.clear();
    // Going to sleep and waking use different distances. With the view at 23 the wake window
    // starts at column 22 and misses the creature at 21; with the view at 22 it starts at 21 and
    // wakes it.
    view_at(23, 10);
    think_pass();
    EXPECT_EQ(actor_tables.actors[creature].active, 0) << "two tiles left of the view: still asleep";
    view_at(22, 10);
    calls.clear();
    think_pass();
    EXPECT_EQ(actor_tables.actors[creature].active, 1) << "within one tile of the view's left edge";
    // The woken creature thinks at once, along with the one at column 22 that never slept.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActorWorld, RangeRulesAtTheLevelsEdgesAndForExemptActors) {
    struct Case {
        const char* what;
        int ep;
        uint16_t type;
        int32_t x, y;
        int view_tx, view_ty;
        bool thinks;
        uint16_t type_after;
        int32_t y_after;
    };
    // The limits follow from the 80 by 30 map: actor_max_x is 78 tiles and actor_max_y is 30. The
    // value moved is row 12 after one step of think_log, so it marks the cases in which the actor
    // thought.
    const int32_t max_x = 78 << 12, max_y = 30 << 12, row12 = 12 << 12, moved = (12 << 12) - 0x80;
    // Crossing a map limit removes an actor even when the view is near. In the case above the map,
    // y = -0x9000 is row -9, which is 11 rows above the view's row 2: the actor is put to sleep,
    // yet its stored y becomes 0. The exemption depends on episode and type together.
    const Case cases[] = {
        {"past actor_max_x", EPISODE_1, 2, max_x + 1, row12, 60, 10, false, 0, row12},
        {"exactly at actor_max_x is kept", EPISODE_1, 2, max_x, row12, 60, 10, true, 2, moved},
        {"left of the map", EPISODE_1, 2, -1, row12, 2, 10, false, 0, row12},
        {"below actor_max_y", EPISODE_1, 2, 40 << 12, max_y + 1, 30, 20, false, 0, max_y + 1},
        {"above the map: y is raised to 0, the range test uses its old row", EPISODE_1, 2, 40 << 12, -0x9000,
         30, 2, false, 2, 0},
        {"row 0 itself is in range of that view", EPISODE_1, 2, 40 << 12, 0, 30, 2, true, 2, -0x80},
        {"episode 2's platform always thinks", EPISODE_2, EP2_PLATFORM, 5 << 12, row12, 30, 10, true,
         EP2_PLATFORM, moved},
        {"episode 3's platform always thinks", EPISODE_3, EP3_PLATFORM, 5 << 12, row12, 30, 10, true,
         EP3_PLATFORM, moved},
        {"episode 3 sends types up to 13 to sleep", EPISODE_3, 13, 5 << 12, row12, 30, 10, false, 13, row12},
        {"episode 3 removes its type 14", EPISODE_3, 14, 5 << 12, row12, 30, 10, false, 0, row12},
        {"episode 1's type 7 is not exempt", EPISODE_1, 7, 5 << 12, row12, 30, 10, false, 7, row12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Set after SetUp, which puts the episode back to the first one.
        startup.episode = c.ep;
        view_at(c.view_tx, c.view_ty);
        const int s = add(c.type, 0, 0);
        // Written directly because add takes whole tiles, while the limit cases need single units
        // such as max_x + 1.
        actor_tables.actors[s].x = c.x;
        actor_tables.actors[s].y = c.y;
        think_pass();
        EXPECT_EQ(calls.size(), c.thinks ? 1u : 0u);
        EXPECT_EQ(actor_tables.actors[s].type, c.type_after);
        EXPECT_EQ(actor_tables.actors[s].y, c.y_after);
    }
    startup.episode = EPISODE_1;
    // The player in slot 0 thinks wherever he is.
    SetUp();
    actor_tables.actors[0].type = 1;
    actor_tables.actors[0].active = 1;
    // Column 70 is 40 tiles right of the view's left edge, far beyond the range that puts other
    // actors to sleep.
    actor_tables.actors[0].x = 70 << 12;
    actor_tables.actors[0].y = 2 << 12;
    actor_tables.actors[0].think = think_log;
    think_pass();
    EXPECT_EQ(calls, std::vector<std::string>{"think 1"});
}

TEST_F(ActorWorld, ActorsSpawnedDuringThePassThinkOnlyWhenAboveTheCurrentSlot) {
    add(2, 40, 12);                     // slot 1
    const int spawner = add(2, 40, 12); // slot 2
    actor_tables.actors[spawner].think = think_spawn_two;
    actor_tables.actors[1].type = 0; // freed: the first spawn takes it
    // The pass walks the slots upwards and notices the count growing from 3 to 4 while it runs.
    // Slot 3 is therefore still reached, while slot 1 has already been passed.
    think_pass();
    // Slot 1 gets the first new actor (type 31), slot 3 the second (33): only slot 3 thinks now.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner", "think 33"}));
    EXPECT_EQ(actor_tables.actors[1].type, 31);
    EXPECT_EQ(actor_tables.actor_count, 4);
    calls.clear();
    actor_tables.actors[spawner].think = think_log;
    think_pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"think 31", "think 2", "think 33"}));
}

TEST_F(ActorWorld, ContactPassTestsEachPairOnceLowerSlotFirst) {
    actor_tables.actors[0].type = 1;
    actor_tables.actors[0].active = 1;
    actor_tables.actors[0].x = 40 << 12;
    actor_tables.actors[0].y = 12 << 12;
    actor_tables.actors[0].contact = contact_log;
    update_actor_box(actor_tables.actors[0]);
    add(2, 40, 12);        // 1: on the player
    add(3, 40, 12);        // 2: on both
    add(4, 45, 12);        // 3: alone
    add(5, 40, 12, false); // 4: dormant on top of them all
    // Slots 0, 1 and 2 share one spot and form three pairs. Each pair calls the lower slot's
    // handler and then the higher one's, which makes six calls. The dormant slot 4 takes no part,
    // although its box overlaps theirs.
    contact_pass();
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
    EXPECT_EQ(contacts, expected);
}

TEST_F(ActorWorld, AnActorRemovedByAContactIsSkippedForTheRestOfTheFrame) {
    actor_tables.actors[0].type = 1;
    actor_tables.actors[0].active = 1;
    actor_tables.actors[0].x = 40 << 12;
    actor_tables.actors[0].y = 12 << 12;
    actor_tables.actors[0].contact = contact_remove_other;
    actor_tables.actors[0].sprite = 2;
    update_actor_box(actor_tables.actors[0]);
    add(2, 40, 12); // removed by the player on their contact
    add(3, 40, 12);
    actor_tables.actors[2].contact = contact_log;
    contact_pass();
    // Pair (0, 1): the player removes 1; 1's own handler still runs for that pair (it was read
    // after the first call). 2 is then removed by the player too; (1, 2) is never tested.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {0, 2}, {2, 0}};
    EXPECT_EQ(contacts, expected);

    actor_tables.actors[2].type = 3; // back, to be drawn
    actor_tables.actors[1].sprite = 1;
    actor_tables.actors[2].sprite = 3;
    draw_pass();
    ASSERT_EQ(playfield.sprite_count_queued, 2) << "the removed actor is not drawn";
    // The queue holds sprite table indexes, and with four shifted copies per sprite, dividing by 4
    // gives back the sprite number.
    EXPECT_EQ(playfield.sprite_queue[0].sprite_shift / 4, 3) << "highest slot first";
    EXPECT_EQ(playfield.sprite_queue[1].sprite_shift / 4, 2) << "the player last, on top";
}

TEST_F(ActorWorld, DrawPassQueuesAwakeActorsFromTheTopSlotDown) {
    actor_tables.actors[0].type = 1;
    actor_tables.actors[0].active = 1;
    actor_tables.actors[0].x = 35 << 12;
    actor_tables.actors[0].y = 12 << 12;
    actor_tables.actors[0].sprite = 0;
    for (int k = 1; k <= 4; ++k) {
        // Each slot gets its own sprite, slot number plus one, so the queue's order can be read
        // from the sprites: slot 4 shows 5, slot 2 shows 3 and slot 1 shows 2.
        const int s = add(2, 32 + k, 12, k != 3);
        actor_tables.actors[s].sprite = uint16_t(k + 1);
    }
    draw_pass();
    ASSERT_EQ(playfield.sprite_count_queued, 4);
    const int expected_sprites[4] = {5, 3, 2, 0}; // slots 4, 2, 1, 0 (3 is dormant)
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(playfield.sprite_queue[i].sprite_shift / 4, expected_sprites[i]);
}

TEST_F(ActorWorld, EffectPassRunsEveryUsedSlotIncludingNewOnes) {
    for (int k = 0; k < 3; ++k) {
        const int16_t s = spawn_effect();
        actor_tables.effects[s].kind = int16_t(k + 1);
        actor_tables.effects[s].think = effect_log;
    }
    actor_tables.effects[1].kind = 0;             // freed: skipped
    actor_tables.effects[2].think = effect_spawn; // spawns into slot 1, below it: runs from the next pass on
    effect_pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 1", "effect 3"}));
    calls.clear();
    // The first pass filled slot 1 with kind 9, so the lowest free slot is now 3. The pass reads
    // slots 0 to 3 in order, giving kinds 1, 9, 3 and the new 9.
    actor_tables.effects[0].think = effect_spawn; // spawns into slot 3, above it: runs in this pass
    actor_tables.effects[2].think = effect_log;
    effect_pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 1", "effect 9", "effect 3", "effect 9"}));
}

TEST_F(ActorWorld, DyingTimerStepsOnlyWhenItPassesForty) {
    struct Case {
        const char* what;
        int16_t timer;
        uint16_t ticks;
        int16_t timer_after;
        uint16_t sprite_after;
    };
    // The ticks are added first and the sum must exceed 40: 34 + 6 = 40 waits, while 35 + 6 = 41
    // steps and leaves 1. A sum of 55 steps a single frame and leaves 15.
    const Case cases[] = {
        {"reaching exactly 40 is not enough", 34, 6, 40, 2},
        {"41 steps and keeps the rest", 35, 6, 1, 3},
        {"exactly 40 in a long frame", 25, 15, 40, 2},
        {"55 steps once, keeping 15", 40, 15, 15, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor& a = actor_tables.cur_actor;
        a = Actor{};
        a.type = 2;
        a.x = 40 << 12;
        a.y = 10 << 12;
        update_box();
        a.sprite = 2;
        a.aux1 = 3;
        a.timer = c.timer;
        a.think = think_dying;
        playfield.frame_ticks = c.ticks;
        // Called directly on cur_actor, without a think pass, so the result reflects this handler
        // alone.
        think_dying();
        EXPECT_EQ(a.timer, c.timer_after);
        EXPECT_EQ(a.sprite, c.sprite_after);
        // aux1 counts the dying frames left, including the one being shown.
        EXPECT_EQ(a.aux1, c.sprite_after == 2 ? 3 : 2);
        EXPECT_EQ(a.think, think_dying) << "two frames left: still dying";
    }
    playfield.frame_ticks = 6;
}

TEST_F(ActorWorld, DyingStepsThroughItsFramesThenFallsOntoTheFloor) {
    const int s = add(2, 40, 18);
    Actor& a = actor_tables.actors[s];
    a.sprite = 2; // the first dying frame
    a.aux1 = 3;   // three dying frames
    a.timer = 0;
    // A walking speed the dying handler must clear, as the loop checks after each pass.
    a.xv = 50;
    a.think = think_dying;
    std::vector<uint16_t> sprites;
    for (int f = 0; f < 16; ++f) {
        think_pass();
        sprites.push_back(a.sprite);
        EXPECT_EQ(a.type, 14) << "episode 1's dead type";
        EXPECT_EQ(a.xv, 0);
    }
    // 6 ticks a frame: the frame changes when the timer passes 40 (frames 7 and 14).
    const std::vector<uint16_t> expected = {2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4};
    EXPECT_EQ(sprites, expected);
    EXPECT_EQ(a.think, think_falling);
    EXPECT_EQ(a.aux1, 1);
    EXPECT_EQ(a.bottom, (20 << 12) - 1) << "landed on the floor of row 20";
    const int16_t t = a.timer;
    think_pass();
    // The timer grows by 1 per pass here, not by frame_ticks as it does while dying.
    EXPECT_EQ(a.timer, t + 1) << "falling counts frames";
    EXPECT_EQ(a.bottom, (20 << 12) - 1);
    EXPECT_EQ(a.yv, 0);

    actor_tables.cur_actor.type = 9;
    think_remove();
    EXPECT_EQ(actor_tables.cur_actor.type, 0);
}

// In the death test's child: a display as the game has one, a pending close request (which ends
// the message screen's wait for a key), and an actor or effect whose handler was never set.
void run_unset_handler(int which) {
    test_state::prepare_fatal_screen_child();
    // No fixture has built a world in this process, so the table is cleared by hand. spawn_actor
    // then installs the handlers that report a missing setup, and nothing below replaces them on
    // this entry.
    std::memset(actor_tables.actors, 0, sizeof actor_tables.actors);
    actor_tables.actor_count = 1;
    const int16_t s = spawn_actor();
    actor_tables.actors[s].type = 2;
    actor_tables.actors[s].x = 0x1000;
    // The box must have a nonzero left, since a left of 0 never touches anything and the contact
    // case would not reach the handler.
    actor_tables.actors[s].left = 0x1000;
    actor_tables.actors[s].right = 0x1FFF;
    actor_tables.actors[s].bottom = 0x1FFF;
    if (which == 0) {
        // Puts the actor at tile (1, 0) in range of the view and well inside the limits, so the
        // pass goes on to call its think instead of removing it.
        playfield.scroll_tile_x = playfield.scroll_tile_y = 0;
        level_state.actor_max_x = level_state.actor_max_y = 0x100000;
        think_pass();
    } else if (which == 1) {
        // The copy has the same box, so the two touch. Slot 0 gets a working handler, which runs
        // first and returns; the unset one in the other slot then ends the program.
        actor_tables.actors[0] = actor_tables.actors[s];
        actor_tables.actors[0].contact = contact_log;
        contact_pass();
    } else {
        actor_tables.effect_count = 0;
        actor_tables.effects[spawn_effect()].kind = 1;
        effect_pass();
    }
    // The test expects exit code 0, so a handler that returned would end here with 3 and fail it.
    std::exit(3); // not reached
}

class FatalHandler : public ScratchDir {};

TEST_F(FatalHandler, AHandlerLeftUnsetEndsTheProgramWithItsMessage) {
    // In this style the child runs the test program anew instead of continuing from a fork, so
    // run_unset_handler has to set up all the state it needs itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        int which; // 0 think, 1 contact, 2 effect
        const char* message;
    };
    // The messages are regular expressions matched against the child's error output, hence the
    // escaped bracket. Actors and effects report a missing think with the same text.
    const Case cases[] = {
        {"think", 0, "console: \\[Bad think pointer!  "},
        {"contact", 1, "console: \\[Bad contact pointer!  "},
        {"effect", 2, "console: \\[Bad think pointer!  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(run_unset_handler(c.which), ::testing::ExitedWithCode(0), c.message);
    }
}

} // namespace
