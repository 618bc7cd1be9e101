// The endings and episode 3's dialogue on the booted sample episodes: the steps each takes
// (windows with their lines, waits, sounds, fades, pictures, bitmaps, map changes, the end
// text), recorded as they are taken, with their durations on the virtual clock.
#include <cstdlib>
#include <sstream>

#include "cquarrions_gfx/playfield.h"
#include "cutscenes/endings.h"
#include "episode_data/picture_format.h"
#include "game/creatures_ep3.h"
#include "game/episode_handlers.h"
#include "game/replay_fixture.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/scan_codes.h"
#include "sample_episode/gen_graphics.h"

namespace {

struct Recorded {
    std::string step; // the operation and its numbers, e.g. "window 4 15 27 19"
    std::string text;
    uint32_t ms;        // virtual host time when it was taken
    int sprites_queued; // the frame's sprite queue at that moment
    uint16_t text_col;  // the text cursor at that moment
};
std::vector<Recorded> steps;

// Key presses the observer schedules: at host time `at`, the scan code goes down (and stays
// down while held, else it is released at once after being reported as a press).
struct Press {
    uint32_t at;
    uint8_t scan;
    bool held;
    bool joystick;
};
std::vector<Press> presses;

// What to press when a step is noted: the first step whose text starts with `when` gets the
// press `after_ms` later.
struct Trigger {
    std::string when;
    uint32_t after_ms;
    uint8_t scan;
    bool held, joystick;
    bool done;
};
std::vector<Trigger> triggers;

void record_step(const SceneStep& s) {
    std::ostringstream o;
    o << s.op;
    const std::string op = s.op;
    if (op == "window" || op == "bitmap" || op == "tile" || op == "sprite") {
        o << ' ' << s.a << ' ' << s.b << ' ' << s.c;
        if (op == "window") o << ' ' << s.d;
    } else if (op == "lines") {
        static const char printers[] = "stak";
        o << ' ' << s.a << printers[s.b & 3];
    } else if (op == "wait" || op == "sound" || op == "level" || op == "wait_skippable" ||
               op == "flight_cut") {
        o << ' ' << s.a;
    } else if (op == "picture") {
        o << ' ' << s.text;
    }
    steps.push_back(
        {o.str(), s.text ? s.text : "", host_ticks(), playfield.sprite_count_queued, text_window.text_col});
    for (Trigger& t : triggers)
        if (!t.done && steps.back().step.rfind(t.when, 0) == 0) {
            t.done = true;
            presses.push_back({host_ticks() + t.after_ms, t.scan, t.held, t.joystick});
        }
    // The end text's viewer and the closing words' key wait are left with a key.
    if (op == "text_viewer") presses.push_back({host_ticks(), SCAN_ESC, false, false});
    if (op == "wait_key_blink") presses.push_back({host_ticks() + 500, SCAN_ENTER, false, false});
}

void scripted_pump() {
    for (Press& p : presses) {
        if (p.at == UINT32_MAX || p.at > host_ticks()) continue;
        if (p.joystick) {
            input.joy_buttons = 1;
        } else {
            input.key_down[p.scan] = 1;
            input.last_key = uint16_t(p.scan | 0x80);
        }
        if (!p.held) p.at = UINT32_MAX;
    }
}
// Releases the keys a press left down once the step that read them is over.
void release_keys() {
    presses.clear();
    std::memset(input.key_down, 0, sizeof input.key_down);
    input.joy_buttons = 0;
}

// The steps that make up a scene's script, leaving out the frame machinery (frames, sprites,
// refreshes, scroll changes and invalidations).
std::vector<std::string> script_of(const std::vector<Recorded>& all) {
    std::vector<std::string> out;
    for (const Recorded& r : all) {
        const std::string op = r.step.substr(0, r.step.find(' '));
        if (op == "frame" || op == "sprite" || op == "refresh" || op == "scroll" || op == "invalidate")
            continue;
        out.push_back(r.step);
    }
    return out;
}

std::vector<std::string> repeat(std::vector<std::string> v, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), v.begin(), v.end());
    return out;
}
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Every window's lines fit inside it: no more lines than interior rows, none wider than it.
void expect_lines_fit(const std::vector<Recorded>& all) {
    int width = 0, rows = 0, used = 0;
    for (const Recorded& r : all) {
        int l, t, rr, b;
        if (std::sscanf(r.step.c_str(), "window %d %d %d %d", &l, &t, &rr, &b) == 4) {
            width = rr - l - 1;
            rows = b - t - 1;
            used = 0;
        } else if (r.step.rfind("lines", 0) == 0) {
            std::istringstream in(r.text);
            std::string line;
            bool first = true;
            while (std::getline(in, line)) {
                if (!line.empty() || !first) ++used;
                first = false;
                EXPECT_LE(int(line.size()), width) << '"' << line << "\" in a window " << width << " wide";
            }
            EXPECT_LE(used, rows) << r.text;
        }
    }
}

int64_t refresh_us() { return 1000000000LL / display.refresh_mhz; }
// Host milliseconds between the steps numbered i and j, as whole display refreshes (the waits
// end on refreshes; the host clock counts whole milliseconds).
void expect_refreshes_between(const std::vector<Recorded>& all, size_t i, size_t j, int64_t refreshes) {
    ASSERT_LT(j, all.size());
    const int64_t ms = int64_t(all[j].ms) - int64_t(all[i].ms);
    EXPECT_NEAR(double(ms), double(refreshes * refresh_us()) / 1000.0, 1.0)
        << all[i].step << " .. " << all[j].step;
}

size_t find_step(const std::vector<Recorded>& all, const std::string& step, size_t from = 0) {
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].step == step) return i;
    return all.size();
}

class Endings : public ReplayFixture {
protected:
    void start(int ep) {
        boot(ep);
        load_episode_texts();
        steps.clear();
        presses.clear();
        triggers.clear();
        endings.step_observer = record_step;
        timing.timing_pump = scripted_pump;
    }
    void TearDown() override {
        endings_reset();
        text_window_reset();
        release_keys();
        triggers.clear();
        free_episode_texts(); // episode 1's, read from their files
        title_reset();
        ReplayFixture::TearDown();
    }
};

const std::vector<std::string> ep1_script = join({
    {"clear_keys", "level 80", "wait 300", "window 5 15 42 20", "fade_in", "lines 4s", "level 81", "wait 240",
     "fade_out", "fade_in"},
    repeat({"wait 4"}, 12), // the sample's first path: 11 steps and its ending (0, 0)
    {"wait 20", "wait 60", "fade_out"},
    {"picture FINALE.LM1", "window 4 15 27 19", "fade_in", "lines 3s", "wait 120", "erase", "wait 60"},
    {"bitmap 14 0 12", "sound 25", "wait 120", "bitmap 14 0 13", "sound 25", "wait 300"},
    {"window 4 15 27 19", "lines 3s", "wait 180", "erase", "wait 60", "bitmap 14 0 12", "sound 25"},
    {"window 4 15 27 20", "lines 1s", "lines 3a", "wait 240", "erase"},
    {"window 4 15 27 18", "lines 2s", "wait 180", "erase"},
    {"window 4 15 29 19", "lines 3s", "wait 180", "erase"},
    {"window 4 15 27 17", "lines 1s", "wait 180", "window 4 15 27 17", "lines 1s", "wait 180", "erase",
     "wait 60"},
    {"bitmap 14 0 13", "sound 25", "wait 300", "bitmap 14 0 12", "window 4 15 29 21", "sound 25", "lines 5s",
     "wait 300", "fade_out"},
    {"level 81", "fade_in", "wait 30", "wait 60", "window 12 3 32 5", "lines 1s", "wait 400"},
    {"sound 41", "text_viewer"},
});

const std::vector<std::string> ep2_script = {
    "level 81",
    "window 4 17 36 24",
    "fade_in",
    "lines 6s",
    "wait 300",
    "wait 120",
    "fade_out",
    "fade_in",
    "window 4 17 36 24",
    "lines 5s",
    "wait 120",
    "fade_out",
    "picture FINALE.LM2",
    "level 81",
    "fade_in",
    "window 4 18 29 22",
    "lines 3s",
    "wait 120",
    "blank",
    "window 4 16 29 24",
    "lines 7s",
    "wait 120",
    "blank",
    "window 4 18 29 23",
    "lines 4s",
    "wait 120",
    "blank",
    "window 4 18 16 20",
    "lines 1s",
    "wait 120",
    "blank",
    "window 12 3 32 5",
    "lines 1s",
    "wait 400",
    "draw_text_viewer",
    "sound 41",
    "sound_wait",
    "text_viewer",
};

const std::vector<std::string> ep3_script = join({
    {"level 81", "fade_in", "window 4 18 43 23", "lines 4t", "wait 120", "window 4 18 43 22", "lines 3t",
     "wait 120", "window 4 18 43 22", "lines 3t", "wait 120", "window 17 18 30 20", "lines 1t", "wait 120"},
    {"tile 19 10 58", "flash", "tile 19 10 72", "wait 20"},
    {"tile 3 8 60", "flash", "tile 3 8 61", "wait 10"},
    {"tile 5 8 60", "flash", "tile 5 8 61", "wait 5"},
    {"tile 20 10 58", "flash", "tile 20 10 72", "wait 10"},
    {"tile 8 8 60", "flash", "tile 8 8 61", "wait 15"},
    {"wait 120", "fade_out", "picture finale.lm3", "fade_in", "level 81", "wait 400", "window 18 20 29 24",
     "lines 2t", "print", "clear_keys", "wait_key_blink"},
    {"draw_text_viewer", "sound 41", "sound_wait", "sound 44", "text_viewer"},
});

} // namespace

TEST_F(Endings, EachEndingTakesItsStepsInOrder) {
    struct Case {
        int episode;
        void (*ending)();
        const std::vector<std::string>* script;
    } const cases[] = {
        {EPISODE_1, ep_ending_1, &ep1_script},
        {EPISODE_2, ep_ending_2, &ep2_script},
        {EPISODE_3, ep_ending_3, &ep3_script},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episode + 1);
        start(c.episode);
        c.ending();
        EXPECT_EQ(script_of(steps), *c.script);
        expect_lines_fit(steps);
        // The endings leave level 81 loaded and the view on a whole tile.
        EXPECT_EQ(level_state.level_number, 81);
        EXPECT_EQ(playfield.scroll_x & 0xFFF, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(Endings, WaitsLastTheirRefreshesOnTheVirtualClock) {
    start(EPISODE_3);
    ep_ending_3();
    // From the small window to its first map change: 11 characters typed 6 refreshes apart,
    // then 120 refreshes.
    const size_t small = find_step(steps, "window 17 18 30 20");
    const size_t first_change = find_step(steps, "tile 19 10 58");
    expect_refreshes_between(steps, small, first_change, 11 * 6 + 120);
    // The finale picture is held for 400 refreshes before the closing words' window.
    const size_t held = find_step(steps, "wait 400");
    expect_refreshes_between(steps, held, find_step(steps, "window 18 20 29 24"), 400);
}

TEST_F(Endings, Episode3KeepsItsTwoSpritesThroughEveryRefreshBeforeTheFinale) {
    start(EPISODE_3);
    ep_ending_3();
    const size_t picture = find_step(steps, "picture finale.lm3");
    int refreshes = 0;
    for (size_t i = find_step(steps, "fade_in"); i < picture; ++i)
        if (steps[i].step == "refresh") {
            ++refreshes;
            EXPECT_EQ(steps[i].sprites_queued, 2) << "refresh " << refreshes;
        }
    EXPECT_EQ(refreshes, 3 + 10 + 1) << "three after the windows, two per map change, one before the picture";
}

TEST_F(Endings, Episode1PathsEndWithTheFirstEntryWhoseStepsAddUpToNothing) {
    struct Case {
        const char* name;
        std::vector<int16_t> path; // (dx, dy) pairs written over the first path
        size_t image_room;         // entries left in the image from the path (0: the whole image)
        int frames;                // frames the path takes
        int32_t end_dx, end_dy;    // pixels from the path's start to its end
    } const cases[] = {
        {"(0, 0) ends it", {4, 2, 4, 2, 0, 0, 9, 9}, 0, 3, 8, 4},
        {"(3, -3) ends it as well, and is applied", {4, 2, 3, -3, 9, 9}, 0, 2, 7, -1},
        {"a path without an end stops at the end of the image", {1, 2, 1, 2, 1, 2}, 3, 3, 3, 6},
        {"steps far outside the view go on, undrawn", {32767, 100, 32767, 100, 1, -1}, 0, 3, 65535, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(EPISODE_1);
        uint8_t* at = episode_image.EpisodeImage + 88446;
        std::memcpy(at, c.path.data(), c.path.size() * 2);
        if (c.image_room) episode_image.episode_image_size = 88446 + 4 * c.image_room;
        ep_ending_1();
        // The ship's frames of the first path: every sprite 115 placed before the first "wait 20".
        std::vector<std::pair<int32_t, int32_t>> placed;
        const size_t fade = find_step(steps, "fade_in", find_step(steps, "fade_out"));
        int waits = 0;
        for (size_t i = fade; i < steps.size() && steps[i].step != "wait 20"; ++i) {
            int32_t x, y;
            if (std::sscanf(steps[i].step.c_str(), "sprite %d %d 115", &x, &y) == 2) placed.push_back({x, y});
            if (steps[i].step == "wait 4") ++waits;
        }
        EXPECT_EQ(waits, c.frames);
        ASSERT_GE(placed.size(), size_t(c.frames));
        EXPECT_EQ(placed[size_t(c.frames) - 1].first, 0x6400 + c.end_dx * 256);
        EXPECT_EQ(placed[size_t(c.frames) - 1].second, 0x5000 + c.end_dy * 256);
        // The flight on from there starts at that end.
        EXPECT_EQ(placed[size_t(c.frames)].first, 0x6400 + c.end_dx * 256 + 0x300);
        TearDown();
        SetUp();
    }
}

// Escape goes down (and stays down) at the start of the flight frame escape_frame.
int escape_frame;
int flight_frames;
void record_and_hold_escape(const SceneStep& s) {
    record_step(s);
    const std::string op = s.op;
    if (op == "wait" && s.a == 300) {
        flight_frames = 0;
        if (escape_frame == 0) input.key_down[SCAN_ESC] = 1;
    }
    if (op == "refresh" && flight_frames >= 0 && steps.size() >= 2 &&
        steps[steps.size() - 2].step.rfind("sprite", 0) == 0 &&
        steps[steps.size() - 2].step.find(" 132") != std::string::npos && ++flight_frames == escape_frame)
        input.key_down[SCAN_ESC] = 1;
}

TEST_F(Endings, Episode2EscapeCutsTheFlightShort) {
    for (int frame : {0, 60}) {
        SCOPED_TRACE(frame);
        start(EPISODE_2);
        escape_frame = frame;
        flight_frames = -1;
        endings.step_observer = record_and_hold_escape;
        ep_ending_2();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().step, "flight_cut " + std::to_string(frame));
        EXPECT_EQ(find_step(steps, "picture FINALE.LM2"), steps.size()) << "no finale picture";
        EXPECT_EQ(find_step(steps, "text_viewer"), steps.size()) << "no end text";
        TearDown();
        SetUp();
    }
}

TEST_F(Endings, AMissingFinalePictureDrawsNothingAndTheEndingGoesOn) {
    start(EPISODE_2);
    std::filesystem::remove("GAMEDATA/LUMO2/FINALE.LM2");
    ep_ending_2();
    EXPECT_EQ(script_of(steps), ep2_script);
}

// The visible 320 x 200 picture when the first bitmap over the finale has been drawn.
std::vector<uint8_t> seen_at_first_bitmap;
void record_and_look(const SceneStep& s) {
    record_step(s);
    if (seen_at_first_bitmap.empty() && std::string(s.op) == "sound" && s.a == 25) {
        const size_t start = size_t(ega_screen.display_start) + ega_screen.pel_pan;
        for (int r = 0; r < 200; r++)
            seen_at_first_bitmap.insert(seen_at_first_bitmap.end(),
                                        ega_screen.ega_pixels + start + size_t(r) * 384,
                                        ega_screen.ega_pixels + start + size_t(r) * 384 + 320);
    }
}

TEST_F(Endings, Episode1DrawsTheLampOverTheFinalePicture) {
    start(EPISODE_1);
    seen_at_first_bitmap.clear();
    endings.step_observer = record_and_look;
    ep_ending_1();
    ASSERT_EQ(seen_at_first_bitmap.size(), size_t(320 * 200));
    // The finale as the file holds it, with bitmap 12 at column 14 (80 pixels into the view,
    // whose left edge is column 4) and row 0, and the first window's rows erased to glyph 0.
    const std::string file = sample_finale_picture(EPISODE_1);
    static uint8_t planes[PICTURE_PLANES_SIZE];
    decode_picture(reinterpret_cast<const uint8_t*>(file.data()), file.size(), planes);
    std::vector<uint8_t> want(320 * 200);
    picture_to_pixels(planes, want.data());
    const SampleArt::Bitmap& lamp = sample_art(EPISODE_1).bitmaps[12];
    for (int y = 0; y < lamp.height; ++y)
        for (int x = 0; x < lamp.width * 8; ++x)
            want[size_t(y) * 320 + 80 + x] = lamp.pixels[size_t(y) * lamp.width * 8 + x];
    for (int y = 0; y < 80; ++y) // rows 0..9 hold no window
        EXPECT_TRUE(std::equal(want.begin() + y * 320, want.begin() + y * 320 + 320,
                               seen_at_first_bitmap.begin() + y * 320))
            << "pixel row " << y;
}

TEST_F(Endings, HandlersAreBoundForTheirEpisodes) {
    void (*const expected[3])() = {ep_ending_1, ep_ending_2, ep_ending_3};
    for (int ep : {EPISODE_1, EPISODE_2, EPISODE_3}) {
        startup.episode = ep;
        install_episode_handlers();
        EXPECT_EQ(episode_binding.ep_ending, expected[ep]);
        EXPECT_EQ(level_loop.level16_story_screen, ep == EPISODE_3 ? ep3_level16_story : nullptr);
    }
    level_loop_reset();
}

// Episode 3's dialogue over level 16.
class Level16Story : public Endings {
protected:
    void SetUp() override {
        Endings::SetUp();
        start(EPISODE_3);
        load_level(16);
        set_view(0, 0);
        pace_frame();
        refresh_screen();
        ep3_creatures.targets_destroyed = 5;
        player_state.prev_jump = player_state.prev_pogo = 0;
    }
    void TearDown() override {
        ep3_creatures_reset();
        player_state.prev_jump = player_state.prev_pogo = 0;
        Endings::TearDown();
    }
};

const std::vector<std::string> story_script = {
    "sound 44",           "sound 33",           "sound_wait",         "window 21 20 27 22",
    "lines 1k",           "wait_skippable 180", "window 17 20 30 22", "lines 1k",
    "wait_skippable 180", "window 14 20 33 22", "lines 1k",           "wait_skippable 240",
    "window 4 18 43 24",  "lines 5k",           "wait_skippable 240", "window 4 18 43 24",
    "lines 5k",           "wait_skippable 240", "window 8 19 40 22",  "lines 2k",
    "wait_skippable 180", "window 6 16 42 21",  "lines 4k",           "wait_skippable 180",
    "window 6 20 41 22",  "lines 1k",           "wait_skippable 180", "window 4 17 43 21",
    "lines 3k",           "wait_skippable 240",
};

TEST_F(Level16Story, NinePanelsEachTypedAndHeld) {
    ep3_level16_story();
    EXPECT_EQ(script_of(steps), story_script);
    expect_lines_fit(steps);
    EXPECT_EQ(ep3_creatures.targets_destroyed, 0);
    EXPECT_EQ(steps.back().step, "refresh") << "the scene ends with a refresh";
    // Each later panel first refreshes away the window before it.
    const size_t second = find_step(steps, "window 17 20 30 22");
    ASSERT_GE(second, 2u);
    EXPECT_EQ(steps[second - 2].step, "refresh");
    EXPECT_EQ(steps[second - 1].step, "invalidate");
    // Panel 1's hold lasts 180 refreshes on the virtual clock.
    const size_t hold = find_step(steps, "wait_skippable 180");
    expect_refreshes_between(steps, hold, hold + 1, 180);
}

TEST_F(Level16Story, ASkipEndsTheSceneAtOnce) {
    struct Case {
        const char* name;
        Trigger trigger;
        const char* last_script_step; // the last step before the closing refresh
        bool prev_set;                // prev_jump and prev_pogo set
    } const cases[] = {
        {"a space typed during panel 4", {"lines 5k", 0, SCAN_SPACE, false, false, false}, "lines 5k", false},
        {"a space held through panel 2's hold",
         {"wait_skippable 180", 0, SCAN_SPACE, true, false, false},
         "wait_skippable 180",
         true},
        {"Escape in panel 1", {"lines 1k", 0, SCAN_ESC, false, false, false}, "lines 1k", false},
        {"a joystick button in panel 3's hold",
         {"wait_skippable 240", 500, 0, true, true, false},
         "wait_skippable 240",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trigger t = c.trigger;
        // Panel 4 is typed for ten characters before the space; panel 2's hold is the second.
        if (std::string(c.name).find("panel 4") != std::string::npos)
            t.after_ms = uint32_t(10 * 6 * refresh_us() / 1000);
        if (std::string(c.name).find("panel 2") != std::string::npos) {
            t.when = "window 17 20 30 22";
            t.after_ms = uint32_t(13 * 6 * refresh_us() / 1000); // "Who is this?" typed, then held
        }
        triggers.push_back(t);
        ep3_level16_story();
        const std::vector<std::string> s = script_of(steps);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back(), c.last_script_step);
        EXPECT_EQ(steps.back().step, "refresh");
        EXPECT_EQ(player_state.prev_jump, c.prev_set ? 1 : 0);
        EXPECT_EQ(player_state.prev_pogo, c.prev_set ? 1 : 0);
        if (!c.trigger.held) {
            EXPECT_EQ(input.last_key, 0) << "the keys are cleared";
        }
        if (std::string(c.name).find("panel 4") != std::string::npos) {
            EXPECT_EQ(s.size(), 14u) << "panel 4 is the last begun";
            EXPECT_LT(text_window.text_col - text_window.text_margin, 36) << "its first line is cut short";
            EXPECT_GT(text_window.text_col - text_window.text_margin, 5);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Level16Story, OtherKeysDoNotSkip) {
    triggers.push_back({"lines 1k", 0, 0x1E /* A */, false, false, false});
    ep3_level16_story();
    EXPECT_EQ(script_of(steps), story_script);
}
