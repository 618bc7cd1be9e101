// The pictures of the sample episodes' endings, our own design at the numbers the endings draw:
//   episode 1: sprite 115 the little ship in flight (flame behind it), 116 the ship landed with
//     its hatch open and the hero in it, 117 a speech bubble over it, 118 a puff of steam as it
//     lands; bitmaps 12 and 13 the finale's tower lamp shining and dark, 160 x 64 pixels drawn
//     at column 14, row 0 over FINALE.LM1, whose tower they complete;
//   episode 2: sprite 132 the hero's ship leaving, 72 the visitors' round ship with faces at its
//     windows; FINALE.LM2 the quiet hills with the machine and the visitors' ship landed;
//   episode 3: the ending's sprites are the hero (0) and the big alien (67) of the creature
//     art; FINALE.LM3 the island by night with its two beacons burning.
// Episode 1's PREVIEW2 and PREVIEW3 show the scenes of episodes 2 and 3 under a line naming them.
// The finale pictures are written in the picture file format: a 32-bit expanded length, then
// runs (a count byte below 0x80 repeats the next byte count + 3 times, one of 0x80 or more
// copies count - 127 bytes) expanding to four planes of 8000 bytes, 8192 apart.
#include <filesystem>
#include <fstream>

#include "sample_episode/gen_graphics.h"
#include "sample_episode/gen_graphics_canvas.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

using namespace sample_art_draw;

namespace {

constexpr int T = 255; // transparent while drawing

void to_sprite(const std::string& name, const Canvas& c, SamplePlayerSprite& out) {
    out.name = name;
    out.width = c.width() / 8;
    out.height = c.height();
    out.pixels.resize(c.pixels().size());
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const int v = c.pixels()[i];
        // T shows the background; values above 15 (0x10 | colour) are ORed into it.
        out.pixels[i] = v == T ? 0x10 : static_cast<uint8_t>(v);
    }
    out.box_left = 2 * 256;
    out.box_top = 1 * 256;
    out.box_right = static_cast<uint16_t>((c.width() - 2) * 256);
    out.box_bottom = static_cast<uint16_t>((c.height() - 1) * 256);
}

// Episode 1's little ship, 32 x 16: a hull with a cockpit, in flight with a flame behind it, or
// landed on two legs with the hatch open and the hero looking out.
Canvas little_ship(bool landed) {
    Canvas c(32, 16, T);
    c.disc(16, 8, 13, 4, GREY);
    c.rect(5, 8, 22, 1, WHITE);
    c.disc(19, 5, 5, 3, LIGHT_CYAN);
    if (landed) {
        c.line(8, 11, 5, 15, DARK_GREY);
        c.line(24, 11, 27, 15, DARK_GREY);
        c.rect(10, 6, 6, 5, BLACK);  // the open hatch
        c.disc(13, 7, 2, 2, YELLOW); // the hero's helmet
        c.rect(12, 8, 3, 1, WHITE);
    } else {
        c.disc(3, 9, 3, 2, YELLOW);
        c.rect(0, 8, 2, 3, LIGHT_RED);
        c.rect(9, 12, 14, 1, LIGHT_RED);
    }
    return c;
}

Canvas speech_bubble() {
    Canvas c(16, 16, T);
    c.disc(8, 6, 7, 5, WHITE);
    c.line(5, 10, 3, 15, WHITE);
    c.line(6, 10, 4, 15, WHITE);
    c.rect(5, 4, 1, 5, BLACK); // "hi"
    c.rect(6, 6, 2, 1, BLACK);
    c.rect(8, 6, 1, 3, BLACK);
    c.rect(10, 6, 1, 3, BLACK);
    c.put(10, 4, BLACK);
    return c;
}

// Steam that lightens what lies behind it.
Canvas steam_puff() {
    Canvas c(16, 16, T);
    c.disc(5, 10, 4, 3, 0x10 | GREY);
    c.disc(10, 8, 5, 4, 0x10 | GREY);
    c.disc(8, 4, 3, 3, 0x10 | WHITE);
    return c;
}

// Episode 2's ships: the hero's, with wings, and the visitors' round one.
Canvas winged_ship() {
    Canvas c(32, 16, T);
    c.disc(16, 8, 12, 3, LIGHT_BLUE);
    c.line(10, 8, 4, 1, BLUE);
    c.line(11, 8, 5, 1, BLUE);
    c.line(10, 8, 4, 15, BLUE);
    c.line(11, 8, 5, 15, BLUE);
    c.disc(22, 7, 4, 2, LIGHT_CYAN);
    c.rect(1, 7, 3, 3, YELLOW);
    return c;
}

Canvas round_ship() {
    Canvas c(32, 16, T);
    c.disc(16, 10, 15, 4, GREEN);
    c.disc(16, 6, 8, 5, LIGHT_GREEN);
    for (int i = 0; i < 3; ++i) {
        c.disc(11 + 5 * i, 6, 1, 1, YELLOW); // a face at each window
        c.put(11 + 5 * i, 6, BLACK);
    }
    c.rect(4, 13, 24, 1, LIGHT_RED);
    return c;
}

// Episode 1's tower lamp, the top of the finale's tower: 160 x 64 on the night sky.
Canvas tower_lamp(bool lit) {
    Canvas c(160, 64, BLUE);
    for (int i = 0; i < 12; ++i)
        c.put((i * 53) % 160, (i * 29) % 40, WHITE); // stars
    c.rect(68, 40, 24, 24, GREY);                    // the tower's top
    c.frame(68, 40, 24, 24, DARK_GREY);
    c.rect(64, 36, 32, 4, DARK_GREY);
    c.triangle_up(70, 6, 20, 10, RED); // the roof
    c.rect(72, 16, 16, 20, lit ? YELLOW : DARK_GREY);
    c.frame(72, 16, 16, 20, BLACK);
    if (lit)
        for (int k = 0; k < 4; ++k) {
            c.line(70, 20 + 4 * k, 30, 8 + 12 * k, YELLOW);
            c.line(89, 20 + 4 * k, 129, 8 + 12 * k, YELLOW);
        }
    return c;
}

// The scene of each episode's finale picture, 320 x 200, without its caption.
Canvas scene(int episode) {
    Canvas c(320, 200, BLUE);
    for (int i = 0; i < 40; ++i)
        c.put((i * 97) % 320, (i * 37) % 90, WHITE);
    if (episode == EPISODE_1) {
        // Hills, the village and the tower, whose top the lamp bitmaps draw at (112, 0).
        c.disc(60, 200, 120, 60, GREEN);
        c.disc(260, 210, 130, 70, GREEN);
        c.rect(180, 64, 24, 116, GREY);
        c.frame(180, 64, 24, 116, DARK_GREY);
        c.rect(188, 150, 8, 30, BROWN);
        for (int i = 0; i < 4; ++i) {
            c.rect(30 + 40 * i, 160 - 6 * i, 20, 14, BROWN);
            c.triangle_up(28 + 40 * i, 150 - 6 * i, 24, 10, RED);
            c.rect(36 + 40 * i, 164 - 6 * i, 6, 6, YELLOW);
        }
    } else if (episode == EPISODE_2) {
        c.disc(80, 210, 140, 70, GREEN);
        c.disc(280, 200, 110, 50, GREEN);
        c.rect(120, 110, 40, 40, DARK_GREY); // the quiet machine
        c.frame(120, 110, 40, 40, GREY);
        c.disc(140, 104, 10, 6, GREY);
        c.disc(240, 150, 30, 8, GREEN); // the visitors' ship, landed
        c.disc(240, 144, 16, 8, LIGHT_GREEN);
        for (int i = 0; i < 3; ++i)
            c.disc(230 + 10 * i, 144, 2, 2, YELLOW);
    } else {
        c.rect(0, 140, 320, 60, CYAN); // the sea
        for (int i = 0; i < 16; ++i)
            c.rect((i * 41) % 320, 146 + (i * 7) % 50, 12, 1, LIGHT_CYAN);
        c.disc(160, 150, 130, 30, BROWN); // the island
        c.disc(160, 146, 110, 20, GREEN);
        for (int k = 0; k < 2; ++k) {
            const int x = k ? 220 : 84;
            c.rect(x, 70, 16, 70, GREY);
            c.frame(x, 70, 16, 70, DARK_GREY);
            c.disc(x + 8, 62, 10, 10, YELLOW);
            c.disc(x + 8, 62, 5, 5, WHITE);
        }
    }
    return c;
}

// The finale pictures: the scene with the episode's name under it.
Canvas finale(int episode) {
    Canvas c = scene(episode);
    c.text_centred(188, "sample episode " + std::to_string(episode + 1), WHITE);
    return c;
}

std::string encode_picture(const Canvas& c) {
    std::string planes(4 * 8192, '\0');
    for (int row = 0; row < 200; ++row)
        for (int col = 0; col < 320; ++col) {
            const uint8_t colour = c.get(col, row);
            for (int plane = 0; plane < 4; ++plane)
                if ((colour >> plane) & 1)
                    planes[size_t(plane * 8192 + row * 40 + col / 8)] |= char(0x80 >> (col % 8));
        }
    return sample_picture_file(planes);
}

} // namespace

bool sample_ending_sprite(int episode, int number, SamplePlayerSprite& out) {
    if (episode == EPISODE_1) {
        switch (number) {
        case 115:
            to_sprite("SHIP115", little_ship(false), out);
            return true;
        case 116:
            to_sprite("LANDED116", little_ship(true), out);
            return true;
        case 117:
            to_sprite("BUBBLE117", speech_bubble(), out);
            return true;
        case 118:
            to_sprite("STEAM118", steam_puff(), out);
            return true;
        }
    } else if (episode == EPISODE_2) {
        if (number == 132) {
            to_sprite("SHIP132", winged_ship(), out);
            return true;
        }
        if (number == 72) {
            to_sprite("VISITOR72", round_ship(), out);
            return true;
        }
    }
    return false;
}

bool sample_ending_bitmap(int episode, int number, SampleArt::Bitmap& out) {
    if (episode != EPISODE_1 || (number != 12 && number != 13)) return false;
    const Canvas c = tower_lamp(number == 12);
    out = SampleArt::Bitmap{number == 12 ? "LAMP_ON" : "LAMP_OFF", c.width() / 8, c.height(), c.pixels()};
    return true;
}

// A picture file from its four planes: the unpacked length, then runs of one byte (a count
// byte b < 0x80 stands for b + 3 copies of the byte after it) and literal stretches up to the
// next run of three, at most 128 bytes (a count byte 0x80 + n - 1 before n bytes).
std::string sample_picture_file(const std::string& planes) {
    std::string out;
    const uint32_t length = uint32_t(planes.size());
    for (int k = 0; k < 4; ++k)
        out += char((length >> (8 * k)) & 0xFF);
    for (size_t i = 0; i < planes.size();) {
        size_t n = 1;
        while (i + n < planes.size() && n < 130 && planes[i + n] == planes[i])
            ++n;
        if (n >= 3) {
            out += char(n - 3);
            out += planes[i];
            i += n;
            continue;
        }
        size_t m = 0;
        while (i + m < planes.size() && m < 128 &&
               !(i + m + 2 < planes.size() && planes[i + m] == planes[i + m + 1] &&
                 planes[i + m] == planes[i + m + 2]))
            ++m;
        if (m == 0) m = 1;
        out += char(0x80 + m - 1);
        out.append(planes, i, m);
        i += m;
    }
    return out;
}

std::string sample_finale_picture(int episode) { return encode_picture(finale(episode)); }

// Episode 1's previews of the next two episodes: each shows that episode's scene under a line
// that names it.
std::string sample_preview_picture(int episode) {
    Canvas c = scene(episode);
    c.rect(0, 0, 320, 12, BLACK);
    c.text_centred(2, "coming in episode " + std::to_string(episode + 1), YELLOW);
    return encode_picture(c);
}

bool write_sample_finale(int episode, const std::string& dir, std::string& error) {
    static const char* const names[3] = {"FINALE.LM1", "FINALE.LM2", "FINALE.LM3"};
    if (episode < EPISODE_1 || episode > EPISODE_3) return true;
    const std::string path = (std::filesystem::path(dir) / names[episode]).string();
    const std::string bytes = sample_finale_picture(episode);
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
