// The three episodes' status windows as the key press that closes them finds the screen: the
// labels, the score and the next extra life, the lives icons up to each episode's limit, the
// items as tiles at their places, the names of episode 2's targets, episode 3's ankh time, and
// the game clock put back afterwards.
#include "game/status_windows.h"
#include "game_screen_fixture.h"

using namespace game_screen;

namespace {

// More than the highest tile number expected below, 450.
constexpr int TILES = 500;
constexpr uint8_t ICON_COLOUR = 13;

class StatusWindows : public GameScreens {
protected:
    void SetUp() override {
        GameScreens::SetUp();
        // Tile t: its first three pixels spell t; sprite 0 (the lives icon) is 16 x 16 of one colour.
        gfx.tile_count = TILES;
        // Tiles are 16 x 16 at one byte a pixel, hence 256 bytes each; one blank tile follows the
        // counted ones.
        gfx.tiles.assign(size_t(TILES + 1) * 256, 0);
        for (int t = 0; t < TILES; ++t) {
            uint8_t* p = gfx.tiles.data() + size_t(t) * 256;
            // Tile 424 is 0x1A8, so its pixels are 8, 10 and 1, and tile_at puts them together
            // again as 8 + 160 + 256.
            p[0] = t & 15, p[1] = (t >> 4) & 15, p[2] = uint8_t(t >> 8);
            // Marks the picture as a tile; tile_at takes any other value in the fourth pixel as no
            // tile.
            p[3] = 15;
        }
        gfx.sprite_count = 1;
        gfx.sprite_table.assign(4, SpriteEntry{});
        // The width counts units of eight pixels, so 2 stands for 16 pixels, while the height is
        // in pixel rows.
        gfx.sprite_table[0].width = 2;
        gfx.sprite_table[0].height = 16;
        gfx.sprite_start = {0};
        gfx.sprites.assign(16 * 16, ICON_COLOUR);
    }

    // Opens the episode's window, closes it with Enter, and returns the screen the key found.
    const Shot& open(int episode) {
        startup.episode = episode;
        keys({SCAN_ENTER});
        const uint32_t clock = game_clock();
        // Indexed by the episode number, which counts from 0.
        void (*const windows[3])() = {status_window_1, status_window_2, status_window_3};
        windows[episode]();
        EXPECT_EQ(clock, game_clock()) << "the time in the window counted as game time";
        EXPECT_EQ(1u, shots.size());
        // One cell inside the frame: L and T are the column and row of the first interior cell,
        // and the positions in the tests count from there.
        L = shots.back().window.window_left + 1;
        T = shots.back().window.window_top + 1;
        return shots.back();
    }
    // The tile at (col, pixel row y) of a shot, or -1 where none is drawn.
    static int tile_at(const Shot& s, int col, int y) {
        // A screen row is 384 bytes, one per pixel, and a text column is eight pixels wide; y
        // counts pixels, so tiles may lie between text rows.
        const uint8_t* p = s.pixels.data() + s.draw_offset + y * 384 + col * 8;
        if (p[3] != 15) return -1;
        return p[0] | (p[1] << 4) | (p[2] << 8);
    }
    static int icons(const Shot& s, int col, int row) {
        // Icons are two columns wide, so the top left pixel of each place is looked at. Twelve
        // places are tried, more than the largest limit of nine, so icons drawn beyond a limit
        // would be counted.
        int n = 0;
        for (int k = 0; k < 12; ++k)
            if (s.pixels[s.draw_offset + 8 * row * 384 + (col + 2 * k) * 8] == ICON_COLOUR) ++n;
        return n;
    }
    // Covers the 28 interior cells; valid only after open has set L and T.
    std::string row(const Shot& s, int r, int* highlighted = nullptr) const {
        return row_text(s, L, T + r, 28, highlighted);
    }

    int L = 0, T = 0;
};

} // namespace

TEST_F(StatusWindows, EpisodeOneWithEverything) {
    game_state.score = 45678;
    // The extra life is shown 20000 above this base: 40000 gives the 60000 expected in the second
    // row.
    game_state.life_base = 40000;
    game_state.lives = 7;
    game_state.ammo = 42;
    game_state.has_pogo = 1;
    game_state.ship_parts[0] = 1; // behaviour 11
    game_state.ship_parts[2] = 1; // behaviour 13
    game_state.keys[0] = game_state.keys[3] = 1;
    const Shot& s = open(EPISODE_1);
    EXPECT_EQ(13, s.window.window_bottom - s.window.window_top - 1);
    EXPECT_EQ(28, s.window.window_right - s.window.window_left - 1);
    int hl = 0;
    EXPECT_EQ("    SCORE     EXTRA LUMO AT ", row(s, 0, &hl));
    // The whole label row is highlighted, all 28 cells of it.
    EXPECT_EQ(28, hl);
    EXPECT_EQ("     45678           60000  ", row(s, 1));
    // Highlighted glyphs lie 128 above the plain ones, so a highlighted blank is what forms the
    // dividing lines.
    EXPECT_EQ(128 + ' ', glyph_at(s, L + 12, (T + 1) * 8));
    EXPECT_EQ("    LUMOS       SHIP PARTS  ", row(s, 2));
    EXPECT_EQ(" RAYGUN   POGO    KEYCARDS  ", row(s, 6));
    EXPECT_EQ(" CHARGE  ", row(s, 10).substr(0, 9));
    EXPECT_EQ("42", row(s, 11).substr(3, 2));
    EXPECT_EQ("     PLEASE PRESS A KEY     ", row(s, 12));
    for (int r : {7, 8, 9, 11})
        EXPECT_EQ(128 + ' ', glyph_at(s, L + 8, (T + r) * 8)) << "row T+" << r;
    for (int r : {3, 4, 5})
        EXPECT_EQ(128 + ' ', glyph_at(s, L + 14, (T + r) * 8)) << "row T+" << r;
    EXPECT_EQ(6, icons(s, L + 1, T + 3)) << "at most six lives icons";
    // Three text rows are 24 pixels high, so a 16-pixel tile is centred by starting 4 pixels down.
    const int parts_y = 8 * (T + 3) + 4;
    // A part held is tile 448 plus its index and a missing one is 321 plus its index: parts 0 and
    // 2 give 448 and 450, parts 1 and 3 give 322 and 324.
    EXPECT_EQ(448, tile_at(s, L + 16, parts_y));
    EXPECT_EQ(322, tile_at(s, L + 19, parts_y)) << "the missing part of behaviour 12";
    EXPECT_EQ(450, tile_at(s, L + 22, parts_y));
    EXPECT_EQ(324, tile_at(s, L + 25, parts_y));
    // Key n is tile 424 + n, laid out two by two with 18 pixels between the rows; keys 0 and 3
    // fill opposite corners.
    EXPECT_EQ(424, tile_at(s, L + 19, 8 * (T + 7) + 3));
    EXPECT_EQ(-1, tile_at(s, L + 23, 8 * (T + 7) + 3)) << "a key not held";
    EXPECT_EQ(-1, tile_at(s, L + 19, 8 * (T + 7) + 21));
    EXPECT_EQ(427, tile_at(s, L + 23, 8 * (T + 7) + 21));
    EXPECT_EQ(414, tile_at(s, L + 3, 8 * (T + 7) + 4));
    EXPECT_EQ(415, tile_at(s, L + 11, 8 * (T + 8) + 4));
}

TEST_F(StatusWindows, LivesIconsUpToEachEpisodesLimit) {
    const struct {
        int episode, lives, icons;
    } cases[] = {
        {EPISODE_1, 7, 6}, {EPISODE_2, 7, 7}, {EPISODE_3, 12, 9}, {EPISODE_1, 0, 0}, {EPISODE_2, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode + 1 << ", " << c.lives << " lives");
        // Wiped so that icons from a case with more lives cannot be counted in the next one.
        std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
        shots.clear();
        game_state.lives = uint16_t(c.lives);
        const Shot& s = open(c.episode);
        EXPECT_EQ(c.icons, icons(s, L + 1, T + 3));
    }
}

TEST_F(StatusWindows, EpisodeTwoShowsTheTargetsHit) {
    game_state.score = 7;
    game_state.ammo = 3;
    game_state.targets_hit[0] = game_state.targets_hit[7] = 1;
    game_state.keys[1] = game_state.keys[2] = 1;
    const Shot& s = open(EPISODE_2);
    EXPECT_EQ(12, s.window.window_bottom - s.window.window_top - 1);
    EXPECT_EQ("    LUMOS            PISTOL ", row(s, 2));
    EXPECT_EQ("   TARGETS SAVED      KEYS  ", row(s, 6));
    EXPECT_EQ("         7           20000  ", row(s, 1));
    // Names stand two to a row, even indexes on the left: target 0 is first in row 7, and target 7
    // is on the right in row 7 + 3 = 10. Targets not hit leave blanks.
    EXPECT_EQ("London", row(s, 7).substr(0, 6));
    EXPECT_EQ(std::string(18, ' '), row(s, 8).substr(0, 18));
    EXPECT_EQ(std::string(18, ' '), row(s, 9).substr(0, 18));
    EXPECT_EQ("          Wash D.C.", row(s, 10).substr(0, 19));
    EXPECT_EQ("     PLEASE PRESS A KEY     ", row(s, 11));
    for (int r : {3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(128 + ' ', glyph_at(s, L + 19, (T + r) * 8)) << "row T+" << r;
    EXPECT_EQ(414, tile_at(s, L + 21, 8 * (T + 3) + 4));
    EXPECT_EQ("3", row(s, 4).substr(24, 1));
    EXPECT_EQ(-1, tile_at(s, L + 21, 8 * (T + 7)));
    // The same key tiles as in episode 1, but the second row follows directly, 16 pixels down.
    EXPECT_EQ(425, tile_at(s, L + 25, 8 * (T + 7)));
    EXPECT_EQ(426, tile_at(s, L + 21, 8 * (T + 7) + 16));
    EXPECT_EQ(-1, tile_at(s, L + 25, 8 * (T + 7) + 16));
}

TEST_F(StatusWindows, EpisodeThreeShowsTheAnkhTime) {
    player_state.invincible = 300; // two whole units of 144 ticks
    game_state.ammo = 5;
    game_state.keys[0] = game_state.keys[2] = 1;
    const Shot& s = open(EPISODE_3);
    EXPECT_EQ(11, s.window.window_bottom - s.window.window_top - 1);
    EXPECT_EQ(" ANKH TIME      KEY CARDS   ", row(s, 6));
    EXPECT_EQ("     PLEASE PRESS A KEY     ", row(s, 10));
    // 300 ticks hold two units, 288 ticks; the 12 left over are not shown.
    EXPECT_EQ("2", row(s, 8).substr(7, 1));
    EXPECT_EQ("5", row(s, 4).substr(24, 1));
    for (int r : {7, 8, 9})
        EXPECT_EQ(128 + ' ', glyph_at(s, L + 11, (T + r) * 8)) << "row T+" << r;
    EXPECT_EQ(214, tile_at(s, L + 3, 8 * (T + 7) + 4));
    EXPECT_EQ(216, tile_at(s, L + 21, 8 * (T + 3) + 4));
    // Again 4 pixels into a band of three rows, the one starting at T + 7. The four keys stand
    // side by side, key n being tile 217 + n.
    const int keys_y = 8 * (T + 8) - 4;
    EXPECT_EQ(217, tile_at(s, L + 13, keys_y));
    EXPECT_EQ(-1, tile_at(s, L + 17, keys_y));
    EXPECT_EQ(219, tile_at(s, L + 21, keys_y));
    EXPECT_EQ(-1, tile_at(s, L + 25, keys_y));
}
