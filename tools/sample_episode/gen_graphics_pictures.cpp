// The sample bitmaps (title, loading, high-score, credit and ending pictures) and sprites (the
// hero, the map hero, creatures, shots, explosions, platforms, targets), and the whole art set.
#include <array>

#include "sample_episode/gen_graphics.h"
#include "sample_episode/gen_graphics_canvas.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

// ---- Bitmaps ----

enum BitmapRole {
    BM_TITLE,
    BM_ABOUT,
    BM_SCORES_TITLE,
    BM_SCORES_NAME,
    BM_SCORES_SCORE,
    BM_SCORES_EXTRA,
    BM_GAME_OVER,
    BM_CREDIT_A,
    BM_CREDIT_B,
    BM_CREDIT_C,
    BM_CREDIT_D,
    BM_CREDIT_E,
    // LUMO is the only panel drawn at scale 3. Its number differs by set, 10 in roles_classic and
    // 9 in roles_episode3, so look pictures up by role and not by a fixed number.
    BM_LOGO,
    BM_ENDING_A,
    BM_ENDING_B,
    BM_LOADING,
    // A number with no picture of its own: make_bitmap draws a grey panel with the number written
    // on it, so all twenty slots are filled.
    BM_SPARE
};

// Which picture each bitmap number holds. Sizes keep every picture inside the visible view at
// the place the game draws it.
const BitmapRole roles_classic[20] = {
    BM_TITLE,     BM_ABOUT,    BM_SPARE,    BM_SCORES_TITLE, BM_SCORES_NAME, BM_SCORES_SCORE, BM_SCORES_EXTRA,
    BM_GAME_OVER, BM_CREDIT_A, BM_CREDIT_B, BM_LOGO,         BM_SPARE,       BM_ENDING_A,     BM_ENDING_B,
    BM_LOADING,   BM_CREDIT_C, BM_CREDIT_E, BM_CREDIT_D,     BM_SPARE,       BM_SPARE};
// This set has no BM_SCORES_EXTRA, so from number 6 on the pictures sit lower than in
// roles_classic: game over is 6 instead of 7. BM_LOADING is entry 10 here and 14 there, and
// sample_loading_bitmap returns those two numbers, so move them together.
const BitmapRole roles_episode3[20] = {
    BM_TITLE,    BM_ABOUT,    BM_SPARE, BM_SCORES_TITLE, BM_SCORES_NAME, BM_SCORES_SCORE, BM_GAME_OVER,
    BM_CREDIT_A, BM_CREDIT_B, BM_LOGO,  BM_LOADING,      BM_CREDIT_C,    BM_CREDIT_E,     BM_CREDIT_D,
    BM_SPARE,    BM_SPARE,    BM_SPARE, BM_SPARE,        BM_SPARE,       BM_CREDIT_E};

// A framed panel with centred lines of text.
Canvas panel(int cols, int rows, uint8_t paper, uint8_t edge, const std::vector<std::string>& lines,
             uint8_t ink, int scale = 1) {
    Canvas c(cols * 8, rows, paper);
    c.frame(0, 0, cols * 8, rows, edge);
    // A line takes 8 * scale rows plus a gap of 2. The + 2 takes back the gap after the last line,
    // so the block is centred by its text alone. ABOUT, at scale 2 in 24 rows: line_h is 18 and y
    // is (24 - 18 + 2) / 2 = 4, which leaves 4 rows above and below 16 rows of text.
    int line_h = 8 * scale + 2, y = (rows - static_cast<int>(lines.size()) * line_h + 2) / 2;
    for (const std::string& s : lines) {
        c.text_centred(y, s, ink, scale);
        y += line_h;
    }
    return c;
}

// The pictures that are a panel with one line of text.
struct PanelBitmap {
    BitmapRole role;
    const char* name;
    // cols counts units of 8 pixels, as the finished bitmap's width does, while rows counts single
    // pixels.
    int cols, rows;
    uint8_t paper, edge;
    const char* text;
    uint8_t ink;
    int scale;
};
// Looked up by role, so the order of the rows is free. A role needs either a row here or its own
// case in make_bitmap; with neither, it would come out as an unnamed 8 x 8 bitmap.
const PanelBitmap panel_bitmaps[] = {
    {BM_ABOUT, "ABOUT", 14, 24, BLACK, GREEN, "ABOUT", LIGHT_GREEN, 2},
    {BM_SCORES_TITLE, "HISCORE", 18, 24, BLACK, YELLOW, "HIGH SCORES", YELLOW, 1},
    {BM_SCORES_NAME, "NAME", 8, 12, BLACK, BLACK, "NAME", LIGHT_CYAN, 1},
    {BM_SCORES_SCORE, "SCORE", 8, 12, BLACK, BLACK, "SCORE", LIGHT_CYAN, 1},
    {BM_GAME_OVER, "GAMEOVER", 16, 24, RED, LIGHT_RED, "GAME OVER", WHITE, 1},
    {BM_CREDIT_A, "CRED_A", 8, 10, BLACK, BLACK, "a game", GREY, 1},
    {BM_CREDIT_B, "CRED_B", 16, 10, BLACK, BLACK, "from the sample", GREY, 1},
    {BM_CREDIT_C, "CRED_C", 10, 10, BLACK, BLACK, "art: ours", LIGHT_GREEN, 1},
    {BM_CREDIT_D, "CRED_D", 12, 10, BLACK, BLACK, "code: ours", LIGHT_GREEN, 1},
    {BM_CREDIT_E, "CRED_E", 12, 14, BLACK, DARK_GREY, "press a key", WHITE, 1},
    {BM_LOGO, "LOGO", 16, 32, BLACK, MAGENTA, "LUMO", PINK, 3},
    {BM_ENDING_A, "END_A", 20, 20, BLACK, YELLOW, "THE END", YELLOW, 1},
    {BM_ENDING_B, "END_B", 20, 20, BLACK, YELLOW, "well done", YELLOW, 1},
};

SampleArt::Bitmap make_bitmap(int episode, int number, BitmapRole role) {
    SampleArt::Bitmap ending;
    // The endings' own bitmaps come first and override the role. In episode 1 numbers 12 and 13
    // become the tower lamp, so the BM_ENDING_A and BM_ENDING_B panels appear only in episode 2.
    if (sample_ending_bitmap(episode, number, ending)) return ending;
    const std::string ep = "Episode " + std::to_string(episode + 1);
    // Only a placeholder: the cases below put a canvas of the right size in its place.
    Canvas c(8, 8);
    std::string name;
    switch (role) {
    case BM_TITLE: {
        name = "TITLE";
        c = Canvas(32 * 8, 64, BLUE);
        c.frame(0, 0, 256, 64, LIGHT_BLUE);
        c.frame(2, 2, 252, 60, CYAN);
        c.text_centred(8, "LUMO", YELLOW, 4);
        c.text_centred(46, ep, WHITE);
        break;
    }
    // Kept out of panel_bitmaps because its text depends on the episode. The name stays PARTS for
    // both texts.
    case BM_SCORES_EXTRA:
        name = "PARTS";
        c = panel(8, 12, BLACK, BLACK, {episode == EPISODE_2 ? "TARGET" : "PARTS"}, LIGHT_CYAN);
        break;
    case BM_LOADING: {
        // Shown on the border-3 screen while the sprites load.
        name = "LOADING";
        c = Canvas(18 * 8, 40, BLUE);
        c.frame(0, 0, 144, 40, WHITE);
        c.frame(2, 2, 140, 36, LIGHT_BLUE);
        c.text_centred(6, "LOADING", YELLOW, 2);
        // A still picture of a progress bar: eight blocks 12 pixels apart, the first five lit.
        // Nothing here advances it.
        for (int i = 0; i < 8; ++i)
            c.rect(24 + i * 12, 28, 8, 4, i < 5 ? LIGHT_GREEN : DARK_GREY);
        break;
    }
    case BM_SPARE:
        name = "BMP" + std::to_string(number);
        c = panel(10, 16, DARK_GREY, GREY, {"bitmap " + std::to_string(number)}, WHITE);
        break;
    default:
        for (const PanelBitmap& b : panel_bitmaps)
            if (b.role == role) {
                name = b.name;
                c = panel(b.cols, b.rows, b.paper, b.edge, {b.text}, b.ink, b.scale);
            }
        break;
    }
    // The width is stored in units of 8 pixels, so a canvas must be a multiple of 8 wide or the
    // division would drop its last columns.
    return SampleArt::Bitmap{name, c.width() / 8, c.height(), c.pixels()};
}

// ---- Sprites ----

enum SpriteKind {
    // Also the kind of every number that no range lists, such as 73 in episode 2.
    SK_GENERIC,
    SK_HERO,
    SK_MAP_HERO,
    SK_CREATURE,
    SK_BIG,
    SK_SHOT,
    SK_EXPLOSION,
    SK_PLATFORM,
    SK_TARGET,
    SK_SHIP,
    SK_BLOCK,
    SK_SHIELD,
    SK_SEA
};

struct SpriteRange {
    // Both ends are included, so a single sprite has first equal to last.
    int first, last;
    SpriteKind kind;
    // Read for creatures, shots, blocks, sea creatures and generic boxes. The other kinds draw in
    // fixed colours, whatever stands here.
    uint8_t colour;
};

// The sprite numbers the game uses for each kind of object.
const std::vector<SpriteRange>& sprite_ranges(int episode) {
    // Built once, on the first call, and indexed directly by the episode, which must therefore be
    // one of the three. sample_art sees to that before any sprite is made.
    static const std::vector<SpriteRange> ranges[3] = {
        {{0, 31, SK_HERO, 0},
         {32, 47, SK_MAP_HERO, 0},
         {48, 59, SK_CREATURE, LIGHT_RED},
         {60, 69, SK_CREATURE, CYAN},
         {70, 87, SK_BIG, MAGENTA},
         {88, 97, SK_CREATURE, PINK},
         {98, 107, SK_CREATURE, LIGHT_GREEN},
         {108, 108, SK_SHOT, YELLOW},
         {109, 109, SK_SHOT, LIGHT_RED},
         {110, 111, SK_EXPLOSION, 0},
         {112, 112, SK_BLOCK, LIGHT_CYAN},
         {113, 113, SK_SHOT, LIGHT_CYAN},
         {114, 114, SK_TARGET, 0},
         {115, 115, SK_SHIP, 0},
         {116, 118, SK_GENERIC, GREY}},
        {{0, 31, SK_HERO, 0},
         {32, 47, SK_MAP_HERO, 0},
         {48, 57, SK_CREATURE, LIGHT_GREEN},
         {58, 71, SK_GENERIC, GREY},
         {72, 72, SK_SHIP, 0},
         {74, 87, SK_BIG, MAGENTA},
         {88, 101, SK_CREATURE, LIGHT_RED},
         {102, 111, SK_CREATURE, BROWN},
         {112, 121, SK_CREATURE, PINK},
         {122, 122, SK_SHOT, YELLOW},
         {123, 123, SK_SHOT, LIGHT_RED},
         {124, 125, SK_EXPLOSION, 0},
         {126, 127, SK_PLATFORM, 0},
         {128, 131, SK_TARGET, 0},
         {132, 132, SK_SHIP, 0}},
        {{0, 30, SK_HERO, 0},
         {31, 46, SK_MAP_HERO, 0},
         {47, 56, SK_CREATURE, LIGHT_GREEN},
         {57, 60, SK_SHOT, LIGHT_RED},
         {61, 62, SK_SHIELD, 0},
         {63, 76, SK_BIG, MAGENTA},
         {77, 84, SK_CREATURE, YELLOW},
         {85, 92, SK_CREATURE, BROWN},
         {93, 101, SK_CREATURE, LIGHT_RED},
         {102, 102, SK_SHOT, YELLOW},
         {103, 104, SK_SHOT, LIGHT_RED},
         {105, 106, SK_EXPLOSION, 0},
         {107, 108, SK_PLATFORM, 0},
         {109, 109, SK_BLOCK, GREY},
         {110, 113, SK_CREATURE, RED},
         {114, 117, SK_TARGET, 0},
         {118, 125, SK_CREATURE, LIGHT_BLUE},
         {126, 129, SK_SHOT, LIGHT_RED},
         {130, 145, SK_SEA, CYAN},
         {146, 147, SK_TARGET, 0}},
    };
    return ranges[episode];
}

// More than the ranges cover: the numbers past the last range become generic boxes unless another
// module draws them.
constexpr int sprites_per_episode = 240;
// The largest value drawn on purpose is 0x10 | 15 = 31, so 255 cannot be mistaken for a colour.
constexpr int T = 255; // transparent while drawing; becomes 0x10

// The hero, 16 x 24, in one of its poses (frame within its group, facing right or left).
Canvas hero(int number) {
    Canvas c(16, 24, T);
    // Every pose is drawn facing right, and the ones listed here are mirrored at the end. New
    // details must be drawn for the right-facing figure, before that last step.
    bool left = (number >= 4 && number <= 7) || (number >= 14 && number <= 19) || number == 21 ||
                number == 26 || number == 27 || number == 29;
    bool crouch = number >= 8 && number <= 19, dying = number == 22 || number == 23;
    bool pogo = number >= 24 && number <= 27;
    // Crouching lowers the head and body by 6 rows. The feet still end at the bottom of the canvas
    // or just above it.
    int step = number % 4, top = crouch ? 6 : 0;
    if (dying) {
        c.rect(1, 16, 14, 6, LIGHT_GREEN);
        c.disc(8, 14, 4, 3, YELLOW);
        c.line(6, 13, 8, 15, BLACK);
        c.line(8, 13, 6, 15, BLACK);
        return c;
    }
    c.disc(8, top + 4, 4, 4, YELLOW);      // helmet
    c.rect(6, top + 4, 6, 3, WHITE);       // face
    c.put(10, top + 5, BLACK);             // eye
    c.rect(4, top + 9, 8, 7, LIGHT_GREEN); // body
    c.rect(4, top + 9, 8, 1, GREEN);
    // Reaches the right edge of the canvas, columns 11 to 15. Pose 21 gets it on the left through
    // the mirroring.
    if (number == 20 || number == 21) c.rect(11, top + 11, 5, 2, GREY); // the ray gun
    if (pogo) {
        c.rect(7, 16, 2, 8, GREY);
        c.rect(4, 17, 8, 1, LIGHT_RED);
        // The white bar moves between rows 20 and 22 on odd and even numbers, so alternating the
        // two frames works the pogo stick.
        c.rect(5, number % 2 ? 20 : 22, 6, 1, WHITE);
    } else if (!crouch || number == 13 || number == 19) {
        // The legs move by a in opposite directions. Steps 0 and 2 put them at columns 5 and 9,
        // step 1 brings both to 7, and step 3 spreads them to 3 and 11. Poses 13 and 19 have the
        // lowered head but use these legs: 13 % 4 = 1 gives them together, 19 % 4 = 3 spread.
        int a = (step == 1) ? 2 : (step == 3 ? -2 : 0);
        c.rect(5 + a, 16, 2, 7, BLUE);
        c.rect(9 - a, 16, 2, 7, BLUE);
        c.rect(4 + a, 23, 3, 1, BROWN);
        c.rect(9 - a, 23, 3, 1, BROWN);
    } else {
        c.rect(4, 16 + 0, 8, 3, BLUE);
        c.rect(3, 19, 4, 1, BROWN);
        c.rect(9, 19, 4, 1, BROWN);
    }
    if (number == 28 || number == 29) // stunned: stars over the head
        for (int i = 0; i < 3; ++i)
            c.put(3 + i * 5, 0 + (i % 2), WHITE);
    return left ? c.mirrored() : c;
}

// The hero on the world map, 16 x 16, from above: facing right, down, left, up by group.
Canvas map_hero(int index) {
    Canvas c(16, 16, T);
    // index must be 0 to 15, or dir runs past the tables below. Both map hero ranges hold exactly
    // sixteen numbers. Index 9 gives dir 2, left, and step 1.
    int dir = index / 4, step = index % 4;
    c.disc(8, 9, 5, 5, LIGHT_GREEN);
    c.disc(8, 8, 3, 3, YELLOW);
    static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    c.rect(7 + dx[dir] * 4, 7 + dy[dir] * 4, 2, 2, WHITE);
    int swing = (step % 2) ? 1 : -1;
    c.put(3, 9 + swing, BLUE);
    c.put(12, 9 - swing, BLUE);
    return c;
}

Canvas creature(int number, uint8_t colour, bool left, bool labels) {
    Canvas c(16, 16, T);
    // Odd numbers draw the body and face one row lower while the feet stay put, so alternating
    // frames bob.
    int bob = number % 2;
    c.disc(8, 8 + bob, 6, 5, colour);
    c.disc(5, 6 + bob, 2, 2, WHITE);
    c.disc(11, 6 + bob, 2, 2, WHITE);
    c.put(left ? 4 : 6, 6 + bob, BLACK);
    c.put(left ? 10 : 12, 6 + bob, BLACK);
    c.rect(4, 14, 3, 2, DARK_GREY);
    c.rect(10, 14, 3, 2, DARK_GREY);
    c.rect(6, 11 + bob, 4, 1, BLACK);
    if (labels) c.tiny_number(0, 0, static_cast<unsigned>(number % 10), WHITE);
    return left ? c.mirrored() : c;
}

Canvas big_alien(int number, bool labels) {
    Canvas c(32, 32, T);
    int bob = number % 2;
    c.disc(16, 15 + bob, 13, 12, MAGENTA);
    c.disc(16, 13 + bob, 9, 7, PINK);
    c.disc(11, 11 + bob, 3, 3, WHITE);
    c.disc(21, 11 + bob, 3, 3, WHITE);
    // The pupils shift by -1 to 2 columns with number % 4, so the gaze wanders over four frames.
    c.disc(11 + (number % 4) - 1, 11 + bob, 1, 1, BLACK);
    c.disc(21 + (number % 4) - 1, 11 + bob, 1, 1, BLACK);
    c.rect(10, 20 + bob, 12, 2, BLACK);
    c.rect(6, 28, 6, 4, DARK_GREY);
    c.rect(20, 28, 6, 4, DARK_GREY);
    if (labels) c.tiny_number(1, 1, static_cast<unsigned>(number), WHITE);
    return c;
}

SampleArt::Sprite finish(const std::string& name, const Canvas& c) {
    SampleArt::Sprite s;
    s.name = name;
    s.width = c.width() / 8;
    s.height = c.height();
    s.pixels.resize(c.pixels().size());
    // 0x10 is the OR mark with colour 0, which leaves the background unchanged. Values 0 to 15
    // pass through as opaque colours, so black paint is not transparent.
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        int v = c.pixels()[i];
        // T shows the background; values above 15 (0x10 | colour) are ORed into it.
        s.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
    }
    // The box is in 256ths of a pixel, 2 pixels in from each side and 1 from top and bottom: a 16
    // x 16 sprite gets 512 to 3584 across and 256 to 3840 down. The 16-bit edges hold up to a
    // width of 257 and a height of 256 pixels.
    s.box_left = 2 * 256;
    s.box_top = 1 * 256;
    s.box_right = static_cast<uint16_t>((c.width() - 2) * 256);
    s.box_bottom = static_cast<uint16_t>((c.height() - 1) * 256);
    return s;
}

SampleArt::Sprite make_sprite(int episode, int number, bool labels) {
    // The hero and his shot come from their own module.
    SamplePlayerSprite hero_art;
    // The modules are asked in this order and the first to return true settles the sprite. The
    // drawings below serve only numbers that all three decline, and labels are never added to a
    // module's sprite.
    if (sample_player_sprite(episode, number, hero_art) ||
        sample_creature_sprite(episode, number, hero_art) || sample_ending_sprite(episode, number, hero_art))
        return SampleArt::Sprite{hero_art.name,      hero_art.width,     hero_art.height,
                                 hero_art.pixels,    hero_art.box_left,  hero_art.box_top,
                                 hero_art.box_right, hero_art.box_bottom};
    const SpriteRange* range = nullptr;
    for (const SpriteRange& r : sprite_ranges(episode))
        if (number >= r.first && number <= r.last) range = &r;
    SpriteKind kind = range ? range->kind : SK_GENERIC;
    // Unlisted numbers cycle through eight successive colours starting at GREY, so neighbouring
    // boxes differ.
    uint8_t colour = range ? range->colour : static_cast<uint8_t>(GREY + number % 8);
    int index = range ? number - range->first : number;
    std::string name;
    Canvas c(16, 16, T);
    switch (kind) {
    case SK_HERO:
        name = "HERO";
        c = hero(number);
        break;
    case SK_MAP_HERO:
        name = "MAPHERO";
        c = map_hero(index);
        break;
    case SK_CREATURE:
        name = "CREATURE";
        // Frames go in fours: indexes 0 and 1 are drawn as they are, 2 and 3 mirrored. In a range
        // that starts at 48, those are 50 and 51.
        c = creature(number, colour, index % 4 >= 2, labels);
        break;
    case SK_BIG:
        name = "BIGALIEN";
        c = big_alien(number, labels);
        break;
    case SK_SHOT:
        name = "SHOT";
        c = Canvas(8, 8, T);
        c.disc(3, 3, 3, 2, colour);
        c.put(2, 2, WHITE);
        break;
    case SK_EXPLOSION:
        name = "BOOM";
        // Eight spokes from the centre to scattered but repeatable ends, which % 16 keeps on the
        // canvas. For i = 1 the end is (5, 5) in the first frame and (10, 8) in the second.
        for (int i = 0; i < 8; ++i)
            c.line(8, 8, (i * 37 + index * 5) % 16, (i * 53 + index * 3) % 16, YELLOW);
        // Covers the spokes' crossing. The glow comes last because it fills only pixels that are
        // still T.
        c.disc(8, 8, 3, 3, LIGHT_RED);
        // A glow that brightens whatever lies behind it (mask and colour together).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (c.get(x, y) == T && (x + y) % 3 == 0) c.put(x, y, 0x10 | RED);
        break;
    case SK_PLATFORM:
        name = "PLATFORM";
        c = Canvas(32, 8, T);
        c.rect(0, 0, 32, 6, GREY);
        c.rect(0, 0, 32, 1, WHITE);
        // The rivets start 2 pixels further right in the second frame: columns 2, 10, 18, 26, then
        // 4, 12, 20, 28.
        for (int x = 2 + index * 2; x < 32; x += 8)
            c.rect(x, 2, 2, 2, DARK_GREY);
        break;
    case SK_TARGET:
        name = "TARGET";
        c = Canvas(24, 24, T);
        c.disc(12, 12, 11, 11, LIGHT_RED);
        c.disc(12, 12, 8, 8, WHITE);
        c.disc(12, 12, 5, 5, LIGHT_RED);
        c.disc(12, 12, 2, 2, index % 2 ? YELLOW : WHITE);
        break;
    case SK_SHIP:
        name = "SHIP";
        c = Canvas(32, 16, T);
        c.disc(16, 9, 15, 5, GREY);
        c.disc(16, 6, 6, 5, LIGHT_CYAN);
        c.rect(4, 12, 24, 2, LIGHT_RED);
        break;
    case SK_BLOCK:
        name = "BLOCK";
        c.rect(0, 0, 16, 16, colour);
        c.frame(0, 0, 16, 16, WHITE);
        c.line(2, 13, 13, 2, WHITE);
        break;
    case SK_SHIELD:
        name = "SHIELD";
        c = Canvas(24, 32, T);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) {
                int dx = x - 12, dy = y - 16;
                // An ellipse test without division: d is compared with 11 * 11 * 16 * 16 for the
                // outer edge, half-width 11 and half-height 16, and with a smaller product for the
                // inner one. On the middle row this keeps |dx| from 8 to 11, on the middle column
                // |dy| from 12 up, which leaves a hollow ring.
                int d = dx * dx * 16 * 16 + dy * dy * 11 * 11;
                if (d <= 11 * 11 * 16 * 16 && d >= 9 * 9 * 14 * 14)
                    c.put(x, y, 0x10 | (index ? LIGHT_CYAN : CYAN));
            }
        break;
    case SK_SEA:
        name = "SEA";
        c = Canvas(32, 16, T);
        c.disc(16, 10, 15, 5, colour);
        c.disc(27, 6, 4, 4, colour);
        c.put(28, 5, BLACK);
        c.rect(2, 14 - index % 2, 6, 2, LIGHT_CYAN);
        // Tests the sprite number, not the index: 138 is the ninth of the sixteen from 130, so
        // moving that range means changing this too.
        if (number >= 138) c.disc(14, 3, 4, 3, YELLOW); // carrying the hero
        break;
    case SK_GENERIC:
        name = "SPRITE";
        c.rect(1, 1, 14, 14, colour);
        c.frame(0, 0, 16, 16, WHITE);
        break;
    }
    // Creatures and big aliens have already drawn their own labels. The kinds named in neither
    // place stay without a number even when labels are on.
    if (labels && (kind == SK_GENERIC || kind == SK_SHOT || kind == SK_TARGET || kind == SK_PLATFORM))
        c.tiny_number(1, 1, static_cast<unsigned>(number), kind == SK_GENERIC ? BLACK : WHITE);
    return finish(name + std::to_string(number), c);
}

SampleArt make_art(int episode, bool labels) {
    SampleArt art;
    art.font = sample_font_art();
    art.tiles = sample_tile_art(episode, labels);
    const BitmapRole* roles = episode == EPISODE_3 ? roles_episode3 : roles_classic;
    // Bitmaps and sprites are stored by position, so each must be pushed in number order with none
    // skipped. Both role tables have exactly twenty entries.
    for (int i = 0; i < 20; ++i)
        art.bitmaps.push_back(make_bitmap(episode, i, roles[i]));
    for (int i = 0; i < sprites_per_episode; ++i)
        art.sprites.push_back(make_sprite(episode, i, labels));
    return art;
}

} // namespace

// Must name the entry that holds BM_LOADING in the role table make_art picks for the episode.
int sample_loading_bitmap(int episode) { return episode == EPISODE_3 ? 10 : 14; }

const SampleArt& sample_art(int episode, bool labels) {
    // One slot for each episode with and without labels, built on first request and kept until the
    // program ends, so the returned reference stays valid and later calls cost nothing.
    static std::array<SampleArt, 6> arts;
    static std::array<bool, 6> made = {};
    // An unknown episode gets episode 1's art. This must come before the slot is worked out, since
    // the episode indexes this cache and the sprite ranges.
    if (episode < EPISODE_1 || episode > EPISODE_3) episode = EPISODE_1;
    // The labelled set sits right after the plain one: the third episode with labels is 2 * 2 + 1
    // = 5, the last slot.
    const size_t slot = static_cast<size_t>(episode) * 2 + (labels ? 1 : 0);
    if (!made[slot]) {
        arts[slot] = make_art(episode, labels);
        // Set only after the art is complete, so if make_art throws, the next call builds it
        // again.
        made[slot] = true;
    }
    return arts[slot];
}
