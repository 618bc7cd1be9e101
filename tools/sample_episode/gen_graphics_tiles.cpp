// The sample font and tiles. The font is the IBM 8x8 font in the two colour halves of the game's
// text windows; the tiles follow the tile design of sample_tiles, so that a floor looks like a
// floor, an item like an item and a door like a door of its key's colour.
#include "sample_episode/gen_graphics_canvas.h"
#include "sample_episode/gen_graphics_machine_tiles.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

// ---- Font ----

// Window interiors are white with black text; the highlighted half is yellow on blue.
constexpr uint8_t normal_ink = BLACK, normal_paper = WHITE, frame_ink = BLUE;
constexpr uint8_t high_ink = YELLOW, high_paper = BLUE;

// The IBM glyph drawn for each of the game's special glyph numbers.
uint8_t source_glyph(int g) {
    // Numbers without a case stand for themselves, so 65 draws the letter A. The corners and edges
    // use the double-line box characters of the IBM set.
    switch (g) {
    case 1:
        return 0xC9; // frame: top-left corner
    case 2:
        return 0xCD; // top edge
    case 3:
        return 0xBB; // top-right corner
    case 4:
        return 0xBA; // left edge
    case 5:
        return 0xBA; // right edge
    case 6:
        return 0xC8; // bottom-left corner
    case 7:
        return 0xCD; // bottom edge
    case 8:
        return 0xBC; // bottom-right corner
    case 9:
        // Frames 9 to 12 grow denser up to the full block, and 13 repeats the glyph of 11, so a
        // cycle steps back down before it starts over.
        return 0xB0; // the blinking cursor's frames, light to solid
    case 10:
        return 0xB1;
    case 11:
        return 0xB2;
    case 12:
        return 0xDB;
    case 13:
        return 0xB2;
    case 15:
        return 0x18; // scroll up
    case 19:
        return 0x19; // scroll down
    default:
        return static_cast<uint8_t>(g);
    }
}

// ---- Tiles ----

constexpr uint8_t SKY = BLUE;
// Indexed by key number. Keys, doors and the lights of the ship parts all read this table, so a
// change of order recolours them together and a key still matches its door.
const uint8_t key_colours[4] = {LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_CYAN};

struct TileInfo {
    int number, frame, frames; // frame within its animation group
    const SampleTile* t;
    const SampleTile* before; // the tile before it, or null
    bool labels;              // paint the tile's number on it (test art)
};

void sky(Canvas& c) { c.rect(0, 0, 16, 16, SKY); }

// Items over the plain background: the same item exists at several numbers (the ones the game
// leaves other backgrounds behind for), so one faint pixel in the bottom row tells them apart.
void item_sky(Canvas& c, int n) {
    // The pixel's column is n % 16, so tile 35 has it at x = 3, and numbers 16 apart share a
    // column. The sky must come first because it fills the whole tile.
    sky(c);
    c.put(n % 16, 15, LIGHT_BLUE);
}

// Window icons: a picture on black in a grey frame.
void icon_box(Canvas& c, uint8_t frame_colour = DARK_GREY) {
    // Fills the whole tile, so it has to come before the picture inside.
    c.rect(0, 0, 16, 16, BLACK);
    c.frame(0, 0, 16, 16, frame_colour);
}

void draw_key(Canvas& c, int k) {
    uint8_t col = key_colours[k & 3];
    // The hole takes whatever colour was there before the disc covers it: sky on a map item, black
    // on an icon. The background must therefore be painted before the key.
    uint8_t hole = c.get(5, 8);
    c.disc(5, 8, 3, 3, col);
    c.put(5, 8, hole);
    c.rect(8, 7, 6, 2, col);
    c.rect(12, 9, 2, 2, col);
    c.rect(10, 9, 1, 2, col);
}

void draw_gem(Canvas& c, int code) {
    // Points items grow more precious with their code.
    switch (code) {
    case 6: // a small gem
        c.triangle_up(5, 4, 7, 4, PINK);
        c.rect(5, 8, 7, 1, MAGENTA);
        for (int j = 0; j < 4; ++j)
            c.rect(6 + j / 2, 9 + j, 5 - j, 1, MAGENTA);
        break;
    case 7: // cherries
        c.disc(5, 11, 2, 2, LIGHT_RED);
        c.disc(10, 11, 2, 2, LIGHT_RED);
        c.line(5, 9, 8, 3, GREEN);
        c.line(10, 9, 8, 3, GREEN);
        break;
    case 8: // a sweet
        c.disc(8, 8, 3, 3, YELLOW);
        c.triangle_up(1, 6, 4, 5, LIGHT_RED);
        c.triangle_up(11, 6, 4, 5, LIGHT_RED);
        break;
    case 9: // a cup
        c.rect(4, 3, 8, 6, YELLOW);
        c.rect(5, 4, 2, 3, WHITE);
        c.rect(7, 9, 2, 3, BROWN);
        c.rect(5, 12, 6, 1, YELLOW);
        break;
    default: // a big diamond
        c.triangle_up(2, 2, 12, 5, LIGHT_CYAN);
        for (int j = 0; j < 7; ++j)
            c.rect(2 + j, 7 + j, 12 - 2 * j, 1, CYAN);
        c.put(6, 4, WHITE);
        break;
    }
}

void draw_gadget(Canvas& c, int k, bool taken, bool labels) {
    // Ship parts: a grey body with a coloured light; missing parts are drawn as outlines.
    uint8_t body = taken ? GREY : DARK_GREY;
    uint8_t light = taken ? key_colours[k & 3] : static_cast<uint8_t>(DARK_GREY);
    if (taken) {
        c.rect(3, 4, 10, 8, body);
        c.rect(5, 6, 3, 3, light);
        c.rect(9, 6, 2, 5, WHITE);
        c.rect(2, 12, 12, 1, DARK_GREY);
    } else {
        c.frame(3, 4, 10, 8, body);
        c.frame(5, 6, 3, 3, light);
    }
    if (labels) c.tiny_number(12, 1, static_cast<unsigned>(k & 3), WHITE);
}

void draw_battery(Canvas& c) {
    c.rect(4, 5, 8, 8, YELLOW);
    c.rect(6, 3, 4, 2, WHITE);
    c.rect(7, 7, 2, 4, RED);
    c.rect(6, 8, 4, 2, RED);
}

void draw_pogo(Canvas& c) {
    c.rect(7, 2, 2, 12, GREY);
    c.rect(4, 3, 8, 2, LIGHT_RED);
    c.rect(5, 11, 6, 1, WHITE);
    for (int j = 0; j < 3; ++j)
        c.rect(6, 12 + j, 4, 1, (j & 1) ? WHITE : GREY);
}

void draw_ray_gun(Canvas& c) {
    c.rect(2, 5, 11, 4, GREY);
    c.rect(12, 6, 3, 2, LIGHT_RED);
    c.rect(4, 9, 3, 5, DARK_GREY);
    c.rect(4, 6, 2, 2, LIGHT_CYAN);
}

void draw_ankh(Canvas& c) {
    c.frame(5, 1, 6, 6, YELLOW);
    c.rect(2, 7, 12, 2, YELLOW);
    c.rect(7, 9, 2, 6, YELLOW);
}

// A brick wall in a tint chosen by the tile number.
void draw_wall(Canvas& c, int n) {
    static const uint8_t tints[4][2] = {{GREY, DARK_GREY}, {BROWN, RED}, {CYAN, BLUE}, {MAGENTA, DARK_GREY}};
    // The tint changes every four numbers and the shift of the joints with every number, so 16
    // numbers in a row all look different. Tile 22 has 22 / 4 = 5, then 5 % 4 = 1, which is brown
    // with red joints, shifted by 4 pixels.
    const uint8_t* t = tints[(n / 4) % 4];
    c.rect(0, 0, 16, 16, t[0]);
    int shift = (n % 4) * 2;
    for (int row = 0; row < 4; ++row) {
        c.rect(0, row * 4 + 3, 16, 1, t[1]);
        int off = (row % 2) ? 4 : 0;
        // x runs past the right edge and wraps round, so that every row gets both its joints. With
        // off 4 and shift 6, x is 10 and then 18, which lands at 2; stopping at 16 would lose that
        // second joint.
        for (int x = off + shift; x < 16 + 8; x += 8)
            c.rect(x % 16, row * 4, 1, 3, t[1]);
    }
    c.put(1 + n % 13, 1, WHITE);
}

void draw_ground(Canvas& c, int n) {
    c.rect(0, 0, 16, 16, BROWN);
    for (int i = 0; i < 6; ++i) {
        // The seed n * 16 + i is different for every tile and speck, since i stays below 16. The
        // specks fall in rows 5 to 15, clear of the grass.
        uint32_t h = mix(static_cast<uint32_t>(n * 16 + i));
        c.put(h % 16, 5 + (h >> 8) % 11, (h >> 16) & 1 ? RED : DARK_GREY);
    }
    c.rect(0, 0, 16, 3, GREEN);
    // The fringe and the light tips start at columns that depend on n, which varies the grass from
    // tile to tile.
    for (int x = n % 3; x < 16; x += 3)
        c.put(x, 3, GREEN);
    for (int x = 1 + n % 2; x < 16; x += 4)
        c.put(x, 0, LIGHT_GREEN);
}

void draw_masked_shape(Canvas& img, Canvas& mask, int k, bool labels) {
    // The picture over sky (as it stands in the map) and, in the next tile, its mask: 15
    // where the background shows through, 0 where the picture covers it.
    Canvas shape(16, 16, 255);
    switch (k % 4) {
    case 0: // tall grass
        for (int x = 0; x < 16; x += 3)
            shape.line(x, 15, x + 1, 4 + (x * 5) % 7, (x & 1) ? LIGHT_GREEN : GREEN);
        break;
    case 1: // a fence
        for (int x = 1; x < 16; x += 5)
            shape.rect(x, 3, 2, 13, BROWN);
        shape.rect(0, 6, 16, 2, BROWN);
        shape.rect(0, 11, 16, 2, BROWN);
        break;
    case 2: // a bush
        shape.disc(8, 10, 7, 5, GREEN);
        shape.disc(5, 9, 2, 2, LIGHT_GREEN);
        shape.disc(11, 11, 2, 2, LIGHT_GREEN);
        break;
    default: // an arch of stone
        shape.rect(0, 0, 16, 3, GREY);
        shape.rect(0, 0, 3, 16, GREY);
        shape.rect(13, 0, 3, 16, GREY);
        break;
    }
    if (labels) shape.tiny_number(0, 0, static_cast<unsigned>(k), WHITE);
    img = Canvas(16, 16, SKY);
    mask = Canvas(16, 16, WHITE);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (shape.get(x, y) != 255) {
                img.put(x, y, shape.get(x, y));
                mask.put(x, y, BLACK);
            }
}

void draw_backdrop(Canvas& c, const TileInfo& ti) {
    sky(c);
    int n = ti.number;
    if (ti.frames > 1) {
        // Animated backdrop: a twinkling star, a waving flag or falling water by frame.
        switch (ti.frames == 4 ? (n / 4) % 3 : 1) {
        case 0: { // a twinkling star: a small and a large cross, upright and slanted
            int r = ti.frame < 2 ? 2 : 4;
            for (int i = -r; i <= r; ++i) {
                if (ti.frame % 2 == 0) {
                    c.put(8 + i, 8, WHITE);
                    c.put(8, 8 + i, WHITE);
                } else {
                    c.put(8 + i, 8 + i, WHITE);
                    c.put(8 + i, 8 - i, WHITE);
                }
            }
            c.put(8, 8, YELLOW);
            break;
        }
        case 1:
            c.rect(3, 2, 1, 13, GREY);
            for (int x = 0; x < 9; ++x)
                c.rect(4 + x, 3 + ((x + ti.frame * 2) / 3) % 2, 1, 5, LIGHT_RED);
            break;
        default:
            for (int x = 2; x < 14; ++x)
                for (int y = 0; y < 16; ++y)
                    c.put(x, y, ((y + ti.frame * 2 + x % 3) / 2) % 4 == 0 ? WHITE : LIGHT_BLUE);
            break;
        }
        return;
    }
    uint32_t h = mix(static_cast<uint32_t>(n));
    switch (n % 6) {
    case 0:
        c.put(h % 16, (h >> 8) % 10, WHITE);
        c.put((h >> 4) % 16, (h >> 12) % 10, YELLOW);
        break;
    case 1:
        c.disc(7, 6, 5, 2, WHITE);
        c.disc(10, 5, 3, 2, GREY);
        break;
    case 2:
        for (int x = 0; x < 16; ++x)
            c.rect(x, 16 - (x * ((h % 3) + 1)) / 3, 1, 16, GREEN);
        break;
    case 3:
        c.disc(8, 13, 6, 3, GREEN);
        c.disc(6, 12, 2, 1, LIGHT_GREEN);
        break;
    case 4:
        c.rect(3, 6, 6, 10, DARK_GREY);
        c.rect(10, 9, 4, 7, DARK_GREY);
        c.put(5, 8, YELLOW);
        break;
    default:
        c.disc(8, 7, 4, 4, (h & 1) ? YELLOW : PINK);
        break;
    }
    // In the test art every free tile carries its number, so that each one is recognisable in
    // a picture of a level.
    if (ti.labels)
        c.tiny_number(15 - Canvas::tiny_width(static_cast<unsigned>(n)), 10, static_cast<unsigned>(n),
                  LIGHT_BLUE);
}

// The map's 2 x 2 pictures: quarter q (0 top-left .. 3 bottom-right) of a 32 x 32 drawing.
void draw_quarter(Canvas& c, bool done, int q) {
    // The whole 32 x 32 picture is drawn for every quarter and one part is copied out, so the four
    // tiles fit together without any drawing code for the seams.
    Canvas big(32, 32, GREEN);
    if (done) {
        big.rect(8, 6, 2, 22, BROWN);
        big.rect(10, 6, 14, 9, YELLOW);
        big.line(13, 10, 16, 13, GREEN);
        big.line(16, 13, 21, 7, GREEN);
        big.rect(4, 27, 24, 2, DARK_GREY);
    } else {
        big.rect(6, 12, 20, 16, GREY);
        for (int x = 6; x < 26; x += 4)
            big.rect(x, 9, 2, 3, GREY);
        big.rect(13, 19, 6, 9, BLACK);
        big.rect(15, 2, 1, 7, BROWN);
        big.rect(16, 2, 6, 4, LIGHT_RED);
    }
    // q % 2 selects the right half and q / 2 the lower one, so quarter 2 reads from x = 0, y = 16.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            c.put(x, y, big.get(x + (q % 2) * 16, y + (q / 2) * 16));
}

void draw_tile(Canvas& c, const TileInfo& ti, int episode, Canvas* next_tile) {
    const SampleTile& t = *ti.t;
    const int n = ti.number;
    const int16_t behavior = static_cast<int16_t>(t.behavior);
    switch (t.role) {
    case ROLE_SKY:
        sky(c);
        break;
    case ROLE_GROUND:
        draw_ground(c, n);
        break;
    case ROLE_WALL:
        draw_wall(c, n);
        break;
    case ROLE_PLATFORM:
        sky(c);
        c.rect(0, 0, 16, 5, BROWN);
        c.rect(0, 1, 16, 1, YELLOW);
        c.put(2 + n % 4, 3, DARK_GREY);
        c.put(13 - n % 3, 3, DARK_GREY);
        c.rect(0, 5, 16, 1, RED);
        break;
    case ROLE_SLIPPERY:
        c.rect(0, 0, 16, 16, CYAN);
        c.rect(0, 0, 16, 4, LIGHT_CYAN);
        for (int x = n % 4; x < 16; x += 5)
            c.put(x, 1, WHITE);
        c.rect(0, 8, 16, 1, BLUE);
        break;
    case ROLE_ICE:
        c.rect(0, 0, 16, 16, LIGHT_CYAN);
        c.frame(0, 0, 16, 16, CYAN);
        c.line(3, 12, 12, 3, WHITE);
        c.line(5 + n % 2, 13, 13, 5 + n % 2, WHITE);
        break;
    case ROLE_HAZARD:
        sky(c);
        if (ti.frames == 4) { // fire
            for (int x = 0; x < 16; ++x) {
                int height = 6 + static_cast<int>((mix(static_cast<uint32_t>(x + ti.frame * 16)) % 7));
                c.rect(x, 16 - height, 1, height, RED);
                c.rect(x, 16 - height + 2, 1, height - 2, LIGHT_RED);
                if (height > 9) c.rect(x, 16 - height + 5, 1, height - 5, YELLOW);
            }
        } else if (ti.frames == 2) { // sparks
            for (int i = 0; i < 7; ++i) {
                uint32_t h = mix(static_cast<uint32_t>(i * 7 + ti.frame * 100 + n));
                c.put(h % 16, (h >> 8) % 16, (i & 1) ? YELLOW : WHITE);
                c.put(h % 16 + 1, (h >> 8) % 16, LIGHT_RED);
            }
            c.rect(0, 14, 16, 2, DARK_GREY);
        } else { // spikes
            for (int x = 0; x < 16; x += 4) {
                c.triangle_up(x, 6, 4, 10, GREY);
                c.put(x + 1 + n % 2, 6, WHITE);
            }
        }
        break;
    case ROLE_DOOR_TOP:
    case ROLE_DOOR_BOTTOM: {
        // The bottom half takes the key colour of the top half above it.
        int k = t.role == ROLE_DOOR_TOP ? behavior - 2
                                        : (ti.before ? static_cast<int16_t>(ti.before->behavior) - 2 : 0);
        c.rect(0, 0, 16, 16, DARK_GREY);
        c.rect(2, t.role == ROLE_DOOR_TOP ? 2 : 0, 12, t.role == ROLE_DOOR_TOP ? 14 : 14, key_colours[k & 3]);
        if (t.role == ROLE_DOOR_TOP) {
            c.disc(8, 9, 2, 2, BLACK);
            c.rect(8, 10, 1, 4, BLACK);
        } else {
            c.rect(4, 3, 8, 1, DARK_GREY);
            c.rect(4, 8, 8, 1, DARK_GREY);
        }
        break;
    }
    case ROLE_POINTS:
        item_sky(c, n);
        draw_gem(c, behavior);
        break;
    case ROLE_SHIP_PART:
        item_sky(c, n);
        draw_gadget(c, behavior - 11, true, ti.labels);
        break;
    case ROLE_AMMO:
        item_sky(c, n);
        draw_battery(c);
        if (behavior == 28) c.rect(4, 5, 4, 8, LIGHT_CYAN); // the single shot of episode 3
        break;
    case ROLE_POGO:
        item_sky(c, n);
        draw_pogo(c);
        break;
    case ROLE_KEY:
        item_sky(c, n);
        draw_key(c, behavior - 18);
        break;
    case ROLE_INVINCIBILITY:
        item_sky(c, n);
        c.disc(8, 8, 6, 6, MAGENTA);
        c.disc(8, 8, 3, 3, WHITE);
        break;
    case ROLE_EXIT:
        sky(c);
        c.rect(1, 3, 14, 8, GREEN);
        c.frame(1, 3, 14, 8, WHITE);
        c.rect(4, 6, 6, 2, WHITE);
        c.triangle_up(9, 4, 5, 3, WHITE); // an arrow to the door
        c.rect(7, 11, 2, 5, BROWN);
        break;
    case ROLE_EXIT_DOOR:
        c.rect(0, 0, 16, 16, DARK_GREY);
        c.rect(3, 2, 10, 14, BLACK);
        c.rect(2, 1, 12, 1, GREY);
        c.rect(2, 1, 1, 15, GREY);
        c.rect(13, 1, 1, 15, GREY);
        c.put(10, 9, YELLOW);
        if (ti.labels) c.tiny_number(1, 11, static_cast<unsigned>(n % 10), GREY);
        break;
    case ROLE_SECOND_EXIT:
        sky(c);
        c.disc(8, 8, 7, 7, MAGENTA);
        c.disc(8, 8, 5, 5, PINK);
        c.disc(8, 8, 3, 3, MAGENTA);
        c.disc(8, 8, 1, 1, WHITE);
        break;
    case ROLE_MESSAGE:
    case ROLE_USED_MESSAGE: {
        bool used = t.role == ROLE_USED_MESSAGE;
        sky(c);
        c.rect(7, 10, 2, 6, BROWN);
        c.rect(1, 1, 14, 10, used ? DARK_GREY : BROWN);
        c.frame(1, 1, 14, 10, used ? GREY : YELLOW);
        c.glyph(4, 2, used ? '!' : '?', used ? GREY : WHITE);
        if (used && ti.labels) c.tiny_number(1, 11, static_cast<unsigned>(n % 100), GREY);
        break;
    }
    case ROLE_SWITCH:
    case ROLE_LIGHT_SWITCH:
        sky(c);
        c.rect(3, 11, 10, 5, DARK_GREY);
        if (t.role == ROLE_LIGHT_SWITCH) {
            c.disc(8, 6, 4, 4, YELLOW);
            c.rect(7, 10, 3, 2, GREY);
        } else {
            bool right = (n + behavior) % 2 == 0;
            c.line(8, 11, right ? 12 : 4, 4, GREY);
            c.line(9, 11, right ? 13 : 5, 4, GREY);
            c.disc(right ? 12 : 4, 4, 2, 2, LIGHT_RED);
            if (ti.labels) c.tiny_number(1, 1, static_cast<unsigned>(n), WHITE);
        }
        break;
    case ROLE_SHAKE_TRIGGER:
        draw_wall(c, n);
        c.line(2, 0, 7, 7, BLACK);
        c.line(7, 7, 5, 15, BLACK);
        c.line(7, 7, 14, 10, BLACK);
        break;
    case ROLE_BRIDGE:
        sky(c);
        c.rect(0, 0, 16, 4, BROWN);
        for (int x = 0; x < 16; x += 4)
            c.rect(x, 0, 1, 4, RED);
        c.rect(0, 4, 16, 1, GREY);
        break;
    case ROLE_FOREGROUND:
        c.rect(0, 0, 16, 16, GREEN);
        for (int i = 0; i < 10; ++i) {
            uint32_t h = mix(static_cast<uint32_t>(n * 10 + i));
            c.disc(h % 16, (h >> 8) % 16, 2, 2, (i & 1) ? LIGHT_GREEN : BROWN);
        }
        break;
    case ROLE_MASKED:
        if (next_tile) {
            Canvas img(16, 16);
            draw_masked_shape(img, *next_tile, n / 2, ti.labels);
            c = img;
        } else {
            sky(c);
        }
        break;
    case ROLE_MASK:
        break; // drawn with the tile before it
    case ROLE_MAP_GROUND:
        c.rect(0, 0, 16, 16, GREEN);
        for (int i = 0; i < 5; ++i) {
            uint32_t h = mix(static_cast<uint32_t>(n * 5 + i));
            c.put(h % 16, (h >> 8) % 16, LIGHT_GREEN);
        }
        break;
    case ROLE_MAP_PATH:
        c.rect(0, 0, 16, 16, GREEN);
        c.rect(0, 4, 16, 8, BROWN);
        for (int x = 1; x < 16; x += 5)
            c.put(x, 7, YELLOW);
        break;
    case ROLE_MAP_BLOCK:
        c.rect(0, 0, 16, 16, GREEN);
        c.put(static_cast<int>(mix(static_cast<uint32_t>(n)) % 16), 15, LIGHT_GREEN);
        c.put(static_cast<int>((mix(static_cast<uint32_t>(n)) >> 8) % 16), 0, LIGHT_GREEN);
        switch (n % 3) {
        case 0:
            c.triangle_up(0, 2, 16, 14, BROWN);
            c.triangle_up(5, 2, 6, 4, WHITE);
            break;
        case 1:
            c.rect(7, 10, 2, 6, BROWN);
            c.disc(8, 6, 6, 5, LIGHT_GREEN);
            c.disc(8, 6, 3, 2, GREEN);
            break;
        default:
            c.disc(8, 10, 6, 4, DARK_GREY);
            c.disc(6, 9, 2, 1, GREY);
            break;
        }
        break;
    case ROLE_MAP_WATER:
        c.rect(0, 0, 16, 16, BLUE);
        for (int y = 2; y < 16; y += 5)
            for (int x = 0; x < 16; ++x)
                if ((x + ti.frame * 3 + y) % 6 < 3)
                    c.put(x, y + ((x + ti.frame * 3) % 6 == 1 ? -1 : 0), LIGHT_BLUE);
        break;
    case ROLE_MAP_ENTRANCE:
    case ROLE_MAP_DONE: {
        bool done = t.role == ROLE_MAP_DONE;
        // The 2 x 2 pictures: 78-81 and 91-94 in episodes 1 and 2, 52-55 and 65-68 in episode 3.
        int first = -1;
        if (episode < EPISODE_3)
            first = done ? 78 : 91;
        else
            first = done ? 52 : 65;
        if (n >= first && n < first + 4) {
            draw_quarter(c, done, n - first);
        } else {
            c.rect(0, 0, 16, 16, GREEN);
            if (done) {
                c.rect(4, 2, 1, 13, BROWN);
                c.rect(5, 2, 8, 5, YELLOW);
                c.line(7, 4, 8, 5, GREEN);
                c.line(8, 5, 11, 2, GREEN);
            } else {
                c.rect(3, 6, 10, 9, GREY);
                c.rect(6, 10, 4, 5, BLACK);
                c.rect(8, 1, 1, 5, BROWN);
                c.rect(9, 1, 4, 3, LIGHT_RED);
            }
            if (ti.labels) c.tiny_number(0, 0, static_cast<unsigned>(n % 100), WHITE);
        }
        break;
    }
    case ROLE_MAP_SIGN: {
        // A wooden signpost on the grass with the level's number on its board, in digits
        // twice the small ones' size.
        const unsigned level = static_cast<unsigned>(n - sample_sign_tile(episode) + 1);
        c.rect(0, 0, 16, 16, GREEN);
        c.put(2, 14, LIGHT_GREEN);
        c.put(13, 15, LIGHT_GREEN);
        c.rect(7, 12, 2, 4, BROWN);
        c.rect(0, 0, 16, 12, BROWN);
        c.frame(0, 0, 16, 12, RED);
        Canvas digits(8, 5, 255);
        digits.tiny_number(0, 0, level, WHITE);
        const int width = 2 * Canvas::tiny_width(level);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < width; ++x)
                if (digits.get(x / 2, y / 2) == WHITE) c.put(8 - width / 2 + x, 1 + y, WHITE);
        break;
    }
    case ROLE_MAP_SHIP:
        // The small ship, landed on the grass: a grey hull under a glass dome, on two legs.
        c.rect(0, 0, 16, 16, GREEN);
        c.put(3, 2, LIGHT_GREEN);
        c.put(12, 1, LIGHT_GREEN);
        c.disc(8, 6, 3, 3, LIGHT_CYAN);
        c.put(7, 5, WHITE);
        c.disc(8, 10, 7, 2, GREY);
        c.rect(1, 10, 14, 1, DARK_GREY);
        c.put(4, 9, LIGHT_RED);
        c.put(8, 9, YELLOW);
        c.put(12, 9, LIGHT_RED);
        c.line(4, 12, 2, 15, DARK_GREY);
        c.line(11, 12, 13, 15, DARK_GREY);
        break;
    case ROLE_TELEPORTER:
        c.rect(0, 0, 16, 16, GREEN);
        c.disc(8, 8, 7, 6, DARK_GREY);
        c.disc(8, 8, 5, 4, (n % 2) ? LIGHT_CYAN : PINK);
        c.disc(8, 8, 1 + n % 3, 1 + n % 3, WHITE);
        if (ti.labels) c.tiny_number(0, 0, static_cast<unsigned>(n % 100), WHITE);
        break;
    case ROLE_ICON: {
        // The ship-part pictures of the high scores come in groups of four with their own frame.
        static const uint8_t group_frames[7] = {RED, GREY, GREY, GREY, BROWN, MAGENTA, CYAN};
        icon_box(c, n >= 221 && n <= 248 && episode < EPISODE_3 ? group_frames[(n - 221) / 4]
                                                                : static_cast<uint8_t>(DARK_GREY));
        // Pictures the game draws by number in its windows.
        bool ep3 = episode == EPISODE_3;
        if ((!ep3 && n == 414) || (ep3 && n == 216))
            draw_ray_gun(c);
        else if (!ep3 && n == 415)
            draw_pogo(c);
        else if (ep3 && n == 214)
            draw_ankh(c);
        else if (!ep3 && n >= 424 && n <= 427)
            draw_key(c, n - 424);
        else if (ep3 && n >= 217 && n <= 220)
            draw_key(c, n - 217);
        else if (!ep3 && n >= 321 && n <= 324)
            draw_gadget(c, n - 321, false, ti.labels);
        else if (!ep3 && n >= 448 && n <= 451)
            draw_gadget(c, n - 448, true, ti.labels);
        else if (!ep3 && n >= 221 && n <= 248)
            draw_gadget(c, n % 4, n < 225 || n >= 241, ti.labels);
        else {
            c.frame(1, 1, 14, 14, WHITE);
            if (ti.labels) c.tiny_number(3, 5, static_cast<unsigned>(n), WHITE);
        }
        break;
    }
    case ROLE_SCRIPTED:
        if (sample_machine_tile(episode, n, c)) break;
        if (t.top || t.left || t.right || t.bottom) {
            c.rect(0, 0, 16, 16, DARK_GREY);
            c.rect(0, 0, 16, 2, RED);
            c.rect(0, 14, 16, 2, RED);
            c.line(0, 2, 15, 13, RED);
            c.line(15, 2, 0, 13, RED);
        } else {
            sky(c);
            c.frame(0, 0, 16, 16, GREY);
            c.line(2, 2, 13, 13, DARK_GREY);
        }
        if (ti.labels) c.tiny_number(1, 1, static_cast<unsigned>(n), WHITE);
        break;
    default:
        draw_backdrop(c, ti);
        break;
    }
}

} // namespace

// Returns 256 glyphs of 64 bytes, one byte per pixel, row by row, with glyph g starting at g * 64.
// Numbers from 128 up repeat the lower half in the highlight colours.
std::vector<uint8_t> sample_font_art() {
    std::vector<uint8_t> font(256 * 64, 0);
    for (int g = 1; g < 256; ++g) {
        if (g == 128) continue; // glyph 0 and its highlighted form are solid black fillers
        // The low seven bits name the character and the top bit selects the highlight. Glyph 193
        // has base 65, so it is the letter A in yellow on blue, stored from byte 12352.
        int base = g & 127;
        bool high = g >= 128;
        uint8_t src = source_glyph(base);
        // Frame pieces 1 to 8 are blue in the normal half; in the highlighted half they are yellow
        // like the text.
        uint8_t ink = high ? high_ink : (base >= 1 && base <= 8 ? frame_ink : normal_ink);
        uint8_t paper = high ? high_paper : normal_paper;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                font[g * 64 + r * 8 + c] = (font_cga_8x8[src * 8 + r] & (0x80 >> c)) ? ink : paper;
    }
    return font;
}

std::vector<uint8_t> sample_tile_art(int episode, bool labels) {
    const std::vector<SampleTile>& design = sample_tiles(episode);
    const int count = static_cast<int>(design.size());
    // Animation groups as the boot's animation map sees them.
    std::vector<int> frame(count, 0), frames(count, 1);
    for (int i = 0; i < count;) {
        int f = design[i].anim;
        if (f == 2 || f == 4) {
            for (int j = 0; j < f && i + j < count; ++j) {
                frame[i + j] = j;
                frames[i + j] = f;
            }
            i += f;
        } else {
            ++i;
        }
    }
    std::vector<Canvas> tiles(count, Canvas(16, 16));
    for (int n = 0; n < count; ++n) {
        if (design[n].role == ROLE_MASK && n > 0 && design[n - 1].role == ROLE_MASKED) continue;
        TileInfo ti{n, frame[n], frames[n], &design[n], n > 0 ? &design[n - 1] : nullptr, labels};
        draw_tile(tiles[n], ti, episode, n + 1 < count ? &tiles[n + 1] : nullptr);
    }
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(count) * 256);
    for (const Canvas& c : tiles)
        out.insert(out.end(), c.pixels().begin(), c.pixels().end());
    return out;
}
