// Demo replay as the regression check of play: every demo the sample generator writes is played
// through the game's level loop (as lumo-replay plays it) and its per-frame state hashes are
// compared with the golden record kept in tests/replay/golden/; a difference names the first
// frame and the parts of the state that differ. The record's hashes themselves are checked to
// move with the parts they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "replay/replay.h"
#include "sample_episode/parts.h"
#include "sample_episode/sample_episode.h"
#include "startup/host.h"
#include "startup/program.h"
#include "startup/settings.h"
#include "support/reset_all.h"

namespace fs = std::filesystem;

namespace {

const char* const update_hint = "If the change is meant to alter play, rewrite the records with "
                                "tools/update-replay-golden.sh <build dir> and commit them.";

// Every module a replay touches, as at program start.
void reset_replay_modules() { test_state::reset_all_modules(); }

// The two vectors run in parallel: index i of both describes the same frame. Whoever fills a
// record pushes to both, and the comparisons below index them together.
struct Record {
    std::vector<long> frames;
    std::vector<FrameHashes> hashes;
};

// Frame callback for replay_run. The context must point to the Record that receives the frames.
// The unnamed flag marks the last frame, which plain recording has no use for.
void collect(long frame, const FrameHashes& h, bool, void* context) {
    Record& r = *static_cast<Record*>(context);
    r.frames.push_back(frame);
    r.hashes.push_back(h);
}

class ReplayGolden : public ::testing::Test {
protected:
    // The old folder is saved before the change so that TearDown can return to it. From here on,
    // relative paths such as "GAMEDATA/LUMO1" and "." lie in the temporary folder.
    void SetUp() override {
        reset_replay_modules();
        old_ = fs::current_path();
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/lumo-replay-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Covers a test that returned early through an ASSERT; after a normal replay this is a
        // second close.
        replay_close();
        reset_replay_modules();
        std::error_code ec;
        // Leave the temporary folder before removing it. The error_code overloads keep a failed
        // cleanup from throwing.
        fs::current_path(old_, ec);
        fs::remove_all(dir_, ec);
    }

    // The sample episodes and the demos the generator writes beside their GAMEDATA folder.
    std::vector<std::string> write_samples() {
        std::vector<std::string> demos;
        for (int ep = 0; ep < 3; ++ep) {
            std::string error;
            const std::string data = "GAMEDATA/LUMO" + std::to_string(ep + 1);
            EXPECT_TRUE(write_sample_episode(ep, data, error)) << error;
            EXPECT_TRUE(write_sample_demos(ep, ".", error)) << error;
        }
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().rfind("DEMO", 0) == 0)
                demos.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting gives every run the same sequence of
        // demos.
        std::sort(demos.begin(), demos.end());
        return demos;
    }

    // Plays the demo as lumo-replay does with --hash-every 1.
    static Record replay(const std::string& demo, ReplayResult* result = nullptr, long max_frames = 0) {
        Record r;
        ReplayDemo info;
        std::string error;
        // The last character of a demo's name is its episode number: "DEMO2.LM2" is played from
        // "GAMEDATA/LUMO2".
        const std::string episode_dir = "GAMEDATA/LUMO" + demo.substr(demo.size() - 1);
        // When the demo can't be opened the test is marked failed, the caller gets an empty record
        // and *result stays as it was.
        if (!replay_open(episode_dir, demo, info, error)) {
            ADD_FAILURE() << demo << ": " << error;
            return r;
        }
        ReplayOptions o;
        o.hash_every = 1;
        // Zero, the default argument, is what the tests pass to play a demo to its own end.
        o.max_frames = max_frames;
        o.on_frame = collect;
        // The callback writes into this local record, so the pointer is good only while replay_run
        // is running.
        o.context = &r;
        const ReplayResult res = replay_run(o);
        replay_close();
        if (result) *result = res;
        return r;
    }

    fs::path old_, dir_;
};

// The golden record of a demo: its frame lines, comments (#) left out. False when it is missing.
bool read_golden(const std::string& demo, Record& r, std::string& problem) {
    // The demo's whole name is kept, extension included: DEMO0.LM1 has its record in
    // DEMO0.LM1.txt. The fixture has changed the working folder by now, so a relative golden
    // folder would be looked up in the temporary one.
    const fs::path path = fs::path(LUMO_REPLAY_GOLDEN_DIR) / (demo + ".txt");
    std::ifstream f(path);
    if (!f) {
        problem = "no golden record " + path.string();
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(f, line)) {
        // Blank and comment lines are counted too, so that the number in the message is the line
        // number in the file.
        ++n;
        if (line.empty() || line[0] == '#') continue;
        long frame = 0;
        FrameHashes h;
        // A malformed line ends the reading and leaves r partly filled, so on false the caller
        // must not use it.
        if (!parse_frame_line(line, frame, h)) {
            problem = path.string() + ":" + std::to_string(n) + " is no frame record: " + line;
            return false;
        }
        r.frames.push_back(frame);
        r.hashes.push_back(h);
    }
    // A file with nothing but comments is accepted as a record of zero frames; the comparison then
    // reports the difference in length.
    return true;
}

} // namespace

TEST_F(ReplayGolden, EverySampleDemoReplaysAsItsGoldenRecord) {
    const std::vector<std::string> demos = write_samples();
    ASSERT_FALSE(demos.empty()) << "the generator wrote no demo";
    for (const std::string& demo : demos) {
        SCOPED_TRACE(demo);
        Record want;
        std::string problem;
        if (!read_golden(demo, want, problem)) {
            // A missing or unreadable record fails this demo only; the loop goes on so that one
            // run reports on the others as well.
            ADD_FAILURE() << demo << ": " << problem
                          << ". Write it with tools/update-replay-golden.sh <build dir>.";
            continue;
        }
        const Record got = replay(demo);
        ASSERT_FALSE(got.frames.empty()) << demo << ": no frame was played";
        // Only the frames both sides have are compared one by one. first starts at common, which
        // stands for "no difference", and the loop stops as soon as it holds a smaller index. With
        // 120 golden frames, 118 replayed and a difference at index 40, common is 118, first is 40
        // and the message counts over 78 frames.
        const size_t common = std::min(want.frames.size(), got.frames.size());
        size_t first = common;
        for (size_t i = 0; i < common && first == common; ++i)
            if (want.frames[i] != got.frames[i] || want.hashes[i] != got.hashes[i]) first = i;
        if (first < common) {
            // Counts differing hashes, not differing frame numbers, to show whether play drifted
            // apart for good or only for a few frames.
            size_t differing = 0;
            for (size_t i = first; i < common; ++i)
                differing += want.hashes[i] != got.hashes[i];
            ADD_FAILURE() << demo << ": frame " << got.frames[first] << " differs first, in "
                          << differing_fields(want.hashes[first], got.hashes[first])
                          << "\n  golden:  " << format_frame_line(want.frames[first], want.hashes[first])
                          << "\n  replay:  " << format_frame_line(got.frames[first], got.hashes[first])
                          << "\n  " << differing << " of the " << common - first
                          << " frames from there on differ; the record "
                          << "has " << want.frames.size() << " frames, the replay " << got.frames.size()
                          << ".\n  " << update_hint;
        } else if (want.frames.size() != got.frames.size()) {
            // Reached only when all common frames agree, so one side is simply longer. An empty
            // golden record is shown as ending after frame 0.
            ADD_FAILURE() << demo << ": the level ends after frame "
                          << (got.frames.empty() ? 0 : got.frames.back())
                          << ", the golden record after frame "
                          << (want.frames.empty() ? 0 : want.frames.back())
                          << " (the frames both have agree).\n  " << update_hint;
        }
    }
}

// A record left from a demo the generator no longer writes is stale: the script removes it.
TEST_F(ReplayGolden, EveryGoldenRecordHasItsSampleDemo) {
    const std::vector<std::string> demos = write_samples();
    int records = 0;
    for (const auto& e : fs::directory_iterator(LUMO_REPLAY_GOLDEN_DIR)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".txt") continue;
        ++records;
        // Drops the four characters of ".txt": "DEMO0.LM1.txt" gives "DEMO0.LM1".
        const std::string demo = name.substr(0, name.size() - 4);
        EXPECT_NE(std::find(demos.begin(), demos.end(), demo), demos.end())
            << name << " is the record of a demo the generator no longer writes. " << update_hint;
    }
    // File names are unique, so once every record has matched a demo, equal counts mean that no
    // demo lacks a record.
    EXPECT_EQ(records, int(demos.size())) << "one golden record per sample demo";
}

// The frame limit stops the level at that frame, in the state the whole replay had there; a
// replay after another one in the same process gives the same record.
TEST_F(ReplayGolden, AFrameLimitStopsInTheStateOfTheFullReplay) {
    write_samples();
    ReplayResult full_result, short_result;
    const Record full = replay("DEMO0.LM1", &full_result);
    // The limited run below stops at frame 50 and reads hashes[49], so the full run has to go on
    // well past that point.
    ASSERT_GT(full.frames.size(), 60u);
    EXPECT_EQ(full_result.end, END_EXIT);
    EXPECT_EQ(full_result.frames, long(full.frames.size()));
    EXPECT_EQ(full_result.last, full.hashes.back());
    // No module reset comes between the two replays, so state left over from the first would show
    // up in these hashes.
    const Record part = replay("DEMO0.LM1", &short_result, 50);
    EXPECT_EQ(short_result.end, END_STOPPED);
    ASSERT_EQ(part.frames.size(), 50u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(part.hashes[i], full.hashes[i])
            << "frame " << i + 1 << ": " << differing_fields(part.hashes[i], full.hashes[i]);
    EXPECT_EQ(short_result.last, full.hashes[49]);
}

// How each demo ends, as the sample scripts intend: DEMO0 and DEMO1 through the exit, DEMO2 (the
// level of every creature) with the hero's death.
TEST_F(ReplayGolden, SampleDemosEndAsTheirScriptsIntend) {
    const std::vector<std::string> demos = write_samples();
    for (const std::string& demo : demos) {
        SCOPED_TRACE(demo);
        ReplayResult r;
        const Record rec = replay(demo, &r);
        // rfind with position 0 tests for a prefix.
        EXPECT_EQ(r.end, demo.rfind("DEMO2", 0) == 0 ? END_DIED : END_EXIT) << replay_end_text(r.end);
        EXPECT_GT(r.frames, 100);
        EXPECT_GT(r.wall_seconds, 0.0);
        // The frames count from 1 without a gap.
        for (size_t i = 0; i < rec.frames.size(); ++i)
            EXPECT_EQ(rec.frames[i], long(i + 1));
    }
}

// Each part of the state moves its own hash and no other, so that a difference names the part.
namespace {
// apply is a plain function pointer, so the lambdas capture nothing and work on the global state
// directly.
struct Change {
    const char* what;
    ReplayField field;
    void (*apply)();
};
// Every entry must change the state for certain and touch one field's data only. The changes are
// not undone, so later entries work on the state left by earlier ones.
const Change changes[] = {
    {"the player's x", FIELD_PLAYER, [] { actor_tables.actors[0].x += 1; }},
    {"the player's lights", FIELD_PLAYER, [] { player_state.lights_on ^= 1; }},
    {"a creature's timer", FIELD_ACTORS,
     [] {
         // Slot 0 is the player, hashed under its own field, so the search starts at 1 and takes
         // the first slot whose type is not zero. If there were none, nothing would change and the
         // check would fail.
         for (int k = 1; k < actor_tables.actor_count; ++k)
             if (actor_tables.actors[k].type) {
                 actor_tables.actors[k].timer += 1;
                 return;
             }
     }},
    {"the actor count", FIELD_ACTORS, [] { actor_tables.actor_count += 1; }},
    {"an effect", FIELD_EFFECTS,
     [] {
         actor_tables.effects[0].kind = 1;
         actor_tables.effects[0].param2 += 3;
         // Makes sure slot 0 lies within the counted effects even when none was in play.
         if (actor_tables.effect_count < 1) actor_tables.effect_count = 1;
     }},
    {"the score", FIELD_STATE, [] { game_state.score += 10; }},
    {"a key", FIELD_STATE, [] { game_state.keys[2] ^= 1; }},
    {"the demo position", FIELD_STATE, [] { controls.demo_ptr += 1; }},
    {"the random table position", FIELD_RANDOM, [] { random_numbers.random_table_index ^= 1; }},
    {"the additive generator", FIELD_RANDOM, [] { random_numbers.random_state[7] ^= 0x100; }},
    {"the frame's ticks", FIELD_CLOCK, [] { playfield.frame_ticks += 1; }},
    {"the view", FIELD_VIEW, [] { playfield.scroll_y += 256; }},
    {"a tile off screen", FIELD_MAP, [] { level_map.tile_plane[0] ^= 1; }},
    {"one pixel", FIELD_PICTURE,
     [] {
         // Row 199, column 319, counted from the display start and pixel pan: the bottom right
         // corner of a 320 by 200 picture.
         ega_screen.ega_pixels[ega_screen.display_start + ega_screen.pel_pan + 199 * EGA_WIDTH + 319] ^= 1;
     }},
    {"the palette", FIELD_PICTURE, [] { ega_screen.palette_regs[5] ^= 0x10; }},
};

// In the level's last frame, while creatures, shots and effects are in play.
void change_each_part(long, const FrameHashes& h, bool last, void* checked) {
    // The changes spoil the state for further play, so they wait until no frame follows.
    if (!last) return;
    EXPECT_EQ(hash_game_state(), h) << "the state hashes the same when nothing changed";
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const FrameHashes before = hash_game_state();
        c.apply();
        // The whole string must equal one field name; if a second hash moved, the result would be
        // a comma-separated list and fail.
        EXPECT_EQ(differing_fields(before, hash_game_state()), replay_field_names[c.field]);
        ++*static_cast<int*>(checked);
    }
}
} // namespace

TEST_F(ReplayGolden, EachHashFollowsThePartItNames) {
    write_samples();
    ReplayDemo info;
    std::string error;
    // Opened directly, since the fixture's replay() installs collect as its callback.
    ASSERT_TRUE(replay_open("GAMEDATA/LUMO2", "DEMO2.LM2", info, error)) << error;
    int checked = 0;
    ReplayOptions o;
    o.max_frames = 40;
    o.on_frame = change_each_part;
    o.context = &checked;
    replay_run(o);
    replay_close();
    // Without this count the test would pass even if the callback never saw a last frame.
    EXPECT_EQ(checked, int(sizeof changes / sizeof changes[0]));
}

TEST(ReplayRecordLine, ReadsBackWhatItWrites) {
    FrameHashes h;
    // Each field gets a different multiple, so swapped fields can't go unnoticed: the first is
    // 01234567, the second 02468ace. The leading zeros also show that hashes are padded to eight
    // digits.
    for (int f = 0; f < FIELD_COUNT; ++f)
        h.field[f] = 0x01234567u * uint32_t(f + 1);
    const std::string line = format_frame_line(4321, h);
    EXPECT_EQ(line.rfind("frame 4321 player=01234567 actors=02468ace ", 0), 0u) << line;
    long frame = 0;
    FrameHashes back;
    ASSERT_TRUE(parse_frame_line(line, frame, back));
    EXPECT_EQ(frame, 4321);
    EXPECT_EQ(back, h);
    // In order: an empty line, no frame number, a number that isn't one, a hash of seven digits,
    // two fields swapped, the last field missing, and text after the last field.
    const char* const bad[] = {
        "",
        "frame",
        "frame x player=00000000",
        "frame 1 player=0000000 actors=00000000 effects=00000000 state=00000000 random=00000000 "
        "clock=00000000 "
        "view=00000000 map=00000000 picture=00000000",
        "frame 1 actors=00000000 player=00000000 effects=00000000 state=00000000 random=00000000 "
        "clock=00000000 "
        "view=00000000 map=00000000 picture=00000000",
        "frame 1 player=00000000 actors=00000000 effects=00000000 state=00000000 random=00000000 "
        "clock=00000000 "
        "view=00000000 map=00000000",
        "frame 1 player=00000000 actors=00000000 effects=00000000 state=00000000 random=00000000 "
        "clock=00000000 "
        "view=00000000 map=00000000 picture=00000000 extra",
    };
    for (const char* b : bad)
        EXPECT_FALSE(parse_frame_line(b, frame, back)) << b;
}

TEST(ReplayRecordLine, NamesTheFieldsThatDiffer) {
    FrameHashes a, b;
    // Two fresh FrameHashes must compare equal, which gives the empty string.
    EXPECT_EQ(differing_fields(a, b), "");
    b.field[FIELD_PLAYER] = 1;
    b.field[FIELD_PICTURE] = 2;
    EXPECT_EQ(differing_fields(a, b), "player, picture");
}
