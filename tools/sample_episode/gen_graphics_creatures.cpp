// Episode 1's creatures for the sample graphics, drawn at the sizes their rules expect: the
// hopper and the gunner 24 pixels tall (they spawn half a tile low), the runner and the walker
// 32 (the runner's "same floor" test compares its feet with the hero's), the big alien 32 by
// 32. Every box ends on the picture's last row, so that they stand on floors.
#include "sample_episode/gen_graphics_canvas.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

constexpr int T = 255; // transparent while drawing

enum Pose { LOOK, WALK_RIGHT, WALK_LEFT, STUNNED, DYING, PAUSE };

struct CreatureFrame {
    int first, last, height;
    Pose pose;
    uint8_t colour;
    const char* name;
};

const CreatureFrame frames[] = {
    {48, 51, 24, LOOK, LIGHT_RED, "HOPPER"},
    {52, 53, 24, WALK_RIGHT, LIGHT_RED, "HOPPER"},
    {54, 55, 24, WALK_LEFT, LIGHT_RED, "HOPPER"},
    {56, 57, 24, STUNNED, LIGHT_RED, "HOPPER"},
    {58, 59, 24, DYING, LIGHT_RED, "HOPPER"},
    {60, 63, 32, LOOK, CYAN, "RUNNER"},
    {64, 65, 32, WALK_RIGHT, CYAN, "RUNNER"},
    {66, 67, 32, WALK_LEFT, CYAN, "RUNNER"},
    {68, 69, 32, DYING, CYAN, "RUNNER"},
    {88, 91, 32, WALK_RIGHT, PINK, "WALKER"},
    {92, 95, 32, WALK_LEFT, PINK, "WALKER"},
    {96, 97, 32, PAUSE, PINK, "WALKER"},
    {98, 101, 24, WALK_RIGHT, LIGHT_GREEN, "GUNNER"},
    {102, 105, 24, WALK_LEFT, LIGHT_GREEN, "GUNNER"},
    {106, 107, 24, PAUSE, LIGHT_GREEN, "GUNNER"},
};

// A body of the frame's colour on two legs, eyes looking the way it goes; step is the frame's
// index within its animation.
Canvas creature_picture(const CreatureFrame& f, int step) {
    const int h = f.height;
    Canvas c(16, h, T);
    const int body_top = h == 32 ? 6 : 3, body_bottom = h - 5;
    const int cy = (body_top + body_bottom) / 2, ry = (body_bottom - body_top) / 2;
    const int bob = (f.pose == WALK_RIGHT || f.pose == WALK_LEFT) ? step % 2 : 0;
    c.disc(8, cy - bob, 6, ry, f.colour);
    if (h == 32) c.rect(4, body_top - 4, 2, 4, f.colour); // antennae
    if (h == 32) c.rect(10, body_top - 4, 2, 4, f.colour);
    // Legs, apart or together by the step.
    const int spread = (f.pose == WALK_RIGHT || f.pose == WALK_LEFT) && step % 2 ? 1 : 0;
    c.rect(4 - spread, h - 5, 2, 5, DARK_GREY);
    c.rect(10 + spread, h - 5, 2, 5, DARK_GREY);
    const int eye_y = cy - ry / 2 - bob;
    int look = 0;
    if (f.pose == WALK_RIGHT) look = 1;
    if (f.pose == WALK_LEFT) look = -1;
    if (f.pose == LOOK) look = step % 4 == 1 ? 1 : step % 4 == 3 ? -1 : 0;
    c.disc(5, eye_y, 2, 2, WHITE);
    c.disc(11, eye_y, 2, 2, WHITE);
    if (f.pose == STUNNED || f.pose == DYING) {
        c.line(4, eye_y - 1, 6, eye_y + 1, BLACK);
        c.line(4, eye_y + 1, 6, eye_y - 1, BLACK);
        c.line(10, eye_y - 1, 12, eye_y + 1, BLACK);
        c.line(10, eye_y + 1, 12, eye_y - 1, BLACK);
    } else {
        c.put(5 + look, eye_y, BLACK);
        c.put(11 + look, eye_y, BLACK);
    }
    c.rect(6, cy + ry / 2 - bob, 4, 1, BLACK);
    if (f.pose == STUNNED) c.put(step % 2 ? 3 : 12, 1, YELLOW); // stars turning round its head
    if (f.pose == STUNNED) c.put(step % 2 ? 12 : 3, 2, YELLOW);
    if (f.pose == PAUSE) c.rect(2 + 10 * (step % 2), cy, 2, 2, YELLOW);         // a blinking light
    if (f.name[0] == 'G') c.rect(f.pose == WALK_LEFT ? 0 : 12, cy, 4, 2, GREY); // the gun
    if (f.pose == DYING && step == 1) {
        Canvas flipped(16, h, T);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 16; ++x)
                flipped.put(x, y, c.get(x, h - 1 - y));
        return flipped;
    }
    return c;
}

// The big alien, 32 by 32: walking left 70-73 and right 74-77, looking round 78-81 (80 and 81
// are also its leaps, right and left), dying 82-87, sinking a little further each frame.
Canvas alien_picture(int number) {
    Canvas c(32, 32, T);
    int facing = 0, step = 0, sink = 0;
    if (number >= 70 && number <= 77) {
        facing = number < 74 ? -1 : 1;
        step = (number - 70) % 4;
    }
    if (number == 80) facing = 1;
    if (number == 81) facing = -1;
    if (number >= 82) sink = (number - 82) * 3;
    const int bob = step % 2;
    c.disc(16, 16 + bob + sink, 13, 11 - sink / 3, MAGENTA);
    c.disc(16 + 3 * facing, 13 + bob + sink, 8, 6 - sink / 4, PINK);
    if (number < 82) {
        const int look = number >= 78 && number <= 79 ? (number == 78 ? -1 : 1) : facing;
        c.disc(11 + 3 * facing, 11 + bob, 3, 3, WHITE);
        c.disc(21 + 3 * facing, 11 + bob, 3, 3, WHITE);
        c.disc(11 + 3 * facing + look, 11 + bob, 1, 1, BLACK);
        c.disc(21 + 3 * facing + look, 11 + bob, 1, 1, BLACK);
        c.rect(11 + 3 * facing, 20 + bob, 10, 2, BLACK);
    } else {
        c.line(9, 9 + sink, 13, 13 + sink, BLACK);
        c.line(19, 9 + sink, 23, 13 + sink, BLACK);
    }
    // Feet: swinging while walking, tucked up in a leap.
    const bool leap = number == 80 || number == 81;
    const int swing = (step % 2 ? 2 : 0) * (facing ? 1 : 0);
    c.rect(6 + swing, leap ? 26 : 28, 6, 4, DARK_GREY);
    c.rect(20 - swing, leap ? 26 : 28, 6, 4, DARK_GREY);
    return c;
}

} // namespace

bool sample_creature_sprite(int episode, int number, SamplePlayerSprite& out) {
    if (episode != EPISODE_1) return false;
    for (const CreatureFrame& f : frames) {
        if (number < f.first || number > f.last) continue;
        const Canvas c = creature_picture(f, number - f.first);
        out.name = f.name + std::to_string(number);
        out.width = c.width() / 8;
        out.height = c.height();
        out.pixels.resize(c.pixels().size());
        for (size_t i = 0; i < out.pixels.size(); ++i) {
            const int v = c.pixels()[i];
            out.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
        }
        out.box_left = 2 * 256;
        out.box_top = 2 * 256;
        out.box_right = 14 * 256 - 1;
        out.box_bottom = static_cast<uint16_t>(c.height() * 256 - 1);
        return true;
    }
    if (number >= 70 && number <= 87) {
        const Canvas c = alien_picture(number);
        out.name = "BIGALIEN" + std::to_string(number);
        out.width = 4;
        out.height = 32;
        out.pixels.resize(c.pixels().size());
        for (size_t i = 0; i < out.pixels.size(); ++i) {
            const int v = c.pixels()[i];
            out.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
        }
        out.box_left = 4 * 256;
        out.box_top = 2 * 256;
        out.box_right = 28 * 256 - 1;
        out.box_bottom = 32 * 256 - 1;
        return true;
    }
    return false;
}
