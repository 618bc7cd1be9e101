// Episode 1's ending: the hero on the world map, the rebuilt ship flying in over level 81 and
// landing, the hero stepping out and flying off again, the finale picture with its tower lamp
// going on and off between the windows, the ship coming back and the closing.
#include "cquarrions_gfx/playfield.h"
#include "cutscenes/endings.h"
#include "cutscenes/scene_steps.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "startup/host.h"

using namespace scene;

namespace {

enum : uint16_t {
    SPRITE_MAP_HERO = 40, // the map hero facing left
    SPRITE_SHIP = 115,
    SPRITE_LANDED = 116, // the ship on the ground, its hatch open
    SPRITE_WAVE = 117,   // the hero's wave over the landed ship
    SPRITE_STEAM = 118,  // steam over the ship as it lands
    BITMAP_LIT = 12,     // the finale's tower lamp, shining and dark
    BITMAP_DARK = 13,
    SOUND_SWITCH = 25,
};

struct Point {
    int32_t x, y;
};

// Follows one of the executable's paths of (dx, dy) pixel steps from p with the sprite, one
// frame per entry, up to and including the first entry whose dx + dy is 0. A path that runs to
// the end of the image without one stops there. Returns the end point.
Point follow_path(const ImageTable<int16_t>& path, Point p, uint16_t number, int16_t extra_wait) {
    if (!path) return p;
    const size_t at = size_t(path.bytes - episode_image.EpisodeImage);
    const size_t entries =
        episode_image.episode_image_size > at ? (episode_image.episode_image_size - at) / 4 : 0;
    size_t k = 0;
    for (; k < entries; ++k) {
        const int16_t dx = path[2 * k], dy = path[2 * k + 1];
        // Damaged tables may step far: positions wrap as the game's 32-bit values do, and
        // whatever lands outside the view is not drawn.
        p.x = int32_t(uint32_t(p.x) + uint32_t(dx * 256));
        p.y = int32_t(uint32_t(p.y) + uint32_t(dy * 256));
        frame();
        sprite(p.x, p.y, number);
        refresh();
        if (extra_wait) wait(extra_wait);
        if (dx + dy == 0) break;
    }
    if (k == entries) host_log(LOG_WARNING, "An ending path runs to the end of the executable\n");
    return p;
}

const char* const arrival = "At last the four parts are back in\n"
                            "place. Lumo waves goodbye to the\n"
                            "creatures of this world and heads\n"
                            "for the little ship.";
const char* const home[] = {
    "Home again! The lamp\n"
    "on the old tower has\n"
    "been dark for years.",
    "It lit for a moment,\n"
    "then went out again.\n"
    "Lumo fetches tools.",
    "It shines again!",
    "\nBut for how long?\n"
    "The old wires hum\n"
    "and crackle...",
    "Lumo holds his\n"
    "breath...",
    "It keeps on shining.\n"
    "Ships far away will find\n"
    "their way home by it.",
    "Then: a crackle...",
    "...and darkness!",
    "One firm knock with the\n"
    "hammer, and the tower\n"
    "shines for good. Down in\n"
    "the valley the creatures\n"
    "come out to look at it.",
};
const char* const farewell = "See you soon, Lumo!";

} // namespace

void ep_ending_1() {
    // The hero on the world map, looking back.
    scene::clear_keys();
    level(80);
    scroll(0x3000, 0x23000);
    invalidate();
    frame();
    sprite(0xD000, 0x27000, SPRITE_MAP_HERO);
    refresh();
    wait(300);
    window(5, 15, 42, 20);
    fade_in();
    lines(PRINT_SLOWLY, arrival);
    level(81);
    wait(240);
    fade_out();

    // The ship flies in and the view follows it down to the ground.
    scroll(0, 0);
    invalidate();
    frame();
    refresh();
    refresh();
    fade_in();
    const Point p = follow_path(episode_binding.ending_path_1, Point{0x6400, 0x5000}, SPRITE_SHIP, 4);
    Point s = p;
    for (int i = 0; i < 21; ++i) {
        s.x += 0x300;
        s.y += 0x100;
        frame();
        sprite(s.x, s.y, SPRITE_SHIP);
        refresh();
    }
    for (int i = 0; i < 201; ++i) {
        s.x += 0x300;
        s.y += 0x100;
        scroll(playfield.scroll_x + 0x300, playfield.scroll_y + 0x100);
        frame();
        sprite(s.x, s.y, SPRITE_SHIP);
        refresh();
    }
    for (int i = 0; i < 61; ++i) {
        s.y += 0x100;
        if (i < 20) scroll(playfield.scroll_x, playfield.scroll_y + 0x300);
        frame();
        sprite(s.x, s.y, SPRITE_SHIP);
        refresh();
    }
    wait(20);
    const int32_t ground_y = p.y + 0x11B00;
    for (int i = 0; i < 31; ++i) {
        frame();
        sprite(p.x + 0x29A00, ground_y, SPRITE_SHIP);
        sprite(p.x + 0x2A000, p.y + 0x10D00, SPRITE_STEAM);
        refresh();
    }
    int32_t x = p.x + 0x29A00;
    for (int i = 0; i < 51; ++i) {
        x -= 0x200;
        frame();
        sprite(x, ground_y, SPRITE_LANDED);
        refresh();
    }
    for (int i = 0; i < 31; ++i) {
        frame();
        sprite(p.x + 0x23400, ground_y, SPRITE_LANDED);
        sprite(p.x + 0x23A00, p.y + 0x10D00, SPRITE_WAVE);
        refresh();
    }
    const Point q =
        follow_path(episode_binding.ending_path_3, Point{p.x + 0x23400, ground_y}, SPRITE_SHIP, 0);
    wait(60);
    fade_out();

    // The finale picture: the tower's lamp between the windows.
    const int32_t view_x = playfield.scroll_x, view_y = playfield.scroll_y;
    picture("FINALE.LM1");
    window(4, 15, 27, 19);
    fade_in();
    lines(PRINT_SLOWLY, home[0]);
    wait(120);
    erase_last_window();
    wait(60);
    bitmap(14, 0, BITMAP_LIT);
    sound(SOUND_SWITCH);
    wait(120);
    bitmap(14, 0, BITMAP_DARK);
    sound(SOUND_SWITCH);
    wait(300);
    window(4, 15, 27, 19);
    lines(PRINT_SLOWLY, home[1]);
    wait(180);
    erase_last_window();
    wait(60);
    bitmap(14, 0, BITMAP_LIT);
    sound(SOUND_SWITCH);
    window(4, 15, 27, 20);
    lines(PRINT_SLOWLY, home[2]);
    lines(PRINT_AT_ONCE, home[3]);
    wait(240);
    erase_last_window();
    window(4, 15, 27, 18);
    lines(PRINT_SLOWLY, home[4]);
    wait(180);
    erase_last_window();
    window(4, 15, 29, 19);
    lines(PRINT_SLOWLY, home[5]);
    wait(180);
    erase_last_window();
    window(4, 15, 27, 17);
    lines(PRINT_SLOWLY, home[6]);
    wait(180);
    window(4, 15, 27, 17);
    lines(PRINT_SLOWLY, home[7]);
    wait(180);
    erase_last_window();
    wait(60);
    bitmap(14, 0, BITMAP_DARK);
    sound(SOUND_SWITCH);
    wait(300);
    bitmap(14, 0, BITMAP_LIT);
    window(4, 15, 29, 21);
    sound(SOUND_SWITCH);
    lines(PRINT_SLOWLY, home[8]);
    wait(300);
    fade_out();

    // The ship comes back for a last look.
    level(81);
    scroll(view_x, view_y);
    invalidate();
    frame();
    sprite(q.x, q.y, SPRITE_LANDED);
    refresh();
    fade_in();
    wait(30);
    const Point r = follow_path(episode_binding.ending_path_2, q, SPRITE_LANDED, 0);
    frame();
    sprite(r.x, r.y, SPRITE_SHIP);
    refresh();
    wait(60);
    window(12, 3, 32, 5);
    lines(PRINT_SLOWLY, farewell);
    wait(400);
    closing();
}
