// Saving on the world map and continuing from the main menu with the keys a player presses:
// each prompt's answers, the files written (atomically, and a failed write said so) and the
// refusals that leave the game state as it was.
#include <filesystem>

#include "game/saved_games.h"
#include "game_screen_fixture.h"
#include "startup/host.h"

using namespace game_screen;

namespace {

// Map positions count 4096 units to a tile, so 20 * TILE + 300 is 82220: column 20 and 300 units
// into it.
constexpr int32_t TILE = 4096;

class SavedGames : public GameScreens {
protected:
    void SetUp() override {
        GameScreens::SetUp();
        set_data_dir(EPISODE_1);
        // The map's size matters to the tests below: with 40 columns, numbered 0 to 39, a hero at
        // column 40 is the first one too far right.
        write_world_map(40, 30);
    }

    // LEVEL80.LM1 of width x height tiles, its planes all zero.
    static void write_world_map(int width, int height) {
        std::filesystem::create_directories("GAMEDATA/LUMO1");
        // A header of 16 words comes first, then two planes of one word per cell. For 40 x 30 that
        // is 16 + 2 * 1200 = 2416 words.
        std::vector<uint16_t> words(16 + 2 * size_t(width) * height, 0);
        words[0] = uint16_t(width);
        words[1] = uint16_t(height);
        // The size of one plane in bytes, two per cell: 2400 for the 1200 cells.
        words[7] = uint16_t(width * height * 2);
        std::string file(4, '\0');
        // The file opens with the length in bytes of the words that follow, lowest byte first:
        // 2416 words are 4832 bytes, 0x12E0, stored as E0 12 00 00.
        const uint32_t bytes = uint32_t(words.size() * 2);
        for (int i = 0; i < 4; ++i)
            file[size_t(i)] = char(bytes >> (8 * i));
        for (uint16_t w : words)
            file += std::string{char(w & 0xFF), char(w >> 8)};
        write_file("GAMEDATA/LUMO1/LEVEL80.LM1", file);
    }

    // A game in play on the map: every field its own value.
    static void play_some() {
        // Only the listed fields are set and nothing is reset first, so a test that needs other
        // values has to change them after this call.
        GameState& s = game_state;
        s.lives = 6;
        s.ammo = 17;
        s.score = 123456;
        s.has_pogo = 1;
        s.keys[1] = 1;
        s.ship_parts[1] = 1; // behaviour 12
        s.ship_parts[3] = 1; // behaviour 14
        s.levels_done[4] = 1;
        s.targets_hit[6] = 1;
        s.game_state_reserved = 0x1234;
        s.on_world_map = 1;
        // The 300 units past the tile's edge would be lost if a position were kept in whole tiles,
        // and the comparisons would show it.
        world_map.map_x = 20 * TILE + 300;
        world_map.map_y = 9 * TILE;
        world_map.map_scroll_x = 11 * TILE + 300;
        world_map.map_scroll_y = 6 * TILE;
    }

    // Games are compared in their written form, so one string comparison covers whatever
    // write_saved_game puts into the buffer.
    static std::string bytes_of(const SavedGame& g) {
        uint8_t b[SAVED_GAME_SIZE];
        write_saved_game(g, b);
        return std::string(reinterpret_cast<char*>(b), sizeof b);
    }
    // Reads the live state at the moment of the call. Saving copies the map position into that
    // state, so the expected bytes must be taken after save_game.
    static std::string state_bytes() { return bytes_of(game_state_saved_game()); }
};

// Has the length of a real position but a filling that play_some never produces, so a test can
// tell an untouched file from a rewritten one.
const std::string old_position(SAVED_GAME_SIZE, '\x01');

} // namespace

TEST_F(SavedGames, SavingOffTheWorldMapIsRefused) {
    play_some();
    // Has to follow play_some, which puts the game on the map.
    game_state.on_world_map = 0;
    keys({SCAN_ENTER});
    save_game();
    EXPECT_EQ(std::vector<std::string>{"You can SAVE the game"}, prompts());
    EXPECT_TRUE(all_keys_used());
    // Only the directory made in SetUp is there: the refusal leaves neither a position nor a
    // temporary file behind.
    EXPECT_EQ(std::vector<std::string>{"GAMEDATA"}, listing());
}

TEST_F(SavedGames, APositionHoldsTheGameWithTheMapPosition) {
    play_some();
    keys({SCAN_X, SCAN_3, SCAN_ENTER}); // a key that is no position is passed over
    save_game();
    EXPECT_EQ((std::vector<std::string>{"Which game position", "Which game position",
                                        "You can continue this game"}),
              prompts());
    EXPECT_TRUE(all_keys_used());
    // Saving first copies the map position from world_map into the game state; the file is then
    // compared with that updated state.
    EXPECT_EQ(world_map.map_x, game_state.saved_map_x);
    EXPECT_EQ(world_map.map_y, game_state.saved_map_y);
    EXPECT_EQ(world_map.map_scroll_x, game_state.saved_map_scroll_x);
    EXPECT_EQ(world_map.map_scroll_y, game_state.saved_map_scroll_y);
    const std::string file = read_file("SAVED3.LM1");
    ASSERT_EQ(size_t(SAVED_GAME_SIZE), file.size());
    EXPECT_EQ(state_bytes(), file);
    EXPECT_EQ(std::vector<std::string>({"GAMEDATA", "SAVED3.LM1"}), listing());
}

TEST_F(SavedGames, TheOverwriteQuestionsAnswers) {
    const struct {
        const char* what;
        std::vector<uint8_t> keys;
        std::vector<std::string> prompts;
        bool position_3_written, position_4_written;
    } cases[] = {
        {"Esc at the position", {SCAN_ESC}, {"Which game position"}, false, false},
        {"Esc at the question",
         {SCAN_3, SCAN_ESC},
         {"Which game position", "That game position"},
         false,
         false},
        {"N asks for the position again",
         {SCAN_3, SCAN_N, SCAN_ESC},
         {"Which game position", "That game position", "Which game position"},
         false,
         false},
        {"N, then a free position",
         {SCAN_3, SCAN_N, SCAN_4, SCAN_ENTER},
         {"Which game position", "That game position", "Which game position", "You can continue this game"},
         false,
         true},
        {"Y after a key that is no answer",
         {SCAN_3, SCAN_X, SCAN_Y, SCAN_ENTER},
         {"Which game position", "That game position", "That game position", "You can continue this game"},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with position 4 free and position 3 taken, whatever the case before it
        // wrote.
        std::filesystem::remove("SAVED4.LM1");
        write_file("SAVED3.LM1", old_position);
        play_some();
        script.clear();
        script_pos = 0;
        shots.clear();
        // The host clock runs on from case to case, so the time for the new keys is set 500 ms
        // past its present reading.
        at_ms = host_ticks() + 500;
        for (uint8_t k : c.keys)
            keys({k});
        save_game();
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(c.prompts, prompts());
        EXPECT_EQ(c.position_3_written ? state_bytes() : old_position, read_file("SAVED3.LM1"));
        EXPECT_EQ(c.position_4_written, std::filesystem::exists("SAVED4.LM1"));
        if (c.position_4_written) {
            EXPECT_EQ(state_bytes(), read_file("SAVED4.LM1"));
        }
    }
}

// The new file is written beside the old one and renamed over it: when that cannot be done the
// old position stays whole, and the player is told that nothing was saved.
TEST_F(SavedGames, AFailedWriteKeepsTheOldPositionAndSaysSo) {
    write_file("SAVED3.LM1", old_position);
    // A directory under the temporary file's name keeps that file from being created, so the write
    // fails before the old position is touched.
    std::filesystem::create_directory("SAVED3.LM1.tmp");
    play_some();
    // Y agrees to the overwrite, so only the failed write can keep the old file; Enter answers the
    // message about it.
    keys({SCAN_3, SCAN_Y, SCAN_ENTER});
    save_game();
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(
        (std::vector<std::string>{"Which game position", "That game position", "The game could not be"}),
        prompts());
    EXPECT_EQ(old_position, read_file("SAVED3.LM1"));
}

TEST_F(SavedGames, ASavedGameContinuesWithTheSameState) {
    play_some();
    keys({SCAN_9, SCAN_ENTER});
    save_game();
    const std::string saved = state_bytes();

    // The state is wiped so that the comparison after the restore can hold only if the values came
    // from the file.
    game_state_reset();
    reset_game_state();
    text_window.text_col = 15, text_window.text_row = 8; // the main menu's cursor
    keys({SCAN_9});
    EXPECT_EQ(1, restore_game());
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(saved, state_bytes());
    EXPECT_EQ(1, game_state.game_restored);
}

TEST_F(SavedGames, RefusedFilesLeaveTheStateAsItWas) {
    uint8_t good[SAVED_GAME_SIZE];
    play_some();
    // No save is made here, so the map position is put into the state by hand; each bad file then
    // differs from this good one in a single respect.
    game_state_keep_map_position(world_map.map_x, world_map.map_y, world_map.map_scroll_x,
                                 world_map.map_scroll_y);
    write_saved_game(game_state_saved_game(), good);
    const std::string whole(reinterpret_cast<char*>(good), sizeof good);
    SavedGame off_map = game_state_saved_game();
    off_map.saved_map_x = 40 * TILE; // one column right of the 40-column map
    SavedGame no_lives_left = game_state_saved_game();
    // As a signed 16-bit number 0xFFFF is -1, the count left after dying with no lives in reserve.
    no_lives_left.lives = 0xFFFF;

    // A whole position is 92 bytes; these two files miss that length by one byte on either side.
    write_file("SAVED2.LM1", whole.substr(0, 91));
    write_file("SAVED3.LM1", whole + "x");
    write_file("SAVED4.LM1", bytes_of(off_map));
    write_file("SAVED5.LM1", bytes_of(no_lives_left));
    std::filesystem::create_directory("SAVED6.LM1");
    // Each link names the other, so opening either one fails although the name exists, unlike a
    // position never saved.
    std::filesystem::create_symlink("SAVED8.LM1", "SAVED7.LM1"); // a loop of two links
    std::filesystem::create_symlink("SAVED7.LM1", "SAVED8.LM1");

    const struct {
        const char* what;
        // Scan codes of the digit keys run one ahead of the digit: 0x03 is key 2 and so picks
        // SAVED2.LM1.
        uint8_t key;
        const char* message;
    } cases[] = {
        {"a position never saved", SCAN_1, "  That game hasn't"},
        {"91 bytes", 0x03, "That file is incompatible"},
        {"93 bytes", SCAN_3, "That file is incompatible"},
        {"the hero off the map", 0x05, "That file is incompatible"},
        {"negative lives", 0x06, "That file is incompatible"},
        {"a directory", 0x07, "  That game position"},
        {"a loop of links", 0x08, "  That game position"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game_state_reset();
        reset_game_state();
        const std::string before = state_bytes();
        script.clear();
        script_pos = 0;
        shots.clear();
        at_ms = host_ticks() + 500;
        // Enter closes the refusal's message, which brings the question back, and Esc then leaves
        // it with result 0.
        keys({c.key, SCAN_ENTER, SCAN_ESC});
        EXPECT_EQ(0, restore_game());
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ((std::vector<std::string>{"  Continue Which Game?", c.message, "  Continue Which Game?"}),
                  prompts());
        EXPECT_EQ(before, state_bytes());
        EXPECT_EQ(0, game_state.game_restored);
    }
    // The unreadable positions are left as they were.
    EXPECT_TRUE(std::filesystem::is_directory("SAVED6.LM1"));
    // Both checks look at the link itself; following it would only run round the loop.
    EXPECT_TRUE(std::filesystem::is_symlink("SAVED7.LM1"));
    EXPECT_EQ("SAVED8.LM1", std::filesystem::read_symlink("SAVED7.LM1").string());
}

// A position that is there but cannot be read has been saved all the same: saving over it asks
// first, and an answer of N leaves it as it was.
TEST_F(SavedGames, APositionThatCannotBeReadStillExists) {
    std::filesystem::create_symlink("SAVED5.LM1", "SAVED4.LM1");
    std::filesystem::create_symlink("SAVED4.LM1", "SAVED5.LM1");
    play_some();
    keys({SCAN_4, SCAN_N, SCAN_ESC});
    save_game();
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ((std::vector<std::string>{"Which game position", "That game position", "Which game position"}),
              prompts());
    // A save renamed over the name would have put a regular file in the link's place.
    EXPECT_TRUE(std::filesystem::is_symlink("SAVED4.LM1"));
    EXPECT_EQ("SAVED5.LM1", std::filesystem::read_symlink("SAVED4.LM1").string());
}

// A position its owner has made read-only is left as it is, whatever the answer.
TEST_F(SavedGames, AReadOnlyPositionIsLeftAsItIs) {
    write_file("SAVED3.LM1", old_position);
    // On POSIX systems renaming over a file needs write permission on its directory, not on the
    // file, so the mode alone would not stop the replacement. The warning checked below shows that
    // the save code refused it.
    std::filesystem::permissions("SAVED3.LM1", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    play_some();
    keys({SCAN_3, SCAN_Y, SCAN_ENTER});
    testing::internal::CaptureStderr();
    save_game();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(
        (std::vector<std::string>{"Which game position", "That game position", "The game could not be"}),
        prompts());
    EXPECT_EQ(old_position, read_file("SAVED3.LM1"));
    EXPECT_EQ("Warning: SAVED3.LM1 is read-only; it is left as it is.\n", log);
}

TEST_F(SavedGames, ARefusedFileLetsThePlayerChooseAnother) {
    play_some();
    keys({SCAN_3, SCAN_ENTER});
    save_game();
    const std::string saved = state_bytes();
    game_state_reset();
    write_file("SAVED1.LM1", "short");
    // Drops the prompts of the save above, so that only those of the restore are compared.
    shots.clear();
    keys({SCAN_1, SCAN_ENTER, SCAN_3});
    EXPECT_EQ(1, restore_game());
    EXPECT_EQ((std::vector<std::string>{"  Continue Which Game?", "That file is incompatible",
                                        "  Continue Which Game?"}),
              prompts());
    EXPECT_EQ(saved, state_bytes());
}
