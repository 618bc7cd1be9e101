// Episode 2's demolition leaves a broken machine base, rubble, charred cells and fallen blocks;
// episode 3's lift is a cage round its track, with a stop below, and its sliding platform a
// plank with two end pieces over a stop.
#include "sample_episode/gen_graphics_machine_tiles.h"

#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

constexpr uint8_t SKY = BLUE; // the plain background of the sample tiles

void rubble(Canvas& c, int seed) {
    for (int i = 0; i < 9; ++i) {
        const int x = (i * 5 + seed * 3) % 14, y = 10 + (i * 7 + seed) % 5;
        c.rect(x, y, 3, 2, i % 3 ? DARK_GREY : BROWN);
    }
}

void bricks(Canvas& c, uint8_t colour, uint8_t mortar) {
    c.rect(0, 0, 16, 16, colour);
    for (int y = 0; y < 16; y += 4) {
        c.rect(0, y, 16, 1, mortar);
        for (int x = (y / 4) % 2 ? 4 : 0; x < 16; x += 8)
            c.rect(x, y, 1, 4, mortar);
    }
}

bool episode2_tile(int n, Canvas& c) {
    switch (n) {
    case 492: // what is left of a ledge beside the machine: a stub and its debris
        c.rect(0, 0, 16, 16, SKY);
        c.rect(0, 0, 6, 3, GREY);
        c.line(6, 0, 9, 3, DARK_GREY);
        rubble(c, 1);
        return true;
    case 505: // scorched rubble below it
        c.rect(0, 0, 16, 16, SKY);
        c.disc(8, 8, 6, 5, DARK_GREY);
        c.disc(8, 8, 3, 2, RED);
        rubble(c, 2);
        return true;
    case 506: // a fallen block, solid
    case 533: // the blocks that close the way at the end
        bricks(c, n == 506 ? BROWN : GREY, n == 506 ? RED : DARK_GREY);
        c.line(2, 2, 13, 13, BLACK);
        return true;
    case 546:
    case 547:
    case 548: { // the broken base the machine stood on, stood on in its turn
        c.rect(0, 0, 16, 16, SKY);
        c.rect(0, 4, 16, 12, GREY);
        c.rect(0, 4, 16, 1, WHITE);
        const int k = n - 546;
        c.line(k * 5, 4, k * 5 + 4, 15, DARK_GREY);
        c.rect(2 + k * 4, 0, 3, 4, DARK_GREY); // a twisted strut
        return true;
    }
    case 549: // a charred crater
        c.rect(0, 0, 16, 16, SKY);
        c.disc(8, 10, 7, 5, BLACK);
        c.disc(8, 11, 4, 3, DARK_GREY);
        c.put(5, 8, RED);
        c.put(11, 9, YELLOW);
        return true;
    default:
        return false;
    }
}

bool episode3_tile(int n, Canvas& c) {
    switch (n) {
    case 597: // the lift's track: a chain down the middle of the column
        c.rect(0, 0, 16, 16, SKY);
        for (int y = 0; y < 16; y += 4) {
            c.frame(6, y, 4, 3, GREY);
            c.put(7, y + 3, DARK_GREY);
        }
        return true;
    case 618: // the cage's roof, which can be stood on
        c.rect(0, 0, 16, 16, SKY);
        c.rect(0, 0, 16, 4, BROWN);
        c.rect(0, 0, 16, 1, YELLOW);
        c.rect(1, 4, 2, 12, DARK_GREY);
        c.rect(13, 4, 2, 12, DARK_GREY);
        return true;
    case 620: // the cage's sides
        c.rect(0, 0, 16, 16, SKY);
        c.rect(1, 0, 2, 16, DARK_GREY);
        c.rect(13, 0, 2, 16, DARK_GREY);
        for (int y = 3; y < 16; y += 6)
            c.line(3, y, 12, y + 3, GREY);
        return true;
    case 619: // the cage's floor, solid
        c.rect(0, 0, 16, 16, SKY);
        c.rect(1, 0, 2, 10, DARK_GREY);
        c.rect(13, 0, 2, 10, DARK_GREY);
        c.rect(0, 10, 16, 6, BROWN);
        c.rect(0, 10, 16, 1, YELLOW);
        return true;
    case 471: // the lift's stop under its floor
    case 430: // the sliding platform's stop
        bricks(c, n == 471 ? GREY : BROWN, DARK_GREY);
        c.rect(0, 0, 16, 2, n == 471 ? YELLOW : LIGHT_RED);
        for (int x = 0; x < 16; x += 4)
            c.rect(x, 0, 2, 2, BLACK);
        return true;
    case 621:   // the plank's right end
    case 622:   // its left end
    case 623: { // its middle
        c.rect(0, 0, 16, 16, SKY);
        c.rect(0, 0, 16, 5, BROWN);
        c.rect(0, 0, 16, 1, YELLOW);
        for (int x = 3; x < 16; x += 5)
            c.put(x, 2, DARK_GREY);
        if (n == 621) c.rect(12, 5, 4, 4, DARK_GREY); // a bracket under each end
        if (n == 622) c.rect(0, 5, 4, 4, DARK_GREY);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool sample_machine_tile(int episode, int n, Canvas& c) {
    if (episode == EPISODE_2) return episode2_tile(n, c);
    if (episode == EPISODE_3) return episode3_tile(n, c);
    return false;
}
