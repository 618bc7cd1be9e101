// The creatures of the sample graphics, drawn at the sizes their rules expect. Episode 1: the
// hopper and the gunner 24 pixels tall (they spawn half a tile low), the runner and the walker
// 32 (the runner's "same floor" test compares its feet with the hero's), the big alien 32 by
// 32. Episodes 2 and 3: their creatures, platforms, machines, targets and shots, each kind in
// its own look (later_sprite below). Every walker's box ends on the picture's last row, so that
// it stands on floors.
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

// ---- Episodes 2 and 3 ----

enum Look { HOPPER, WALKER, JUMPER, THROWER, RUNNER, SHOOTER };
enum Act { STAND, STEP, ACT, AIR, DEAD, WARM };

// A creature on two legs, facing right (facing > 0) or left; its look sets what it carries and
// how it stands, act its pose, step the frame within the pose.
Canvas biped(Look look, int h, uint8_t colour, int facing, Act act, int step) {
    Canvas c(16, h, T);
    const int legs = look == HOPPER || look == JUMPER ? 8 : 5;
    const int body_bottom = h - legs, body_top = look == WALKER ? 8 : 3;
    const int cy = (body_top + body_bottom) / 2, ry = (body_bottom - body_top) / 2;
    const int bob = act == STEP ? step % 2 : 0;
    c.disc(8, cy - bob, 6, ry, colour);
    const uint8_t dark = look == SHOOTER ? BLUE : look == RUNNER ? RED : DARK_GREY;
    switch (look) {
    case HOPPER: // long folded hind legs
        if (act == AIR) {
            c.line(5, body_bottom, 2, h - 1, dark);
            c.line(11, body_bottom, 14, h - 1, dark);
        } else {
            c.line(5, body_bottom, 2 + (step % 2), h - 4, dark);
            c.line(2 + (step % 2), h - 4, 5, h - 1, dark);
            c.line(11, body_bottom, 14 - (step % 2), h - 4, dark);
            c.line(14 - (step % 2), h - 4, 11, h - 1, dark);
        }
        break;
    case JUMPER: // one coiled spring
        for (int y = body_bottom; y < h; y += 2)
            c.rect(act == AIR ? 6 : 5 + (y / 2) % 2, y, 5, 1, GREY);
        c.rect(4, h - 1, 8, 1, DARK_GREY);
        break;
    default: {
        const int spread = act == STEP && step % 2 ? 1 : 0;
        const int lift = act == AIR ? 2 : 0;
        c.rect(4 - spread, body_bottom, 2, legs - lift, dark);
        c.rect(10 + spread, body_bottom, 2, legs - lift, dark);
        c.rect(3 - spread, h - 1 - lift, 3, 1, BLACK);
        c.rect(10 + spread, h - 1 - lift, 3, 1, BLACK);
        break;
    }
    }
    if (look == WALKER) { // antennae over a tall head
        c.line(5, body_top, 3, 1, colour);
        c.line(11, body_top, 13, 1, colour);
        c.put(3, 1, YELLOW);
        c.put(13, 1, YELLOW);
    }
    if (look == SHOOTER) c.rect(3, body_top, 10, 2, GREY); // a helmet
    const int eye_y = cy - ry / 2 - bob;
    if (act == DEAD) {
        c.line(4, eye_y - 1, 6, eye_y + 1, BLACK);
        c.line(4, eye_y + 1, 6, eye_y - 1, BLACK);
        c.line(10, eye_y - 1, 12, eye_y + 1, BLACK);
        c.line(10, eye_y + 1, 12, eye_y - 1, BLACK);
    } else if (look == RUNNER || look == JUMPER) { // one big eye
        c.disc(8 + 2 * facing, eye_y, 3, 2, WHITE);
        c.put(9 + 3 * facing, eye_y, BLACK);
    } else {
        c.disc(5, eye_y, 2, 2, WHITE);
        c.disc(11, eye_y, 2, 2, WHITE);
        c.put(5 + facing, eye_y, BLACK);
        c.put(11 + facing, eye_y, BLACK);
    }
    c.rect(6, cy + ry / 2 - bob, 4, 1, BLACK);
    // What it holds, on the side it faces (drawn facing right, mirrored below).
    if (act != DEAD) {
        if (look == WALKER || look == SHOOTER) {
            const int gy = cy + (act == ACT ? -1 : 1);
            c.rect(11, gy, 5, 2, GREY);
            if (act == ACT) c.put(15, gy - 1, YELLOW);
        }
        if (look == THROWER) {
            if (act == ACT) {
                c.line(12, cy, 14, body_top - 1, colour);
                c.disc(14, body_top - 1, 1, 1, BROWN);
            } else {
                c.rect(12, cy + 1, 3, 2, colour);
            }
        }
        if (act == WARM) { // steam from its head while it gets ready
            c.put(3 + 2 * step, 1, WHITE);
            c.put(12 - 2 * step, 0, WHITE);
            c.put(7, step, GREY);
        }
    }
    Canvas out = facing < 0 ? c.mirrored() : c;
    if (act == DEAD && step >= 1) { // on its back
        Canvas flipped(16, h, T);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 16; ++x)
                flipped.put(x, y, out.get(x, h - 1 - y));
        return flipped;
    }
    return out;
}

// The crawler, 16 by 16: a shelled beetle whose legs hold the surface it creeps on (0 floor,
// 1 left wall, 2 ceiling, 3 right wall), drawn on the floor and turned.
Canvas crawler(int surface, int step, bool dead) {
    Canvas c(16, 16, T);
    c.disc(8, 9, 7, 5, dead ? DARK_GREY : BROWN);
    c.line(3, 7, 13, 7, dead ? GREY : YELLOW);
    c.line(8, 4, 8, 13, BLACK);
    for (int i = 0; i < 3; ++i) {
        const int x = 3 + 5 * i + (step % 2 ? 1 : 0);
        c.line(x, 13, x - 1, 15, BLACK);
    }
    c.disc(2, 11, 2, 2, dead ? GREY : LIGHT_RED); // its head
    c.put(1, 10, dead ? BLACK : WHITE);
    Canvas out(16, 16, T);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int sx = x, sy = y;
            if (surface == 1) sx = y, sy = 15 - x; // feet to the left
            if (surface == 2) sx = 15 - x, sy = 15 - y;
            if (surface == 3) sx = 15 - y, sy = x; // feet to the right
            out.put(x, y, c.get(sx, sy));
        }
    if (dead && step) out = out.mirrored();
    return out;
}

// The flyer, 16 by 16: a round body on beating wings; paused, it hovers with a blinking light.
Canvas flyer(int facing, int step, bool paused) {
    Canvas c(16, 16, T);
    c.disc(8, 9, 5, 4, PINK);
    const int up = paused ? 1 : step % 4;
    c.line(3, 8, 0, 3 + 2 * up, MAGENTA);
    c.line(13, 8, 15, 3 + 2 * up, MAGENTA);
    c.line(3, 9, 0, 4 + 2 * up, MAGENTA);
    c.line(13, 9, 15, 4 + 2 * up, MAGENTA);
    c.disc(10, 8, 2, 2, WHITE);
    c.put(11, 8, BLACK);
    c.rect(6, 13, 4, 2, DARK_GREY); // the gun underneath
    if (paused) c.put(8, 5, step % 2 ? YELLOW : RED);
    return facing < 0 ? c.mirrored() : c;
}

// A flying platform, 32 by 8: a riveted plank on two jets whose flames flicker.
Canvas platform(int step, uint8_t colour, uint8_t rim) {
    Canvas c(32, 8, T);
    c.rect(0, 0, 32, 4, colour);
    c.rect(0, 0, 32, 1, rim);
    for (int x = 2; x < 32; x += 6)
        c.put(x, 2, DARK_GREY);
    c.rect(5, 4, 4, 1, DARK_GREY);
    c.rect(23, 4, 4, 1, DARK_GREY);
    c.rect(6, 5, 2, 2 + step % 2, step % 2 ? YELLOW : LIGHT_RED);
    c.rect(24, 5, 2, 3 - step % 2, step % 2 ? LIGHT_RED : YELLOW);
    return c;
}

// Episode 2's target machine, 32 by 32: a humming generator with a turning wheel and lights.
Canvas machine(int step) {
    Canvas c(32, 32, T);
    c.rect(2, 6, 28, 26, GREY);
    c.frame(2, 6, 28, 26, DARK_GREY);
    c.rect(6, 2, 4, 4, DARK_GREY); // chimneys
    c.rect(22, 2, 4, 4, DARK_GREY);
    c.disc(16, 18, 8, 8, DARK_GREY);
    c.disc(16, 18, 6, 6, CYAN);
    static const int sx[4] = {6, 4, 0, -4}, sy[4] = {0, 4, 6, 4};
    c.line(16 - sx[step % 4], 18 - sy[step % 4], 16 + sx[step % 4], 18 + sy[step % 4], WHITE);
    for (int i = 0; i < 4; ++i)
        c.rect(5 + 6 * i, 9, 3, 2, i == step % 4 ? LIGHT_RED : RED);
    c.rect(2, 29, 28, 3, BROWN);
    return c;
}

// Episode 3's first-kind target, 16 by 16: a crystal that swells and shrinks.
Canvas crystal(int step) {
    Canvas c(16, 16, T);
    const int r = 4 + (step % 4 == 3 ? 1 : step % 4);
    c.disc(8, 8, r + 1, r + 2, LIGHT_CYAN);
    c.disc(8, 8, r - 1, r, CYAN);
    c.line(8, 8 - r - 1, 8, 8 + r + 1, WHITE);
    c.put(7, 6, WHITE);
    return c;
}

// Episode 3's second-kind target, 24 by 24: a beacon on a mast, its lamp on and off.
Canvas beacon(bool lit) {
    Canvas c(24, 24, T);
    c.rect(10, 8, 4, 16, DARK_GREY);
    c.rect(6, 20, 12, 4, GREY);
    c.disc(12, 6, 6, 5, lit ? YELLOW : BROWN);
    c.disc(12, 6, 3, 2, lit ? WHITE : RED);
    if (lit)
        for (int i = 0; i < 4; ++i)
            c.put(i % 2 ? 1 : 22, 2 + 3 * i, YELLOW);
    return c;
}

// Shots, 8 by 8: a spark, a spinning rock, a bolt along or across, a ring.
enum ShotLook { SPARK, ROCK, BOLT_RIGHT, BOLT_DOWN, RING };
Canvas shot(ShotLook look, int step, int facing) {
    Canvas c(8, 8, T);
    switch (look) {
    case SPARK:
        c.disc(4, 4, 3, 2, LIGHT_RED);
        c.disc(4, 4, 1, 1, YELLOW);
        c.put(facing < 0 ? 7 : 0, 4, RED);
        break;
    case ROCK:
        c.disc(4, 4, 3, 3, BROWN);
        c.put(step % 2 ? 2 : 5, step % 2 ? 2 : 5, YELLOW);
        c.put(step % 2 ? 5 : 2, 3, DARK_GREY);
        break;
    case BOLT_RIGHT:
        c.rect(0, 3, 8, 2, LIGHT_RED);
        c.rect(4, 2, 4, 4, YELLOW);
        break;
    case BOLT_DOWN:
        c.rect(3, 0, 2, 8, LIGHT_RED);
        c.rect(2, 4, 4, 4, YELLOW);
        break;
    case RING:
        c.disc(4, 4, 3, 3, step % 2 ? LIGHT_BLUE : LIGHT_CYAN);
        c.disc(4, 4, 1, 1, T);
        break;
    }
    return c;
}

// The bouncing block (a stone cube) and the bouncing hazard (a spiked ball that turns), 16 by 16.
Canvas block() {
    Canvas c(16, 16, T);
    c.rect(0, 0, 16, 16, GREY);
    c.frame(0, 0, 16, 16, DARK_GREY);
    c.rect(1, 1, 14, 1, WHITE);
    c.line(3, 5, 7, 9, DARK_GREY);
    c.line(9, 11, 12, 13, DARK_GREY);
    return c;
}

Canvas spiked_ball(int step) {
    Canvas c(16, 16, T);
    static const int dx[8] = {0, 5, 7, 5, 0, -5, -7, -5}, dy[8] = {-7, -5, 0, 5, 7, 5, 0, -5};
    for (int i = step % 2; i < 8; i += 2)
        c.line(8, 8, 8 + dx[i], 8 + dy[i], WHITE);
    c.disc(8, 8, 5, 5, RED);
    c.disc(6 + step % 4 / 2, 6, 1, 1, LIGHT_RED);
    return c;
}

struct Drawn {
    Canvas picture;
    const char* name;
    bool stands; // its box ends on the last row (it walks on floors); else inset all round
};

// The creature sprites of episodes 2 and 3 by number; false for the others (the hero, the
// explosions, the ship, the sea creature and the shield have theirs elsewhere).
bool later_sprite(int episode, int number, Drawn& d) {
    const int n = number;
    const bool ep2 = episode == EPISODE_2;
    // The hopper: walking left 4 frames, right 4 (the last of each is also its leap), dying 2.
    const int hop = ep2 ? 48 : 47;
    if (n >= hop && n < hop + 10) {
        const int i = n - hop;
        const uint8_t colour = ep2 ? LIGHT_GREEN : GREEN;
        if (i < 8) {
            d = {biped(HOPPER, 24, colour, i < 4 ? -1 : 1, i % 4 == 3 ? AIR : STEP, i % 4), "HOPPER", true};
        } else {
            d = {biped(HOPPER, 24, colour, 1, DEAD, i - 8), "HOPPER", true};
        }
        return true;
    }
    // The big alien: episode 1's pictures at its own numbers (dying in 2 frames).
    const int alien = ep2 ? 74 : 63;
    if (n >= alien && n < alien + 14) {
        d = {alien_picture(70 + n - alien), "BIGALIEN", true};
        return true;
    }
    if (ep2) {
        if (n >= 88 && n <= 101) { // the walker
            const int i = n - 88;
            Act act = STEP;
            int facing = i < 4 ? -1 : 1, step = i % 4;
            if (i == 8 || i == 9) act = ACT, facing = i == 8 ? -1 : 1, step = 0;
            if (i == 10 || i == 11) act = AIR, facing = i == 10 ? 1 : -1, step = 0;
            if (i >= 12) act = DEAD, facing = 1, step = i - 12;
            d = {biped(WALKER, 32, LIGHT_RED, facing, act, step), "WALKER", true};
            return true;
        }
        if (n >= 102 && n <= 111) { // the crawler: floor, left wall, ceiling, right wall, dying
            const int i = n - 102;
            d = {i < 8 ? crawler(i / 2, i % 2, false) : crawler(0, i - 8, true), "CRAWLER", false};
            return true;
        }
        if (n >= 112 && n <= 121) { // the flyer: right, left, paused
            const int i = n - 112;
            d = {i < 8 ? flyer(i < 4 ? 1 : -1, i % 4, false) : flyer(1, i - 8, true), "FLYER", false};
            return true;
        }
        if (n == 123) {
            d = {shot(SPARK, 0, 1), "ENEMYSHOT", false};
            return true;
        }
        if (n == 126 || n == 127) {
            d = {platform(n - 126, GREY, WHITE), "PLATFORM", false};
            return true;
        }
        if (n >= 128 && n <= 131) {
            d = {machine(n - 128), "MACHINE", true};
            return true;
        }
        return false;
    }
    if (n >= 57 && n <= 60) { // the thrower's rock, flying left (57, 58) or right
        d = {shot(ROCK, n - 57, n < 59 ? -1 : 1), "ROCK", false};
        return true;
    }
    if (n >= 77 && n <= 84) { // the jumper: watching left, right; leaping left, right; dying
        const int i = n - 77;
        if (i < 4) d = {biped(JUMPER, 24, YELLOW, i < 2 ? -1 : 1, STAND, i % 2), "JUMPER", true};
        if (i == 4 || i == 5) d = {biped(JUMPER, 24, YELLOW, i == 4 ? -1 : 1, AIR, 0), "JUMPER", true};
        if (i >= 6) d = {biped(JUMPER, 24, YELLOW, 1, DEAD, i - 6), "JUMPER", true};
        return true;
    }
    if (n >= 85 && n <= 92) { // the thrower: walking left, right; throwing left, right; dying
        const int i = n - 85;
        if (i < 4) d = {biped(THROWER, 24, BROWN, i < 2 ? -1 : 1, STEP, i % 2), "THROWER", true};
        if (i == 4 || i == 5) d = {biped(THROWER, 24, BROWN, i == 4 ? -1 : 1, ACT, 0), "THROWER", true};
        if (i >= 6) d = {biped(THROWER, 24, BROWN, 1, DEAD, i - 6), "THROWER", true};
        return true;
    }
    if (n >= 93 && n <= 101) { // the runner: left, right, warming up, dying in 3
        const int i = n - 93;
        if (i < 4) d = {biped(RUNNER, 24, LIGHT_RED, i < 2 ? -1 : 1, STEP, i % 2), "RUNNER", true};
        if (i == 4 || i == 5) d = {biped(RUNNER, 24, LIGHT_RED, 1, WARM, i - 4), "RUNNER", true};
        if (i >= 6) d = {biped(RUNNER, 24, LIGHT_RED, 1, DEAD, i - 6), "RUNNER", true};
        return true;
    }
    if (n == 103 || n == 104) {
        d = {shot(n == 103 ? BOLT_RIGHT : BOLT_DOWN, 0, 1), "CANNONSHOT", false};
        return true;
    }
    if (n == 107 || n == 108) {
        d = {platform(n - 107, BROWN, YELLOW), "PLATFORM", false};
        return true;
    }
    if (n == 109) {
        d = {block(), "BLOCK", false};
        return true;
    }
    if (n >= 110 && n <= 113) {
        d = {spiked_ball(n - 110), "HAZARD", false};
        return true;
    }
    if (n >= 114 && n <= 117) {
        d = {crystal(n - 114), "CRYSTAL", false};
        return true;
    }
    if (n >= 118 && n <= 125) { // the shooter: walking right, left; shooting right, left; dying
        const int i = n - 118;
        if (i < 4) d = {biped(SHOOTER, 24, LIGHT_BLUE, i < 2 ? 1 : -1, STEP, i % 2), "SHOOTER", true};
        if (i == 4 || i == 5) d = {biped(SHOOTER, 24, LIGHT_BLUE, i == 4 ? 1 : -1, ACT, 0), "SHOOTER", true};
        if (i >= 6) d = {biped(SHOOTER, 24, LIGHT_BLUE, 1, DEAD, i - 6), "SHOOTER", true};
        return true;
    }
    if (n >= 126 && n <= 129) { // the shooter's ring, right (126, 127) or left
        d = {shot(RING, n - 126, n < 128 ? 1 : -1), "RING", false};
        return true;
    }
    if (n == 146 || n == 147) {
        d = {beacon(n == 147), "BEACON", false};
        return true;
    }
    return false;
}

void fill(SamplePlayerSprite& out, const Canvas& c) {
    out.width = c.width() / 8;
    out.height = c.height();
    out.pixels.resize(c.pixels().size());
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const int v = c.pixels()[i];
        out.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
    }
}

} // namespace

bool sample_creature_sprite(int episode, int number, SamplePlayerSprite& out) {
    if (episode == EPISODE_2 || episode == EPISODE_3) {
        Drawn d{Canvas(8, 8), "", false};
        if (!later_sprite(episode, number, d)) return false;
        const Canvas& c = d.picture;
        out.name = d.name + std::to_string(number);
        fill(out, c);
        const int w = c.width(), h = c.height();
        if (d.stands) {
            out.box_left = static_cast<uint16_t>((w == 32 ? 4 : 2) * 256);
            out.box_top = 2 * 256;
            out.box_right = static_cast<uint16_t>((w - (w == 32 ? 4 : 2)) * 256 - 1);
            out.box_bottom = static_cast<uint16_t>(h * 256 - 1);
        } else {
            // Flying things and shots: the whole picture but its outer pixel.
            out.box_left = 256;
            out.box_top = w == 32 ? 0 : 256; // a platform is stood on at its top row
            out.box_right = static_cast<uint16_t>((w - 1) * 256 - 1);
            out.box_bottom = static_cast<uint16_t>((h - 1) * 256 - 1);
        }
        return true;
    }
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
