// Our own pictures of the hero (every pose the game shows, facing both ways) and of his shot,
// at the sprite numbers the game draws them by, with hit boxes that fit the pictures.
#include "sample_episode/gen_graphics_canvas.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

constexpr int T = 255; // transparent while drawing

// The hero's box for every pose: 12 pixels wide in the middle of the 16-pixel picture, from his
// helmet's top to the last row of his feet, so that standing he ends exactly on the floor.
constexpr uint16_t hero_box_left = 2 * 256, hero_box_top = 2 * 256;
constexpr uint16_t hero_box_right = 14 * 256 - 1, hero_box_bottom = 24 * 256 - 1;

enum Pose { STAND, WALK, CROUCH, AIR, SHOOT, DYING, POGO, STUNNED, RECOVER };

struct HeroFrame {
    Pose pose;
    int step; // walking frame, crouch depth, dying or stunned phase, pogo compression
    bool left;
};

// The pose of sprite number n (0..31); false for numbers that are not the hero's.
bool hero_frame(int episode, int n, HeroFrame& f) {
    if (n < 0 || n > 31) return false;
    if (n == 31 && episode == EPISODE_3) return false; // episode 3's map hero starts here
    if (n <= 7) {
        f = {n % 4 == 0 ? STAND : WALK, n % 4, n >= 4};
    } else if (n <= 19) {
        const int k = (n - 8) % 6;
        f = {k == 5 ? AIR : CROUCH, k, n >= 14};
    } else if (n <= 21) {
        f = {SHOOT, 0, n == 21};
    } else if (n <= 23) {
        f = {DYING, n - 22, false};
    } else if (n <= 27) {
        f = {POGO, (n - 24) % 2, n >= 26};
    } else if (n <= 29) {
        f = {STUNNED, n - 28, false};
    } else {
        f = {RECOVER, 0, false};
    }
    return true;
}

// Helmet, face and eye, with the head's top at row y (facing right).
void head(Canvas& c, int y, uint8_t eye = BLACK) {
    c.disc(8, y + 3, 4, 3, YELLOW); // helmet
    c.rect(4, y + 3, 9, 1, BROWN);  // its rim
    c.rect(6, y + 4, 6, 3, PINK);   // face
    c.rect(9, y + 4, 2, 1, WHITE);  // the eye looks forward
    c.put(10, y + 4, eye);
    c.rect(12, y + 5, 2, 2, PINK); // nose
    c.rect(8, y + 7, 3, 1, PINK);  // chin
}

// Shirt from row y, 7 rows, with an arm hanging at swing -1, 0 or +1.
void body(Canvas& c, int y, int swing) {
    c.rect(3, y + 1, 2, 5, BROWN); // the backpack shows which way he faces
    c.rect(5, y, 7, 7, LIGHT_GREEN);
    c.rect(5, y, 7, 1, GREEN);
    c.rect(5, y + 6, 7, 1, GREEN); // belt
    c.rect(7 + swing, y + 1, 2, 5, GREEN);
    c.rect(7 + swing, y + 6, 2, 1, PINK); // hand
}

// Legs from row y down to row 23; spread 0 (together) to 3.
void legs(Canvas& c, int y, int spread) {
    const int h = 23 - y;
    c.rect(6 - spread, y, 2, h, BLUE);
    c.rect(9 + spread, y, 2, h, BLUE);
    c.rect(5 - spread, 23, 3, 1, RED);
    c.rect(9 + spread, 23, 4, 1, RED);
}

Canvas hero_picture(const HeroFrame& f) {
    Canvas c(16, 24, T);
    switch (f.pose) {
    case STAND:
        head(c, 1);
        body(c, 8, 0);
        legs(c, 15, 0);
        break;
    case WALK: {
        static const int spread[4] = {0, 2, 0, 3};
        static const int swing[4] = {0, -1, 0, 1};
        head(c, 1 + (f.step % 2));
        body(c, 8 + (f.step % 2), swing[f.step]);
        legs(c, 15 + (f.step % 2), spread[f.step]);
        break;
    }
    case CROUCH: {
        // Lower with every frame of the crouch, knees bent outwards.
        const int d = f.step + 1;
        head(c, 1 + d);
        body(c, 8 + d, 1);
        c.rect(4, 15 + d, 3, 8 - d, BLUE);
        c.rect(10, 15 + d, 3, 8 - d, BLUE);
        c.rect(3, 23, 4, 1, RED);
        c.rect(10, 23, 4, 1, RED);
        break;
    }
    case AIR:
        head(c, 0);
        body(c, 7, -1);
        c.rect(4, 2, 2, 6, GREEN); // an arm up
        c.rect(6, 14, 2, 6, BLUE);
        c.rect(9, 14, 5, 2, BLUE); // a knee drawn up
        c.rect(12, 16, 2, 5, BLUE);
        c.rect(5, 20, 3, 1, RED);
        c.rect(12, 21, 3, 1, RED);
        break;
    case SHOOT:
        head(c, 1);
        body(c, 8, 0);
        c.rect(9, 10, 4, 2, GREEN);     // the arm held out
        c.rect(12, 9, 4, 3, DARK_GREY); // the ray gun
        c.put(15, 9, LIGHT_CYAN);
        legs(c, 15, 1);
        break;
    case DYING:
        // Flying through the air with arms and legs flung out, eyes crossed.
        head(c, 2, RED);
        c.line(9, 4, 11, 6, BLACK);
        c.line(11, 4, 9, 6, BLACK);
        body(c, 9, 0);
        c.rect(1 + f.step, 6 + 3 * f.step, 4, 2, GREEN);
        c.rect(12 - f.step, 9 - 3 * f.step, 4, 2, GREEN);
        c.rect(4, 16, 2, 6 - 2 * f.step, BLUE);
        c.rect(10, 16, 2, 4 + 2 * f.step, BLUE);
        break;
    case POGO: {
        // On the stick: the spring squeezed when compressed.
        const int d = f.step ? 3 : 0;
        head(c, 0 + d);
        body(c, 7 + d, 1);
        c.rect(6, 14 + d, 2, 3, BLUE);
        c.rect(9, 14 + d, 2, 3, BLUE);
        c.rect(4, 17 + d, 9, 1, RED);  // the foot bar
        c.rect(7, 14, 2, 3 + d, GREY); // the stick's top behind the hands
        for (int y = 18 + d; y < 22; y += 2)
            c.rect(6, y, 5, 1, WHITE);  // the spring
        c.rect(7, 22, 2, 2, DARK_GREY); // the tip
        break;
    }
    case STUNNED:
        // Stars circling the head.
        head(c, 4, DARK_GREY);
        body(c, 11, 0);
        legs(c, 18, 1);
        for (int i = 0; i < 3; i++) {
            const int x = (2 + 5 * i + 3 * f.step) % 15, y = (i + f.step) % 2 ? 0 : 2;
            c.put(x, y + 1, WHITE);
            c.put(x + 1, y, YELLOW);
            c.put(x - 1, y, YELLOW);
            c.put(x, y, YELLOW);
        }
        break;
    case RECOVER:
        // Shaking his head clear: eyes shut, one hand at the helmet.
        head(c, 2, PINK);
        c.rect(9, 7, 3, 1, BLACK);
        body(c, 9, 0);
        c.rect(3, 4, 2, 6, GREEN);
        legs(c, 16, 1);
        break;
    }
    return f.left ? c.mirrored() : c;
}

// The player's shot: a bright pulse, 8 by 8 with its core in the middle rows.
Canvas shot_picture() {
    Canvas c(8, 8, T);
    c.rect(0, 3, 8, 2, YELLOW);
    c.rect(2, 2, 4, 4, WHITE);
    c.put(0, 2, LIGHT_RED);
    c.put(0, 5, LIGHT_RED);
    return c;
}

SamplePlayerSprite finish(const std::string& name, const Canvas& c, uint16_t l, uint16_t t, uint16_t r,
                          uint16_t b) {
    SamplePlayerSprite s;
    s.name = name;
    s.width = c.width() / 8;
    s.height = c.height();
    s.pixels.resize(c.pixels().size());
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        const int v = c.pixels()[i];
        s.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
    }
    s.box_left = l;
    s.box_top = t;
    s.box_right = r;
    s.box_bottom = b;
    return s;
}

} // namespace

int sample_player_shot_sprite(int episode) {
    static const int numbers[3] = {108, 122, 102};
    return numbers[episode >= EPISODE_1 && episode <= EPISODE_3 ? episode : EPISODE_1];
}

bool sample_player_sprite(int episode, int number, SamplePlayerSprite& out) {
    HeroFrame f;
    if (hero_frame(episode, number, f)) {
        out = finish("HERO" + std::to_string(number), hero_picture(f), hero_box_left, hero_box_top,
                     hero_box_right, hero_box_bottom);
        return true;
    }
    if (number == sample_player_shot_sprite(episode)) {
        // The box covers the bright core, so that the shot stops on a wall where it shows.
        out = finish("SHOT" + std::to_string(number), shot_picture(), 0, 2 * 256, 8 * 256 - 1, 6 * 256 - 1);
        return true;
    }
    return false;
}
