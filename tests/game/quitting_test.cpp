// Quitting and the debug keys with the keys a player presses: the quit prompt's answers on the
// title and in play, the normal quit's exit screen with the control panel written, a fatal
// error showing only its message, the cheat and the god-mode switch.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/actors.h"
#include "game/debug_keys.h"
#include "game/fatal_error.h"
#include "game/later_screens.h"
#include "game/text_viewer.h"
#include "game_screen_fixture.h"
#include "pc/console.h"
#include "startup/host.h"
#include "support/fatal_screen.h"
#include "support/no_file_override.h"

using namespace game_screen;

namespace {

// Drives the quit prompt, the fatal error screens and the debug keys with scripted keys, then
// checks what they leave behind. Endings that terminate the process run inside EXPECT_EXIT
// children: child() registers report_end() with atexit, so the one-line report reaches stderr on
// the way out and the parent matches it. The prompts and windows that return are checked
// in-process through the fixture's captured shots. The level number picks the wording: 90 gets
// "Quit (Y/N)?", while 80 and the ordinary levels get "Quit to (D)os or".
constexpr int TITLE_LEVEL = 90, WORLD_MAP_LEVEL = 80;

// Seven leading bytes, then 4000 bytes for 80 x 25 cells of two bytes each, character first and
// attribute second. Static storage keeps the pointer put into episode_binding valid after SetUp()
// returns.
uint8_t exit_screen[7 + 4000];

class Quitting : public GameScreens {
protected:
    void SetUp() override {
        GameScreens::SetUp();
        std::memset(exit_screen, 0, sizeof exit_screen);
        const char* line = "EXIT SCREEN OF THE EPISODE";
        for (int i = 0; line[i]; ++i) {
            // Character i goes to byte 7 + 2 * i and its attribute to the byte after: the first E
            // lands at 7 with its attribute at 8, the X at 9 and 10.
            exit_screen[7 + 2 * i] = uint8_t(line[i]);
            exit_screen[7 + 2 * i + 1] = 0x1F;
        }
        episode_binding.exit_screen = exit_screen;
    }
    void TearDown() override {
        host_hooks_reset();
        GameScreens::TearDown();
    }
    void prompt_on(int level, std::initializer_list<uint8_t> answer) {
        level_state.level_number = uint16_t(level);
        keys(answer);
    }
};

bool exists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0;
}

// In the child: what the end left behind, on one line for the parent to match.
void report_end() {
    // Only the top row is collected. Cells are character and attribute pairs, hence the step of
    // two.
    std::string line;
    for (int c = 0; c < TEXT_COLS; ++c)
        line += char(text_console.text_cells[c * 2]);
    // Unused cells may hold blanks or, as in exit_screen, zero bytes. Both are trimmed so that the
    // closing bracket in the pattern follows the text directly.
    while (!line.empty() && (line.back() == ' ' || line.back() == 0))
        line.pop_back();
    // The cursor is stored from 0 and reported from 1, so column 0, row 22 prints as 1,23. It goes
    // to stderr because that is the stream a death test matches.
    std::fprintf(stderr, "end: ctlpanel=%d cfg=%d cursor=%d,%d screen=[%s]\n", exists("CTLPANEL.LM1"),
                 exists("brambleby-lumo.cfg"), text_console.cursor_col + 1, text_console.cursor_row + 1,
                 line.c_str());
}

void child() {
    test_state::prepare_fatal_screen_child();
    std::atexit(report_end);
}

} // namespace

TEST_F(Quitting, AnswersThatKeepThePlaying) {
    const struct {
        const char* what;
        int level;
        uint8_t key;
        const char* prompt;
        int abort_game;
    } cases[] = {
        {"N on the title", TITLE_LEVEL, SCAN_N, "Quit (Y/N)?", 0},
        {"D on the title is no answer there", TITLE_LEVEL, SCAN_KEY_D, "Quit (Y/N)?", 0},
        {"T on the map quits to the title", WORLD_MAP_LEVEL, SCAN_T, "Quit to (D)os or", 1},
        {"T in a level", 3, SCAN_T, "Quit to (D)os or", 1},
        {"Y in a level is no answer there", 3, SCAN_Y, "Quit to (D)os or", 0},
        {"any other key on the map", WORLD_MAP_LEVEL, SCAN_X, "Quit to (D)os or", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The T cases leave this at 1, which would carry over into the cases that expect 0.
        controls.abort_game = 0;
        shots.clear();
        at_ms = host_ticks() + 500;
        prompt_on(c.level, {c.key});
        quit_prompt();
        // Shows that the prompt did read the key. Without this, an expected abort_game of 0 could
        // also come from an answer that was never looked at.
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(std::vector<std::string>{c.prompt}, prompts());
        EXPECT_EQ(c.abort_game, controls.abort_game);
    }
}

// Exit code 3 marks a prompt that returned, so a key that fails to quit cannot pass for the
// expected code 0.
void quit_with(int level, uint8_t key) {
    child();
    level_state.level_number = uint16_t(level);
    script.push_back({1500, key, true});
    quit_prompt();
    std::exit(3); // not reached
}

TEST_F(Quitting, TheQuitToDosShowsTheExitScreenAndWritesTheControlPanel) {
    // In this style the child starts the test program afresh and runs this test again, SetUp()
    // included, up to the EXPECT_EXIT concerned.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const end = "end: ctlpanel=1 cfg=1 cursor=1,23 screen=\\[EXIT SCREEN OF THE EPISODE\\]";
    EXPECT_EXIT(quit_with(TITLE_LEVEL, SCAN_Y), ::testing::ExitedWithCode(0), end);
    EXPECT_EXIT(quit_with(WORLD_MAP_LEVEL, SCAN_KEY_D), ::testing::ExitedWithCode(0), end);
    EXPECT_EXIT(quit_with(5, SCAN_KEY_D), ::testing::ExitedWithCode(0), end);
}

void fail_with(void (*cause)()) {
    child();
    cause();
    std::exit(3); // not reached
}

TEST_F(Quitting, AFatalErrorShowsOnlyItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        void (*cause)();
        const char* screen;
    } cases[] = {
        {[] { fatal_error("Something went wrong!"); }, "Something went wrong!"},
        {[] { bad_think(); }, "Bad think pointer!"},
        {[] { bad_contact(nullptr, nullptr); }, "Bad contact pointer!"},
        {[] {
             uint8_t* text = nullptr;
             size_t size = 0;
             load_text_file("NOSUCHTEXT.LM1", &text, &size);
         },
         "Missing a text file!"},
    };
    for (const auto& c : cases) {
        // A fatal error also exits with code 0, so the report has to tell it from a normal quit:
        // ctlpanel is 0 here and 1 there. The message enters the pattern unescaped, which works
        // while it holds no regex operators.
        const std::string end =
            std::string("end: ctlpanel=0 cfg=1 cursor=1,23 screen=\\[") + c.screen + "\\]";
        EXPECT_EXIT(fail_with(c.cause), ::testing::ExitedWithCode(0), end) << c.screen;
    }
}

// The exit code tells the outcomes apart: 0 from the fatal screen, 3 when the load returned, 7
// when the override could not be dropped.
void load_text_in_child(const char* name, bool without_override) {
    child();
    // Declared outside the condition so that the object still exists while the file is loaded.
    std::optional<test_state::WithoutFileOverride> no_override;
    if (without_override && !no_override.emplace().ok()) std::exit(7);
    uint8_t* text = nullptr;
    size_t size = 0;
    load_text_file(name, &text, &size);
    std::fprintf(stderr, "loaded %zu bytes\n", size);
    std::exit(3);
}

// Whatever keeps a text file from being read, the screen is "Missing a text file!" and the log
// names the file and the reason; a directory in the file's place is no size to allocate.
TEST_F(Quitting, ATextFileThatCannotBeReadIsNamedInTheLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::create_directories("GAMEDATA/LUMO1");
    set_data_dir(EPISODE_1);
    const struct {
        const char* what;
        const char* name;
        // Creates the obstacle at the path; null leaves the file missing. The link's target is
        // relative to its own folder, so PREVIEWS.LM1 points to itself and opening it loops.
        void (*make)(const std::string& path);
        const char* logged;
    } cases[] = {
        {"missing", "HELPTEXT.LM1", nullptr, "Text file GAMEDATA/LUMO1/HELPTEXT.LM1 is missing."},
        {"a directory", "STORYTXT.LM1", [](const std::string& p) { std::filesystem::create_directory(p); },
         "Text file GAMEDATA/LUMO1/STORYTXT.LM1 cannot be read \\(Is a directory\\)."},
        {"no read permission", "ENDTEXT.LM1",
         [](const std::string& p) {
             std::ofstream(p) << "The end.\x1a";
             // Write permission alone makes opening for reading fail, but not for a user such as
             // root who bypasses mode bits. That is why the cases with a make function load
             // without the override.
             std::filesystem::permissions(p, std::filesystem::perms::owner_write);
         },
         "Text file GAMEDATA/LUMO1/ENDTEXT.LM1 cannot be opened \\(Permission denied\\)."},
        {"a symbolic link loop", "PREVIEWS.LM1",
         [](const std::string& p) { std::filesystem::create_symlink("PREVIEWS.LM1", p); },
         "Text file GAMEDATA/LUMO1/PREVIEWS.LM1 cannot be opened \\(Too many levels of symbolic links\\)."},
        {"larger than any text", "HELPTEXT.LM1",
         [](const std::string& p) { std::ofstream(p) << std::string(70000, 'a'); },
         "Text file GAMEDATA/LUMO1/HELPTEXT.LM1 is 70000 bytes long, more than the 65535 bytes a text can "
         "have."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = std::string("GAMEDATA/LUMO1/") + c.name;
        // Clears whatever stands at the path first, since creating a symbolic link over an
        // existing entry would throw.
        std::filesystem::remove(path);
        if (c.make) c.make(path);
        // The middle of the pattern accepts any further output, line breaks included, between the
        // logged error and the final report.
        EXPECT_EXIT(load_text_in_child(c.name, c.make != nullptr), ::testing::ExitedWithCode(0),
                    std::string("Error: ") + c.logged + "\n(.|\n)*end: ctlpanel=0 cfg=1 cursor=1,23 " +
                        "screen=\\[Missing a text file!\\]");
    }
    // A text of the largest size still loads.
    std::ofstream("GAMEDATA/LUMO1/HELPTEXT.LM1") << std::string(65535, 'a');
    // 65535 is the limit itself and still accepted; code 3 shows that load_text_file() returned.
    EXPECT_EXIT(load_text_in_child("HELPTEXT.LM1", false), ::testing::ExitedWithCode(3),
                "loaded 65535 bytes");
}

TEST_F(Quitting, TheCheatGivesAmmunitionKeysAndThePogoStick) {
    const struct {
        int episode;
        const char* second_line;
    } cases[] = {
        {EPISODE_1, "You just got a pogo stick,"},
        {EPISODE_2, "You just got all the"},
        {EPISODE_3, "You just got all the"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode + 1);
        startup.episode = c.episode;
        game_state_reset();
        reset_game_state();
        // Cleared after both resets, so the 1 expected below can only come from the cheat,
        // whatever an episode starts with.
        game_state.has_pogo = 0;
        shots.clear();
        for (uint8_t k : cheat_keys)
            input.key_down[k] = 1;
        at_ms = host_ticks() + 500;
        keys({SCAN_ENTER});
        // The window waits for Enter while host time passes, yet the game clock must read the same
        // before and after.
        const uint32_t clock = game_clock();
        check_debug_keys();
        EXPECT_EQ(clock, game_clock());
        ASSERT_EQ(1u, shots.size());
        EXPECT_EQ("You are now cheating!", first_line(shots[0]));
        const TextWindowState& w = shots[0].window;
        // Compares just as many characters as the expected text has, 20 for "You just got all
        // the", starting one column inside the window's left edge.
        EXPECT_EQ(c.second_line,
                  row_text(shots[0], w.window_left + 1, w.window_top + 2, int(std::strlen(c.second_line))));
        EXPECT_EQ(100, game_state.ammo);
        for (int16_t k : game_state.keys)
            EXPECT_EQ(1, k);
        EXPECT_EQ(1, game_state.has_pogo);
        for (uint8_t k : cheat_keys)
            EXPECT_EQ(0, input.key_down[k]) << "the held keys were left for the rest of the frame";
    }
}

TEST_F(Quitting, TheGodModeSwitchTogglesOncePerPress) {
    const char* const expected[] = {"God mode enabled", "God mode disabled", "God mode enabled"};
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(testing::Message() << "press " << press + 1);
        shots.clear();
        // The switch uses up a press, so setting the keys to 1 again counts as a new one. Presses
        // 0, 1 and 2 leave god_mode at 1, 0 and 1.
        for (uint8_t k : god_mode_keys)
            input.key_down[k] = 1;
        input.key_down[SCAN_SPACE] = 1; // the status key is not looked at in the same frame
        at_ms = host_ticks() + 500;
        keys({SCAN_ENTER});
        check_debug_keys();
        ASSERT_EQ(1u, shots.size());
        EXPECT_EQ(expected[press], first_line(shots[0]));
        EXPECT_EQ(press % 2 == 0 ? 1 : 0, player_state.god_mode);
        // The keys are still held, but the switch saw them once: the next frame does nothing.
        check_debug_keys();
        EXPECT_EQ(1u, shots.size());
        EXPECT_EQ(press % 2 == 0 ? 1 : 0, player_state.god_mode);
    }
}

TEST_F(Quitting, TheStatusKeyOpensTheEpisodesWindow) {
    // Static so that the lambda can count without a capture. It is set to 0 separately because a
    // static keeps its value if the test is repeated in one process.
    static int opened;
    opened = 0;
    episode_binding.ep_status_window = [] { ++opened; };
    check_debug_keys();
    EXPECT_EQ(0, opened);
    input.key_down[SCAN_SPACE] = 1;
    check_debug_keys();
    EXPECT_EQ(1, opened);
}
