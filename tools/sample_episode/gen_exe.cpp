// The sample executable's load module: filler of our own in the place of program code, and
// every table the game reads at its fixed offset, filled from our own design.
#include <cstring>

#include "episode_data/exe_format.h"
#include "sample_episode/exe_writer.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"

namespace {

constexpr int unpacked_header_paragraphs = 32;

// Offsets of the tables in the load module, per episode.
struct Layout {
    size_t exit_screen, tile_anim, item_points, key_glyphs, fade_palette;
    size_t scan_to_ascii, random_table, random_seed_table, char_class;
    size_t sounds;                                         // 0: in SOUNDS.LM1
    size_t help_text, story_text, end_text, previews_text; // 0: in text files
};
const Layout layouts[3] = {
    {73856, 78072, 86134, 87198, 87384, 98560, 98729, 99025, 99103, 0, 0, 0, 0, 0},
    {71552, 96296, 106434, 105262, 105448, 116748, 116917, 117213, 117291, 75568, 89024, 92864, 88128, 91040},
    {76480, 104648, 114819, 113866, 114052, 125692, 125861, 126157, 126235, 80496, 96720, 101328, 98720,
     99552},
};

// A small deterministic generator for our own filler and tables.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t next() {
        s_ = s_ * 1103515245u + 12345u;
        return s_ >> 8;
    }
    uint32_t below(uint32_t n) { return next() % n; }

private:
    uint32_t s_;
};

// Filler standing in for program code: a vocabulary of byte fragments used over and over, with
// operand bytes between them and now and then a whole run repeated, so that the compressor
// finds literals, near and far copies and long copies.
void fill_code(std::vector<uint8_t>& m, size_t end, uint32_t seed) {
    Lcg r(seed);
    std::vector<std::vector<uint8_t>> vocab(256);
    for (auto& f : vocab) {
        f.resize(2 + r.below(9));
        for (auto& b : f)
            b = static_cast<uint8_t>(r.next());
    }
    size_t p = 0;
    while (p < end) {
        const uint32_t pick = r.below(100);
        if (pick < 4 && p > 600) {
            // A repeated routine: 40 to 200 bytes copied from up to 8 KB back.
            const size_t len = 40 + r.below(160);
            const size_t back = 200 + r.below(static_cast<uint32_t>(p < 8000 ? p - 200 : 7800));
            for (size_t k = 0; k < len && p < end; k++, p++)
                m[p] = m[p - back];
        } else if (pick < 62) {
            const uint32_t a = r.below(256), b = r.below(256);
            for (uint8_t v : vocab[a < b ? a : b])
                if (p < end) m[p++] = v;
        } else {
            const size_t n = 1 + r.below(3);
            for (size_t k = 0; k < n && p < end; k++)
                m[p++] = static_cast<uint8_t>(r.next());
        }
    }
}

void put_bytes(std::vector<uint8_t>& m, size_t at, const void* data, size_t n) {
    std::memcpy(m.data() + at, data, n);
}
void put16(std::vector<uint8_t>& m, size_t at, uint16_t v) {
    m[at] = v & 0xFF;
    m[at + 1] = v >> 8;
}
void put32(std::vector<uint8_t>& m, size_t at, uint32_t v) {
    put16(m, at, v & 0xFFFF);
    put16(m, at + 2, v >> 16);
}

// A US keyboard without shift: the character of each scan code, 0 for keys without one.
void scan_table(uint8_t t[128]) {
    std::memset(t, 0, 128);
    static const char row1[] = "1234567890-=";
    static const char row2[] = "qwertyuiop[]";
    static const char row3[] = "asdfghjkl;'`";
    static const char row4[] = "\\zxcvbnm,./";
    t[0x01] = 27;
    for (int i = 0; i < 12; i++)
        t[0x02 + i] = static_cast<uint8_t>(row1[i]);
    t[0x0E] = 8;
    t[0x0F] = 9;
    for (int i = 0; i < 12; i++)
        t[0x10 + i] = static_cast<uint8_t>(row2[i]);
    t[0x1C] = 13;
    for (int i = 0; i < 12; i++)
        t[0x1E + i] = static_cast<uint8_t>(row3[i]);
    for (int i = 0; i < 11; i++)
        t[0x2B + i] = static_cast<uint8_t>(row4[i]);
    t[0x37] = '*';
    t[0x39] = ' ';
    t[0x4A] = '-';
    t[0x4E] = '+';
}

// The glyph that names a key in the keyboard setup: its upper-case character, arrows for the
// cursor keys, '?' for keys without a character (the named keys never use this table).
void key_glyph_table(const uint8_t scan[128], uint8_t g[128]) {
    for (int i = 0; i < 128; i++) {
        const uint8_t c = scan[i];
        g[i] = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c > 32 && c < 127 ? c : '?';
    }
    g[0x48] = '^';
    g[0x50] = 'v';
    g[0x4B] = '<';
    g[0x4D] = '>';
    g[0x4C] = '5';
}

// Character classes: 1 upper case, 2 digit, 4 blank, 8 lower case, 16 punctuation, 32 control.
void char_class_table(uint8_t t[256]) {
    for (int c = 0; c < 256; c++) {
        uint8_t v = 0;
        if (c >= 'A' && c <= 'Z')
            v = 1;
        else if (c >= '0' && c <= '9')
            v = 2;
        else if (c == ' ' || c == 9 || c == 10 || c == 13)
            v = 4;
        else if (c >= 'a' && c <= 'z')
            v = 8;
        else if (c > 32 && c < 127)
            v = 16;
        else if (c < 32 || c == 127)
            v = 32;
        t[c] = v;
    }
}

// EGA register value (200-line form) of colour number c.
uint8_t ega_value(int c) { return static_cast<uint8_t>((c & 7) | ((c & 8) ? 0x10 : 0)); }

// Fade palettes, 0 darkest to 3 full brightness: each step down turns bright colours into
// their dark forms, then the dark ones into black.
void fade_palettes(uint8_t p[4][17]) {
    for (int c = 0; c < 16; c++) {
        const int dim = c == 15 ? 7 : c == 7 ? 8 : c > 8 ? c - 8 : c;
        const int dimmer = c == 15 || c == 7 ? 8 : c > 8 ? c - 8 : 0;
        p[3][c] = ega_value(c);
        p[2][c] = ega_value(dim);
        p[1][c] = ega_value(dimmer);
        p[0][c] = 0;
    }
    p[3][16] = ega_value(3);
    p[2][16] = ega_value(3);
    p[1][16] = 0;
    p[0][16] = 0;
}

void put_text(std::vector<uint8_t>& m, size_t at, size_t room, const std::string& text, const char* what,
              std::string& error) {
    if (text.size() > room) {
        error = std::string(what) + " text takes " + std::to_string(text.size()) + " bytes, room for " +
                std::to_string(room);
        return;
    }
    put_bytes(m, at, text.data(), text.size());
}

} // namespace

const SampleTeleport* sample_teleports() {
    static const SampleTeleport records[3] = {
        {20 << 12, 12 << 12, 0},
        {44 << 12, 30 << 12, 1},
        {30 << 12, 20 << 12, 0},
    };
    return records;
}

bool build_load_module(int episode, std::vector<uint8_t>& m, std::string& error) {
    if (episode < EPISODE_1 || episode > EPISODE_3) {
        error = "no such episode";
        return false;
    }
    const Layout& L = layouts[episode];
    const size_t size = episode_executables[episode].unpacked_size - unpacked_header_paragraphs * 16;
    m.assign(size, 0);
    // Program code below the first table, data (mostly zero) from there on.
    const size_t code_end = L.exit_screen - 256;
    fill_code(m, code_end, 0x1990u + static_cast<uint32_t>(episode) * 7919u);

    const std::vector<uint8_t> exit = sample_exit_screen(episode);
    put_bytes(m, L.exit_screen, exit.data(), exit.size());

    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    const size_t stride = 2 * tiles.size();
    for (size_t i = 0; i < tiles.size(); i++) {
        const SampleTile& t = tiles[i];
        const uint16_t values[6] = {t.anim, t.behavior, t.top, t.right, t.bottom, t.left};
        for (int k = 0; k < 6; k++)
            put16(m, L.tile_anim + k * stride + 2 * i, values[k]);
    }

    static const int16_t points[5] = {100, 200, 500, 1000, 5000};
    for (int i = 0; i < 5; i++)
        put16(m, L.item_points + 2 * i, static_cast<uint16_t>(points[i]));

    uint8_t scan[128], glyphs[128], classes[256], fades[4][17];
    scan_table(scan);
    key_glyph_table(scan, glyphs);
    char_class_table(classes);
    fade_palettes(fades);
    put_bytes(m, L.scan_to_ascii, scan, sizeof scan);
    put_bytes(m, L.key_glyphs, glyphs, sizeof glyphs);
    put_bytes(m, L.char_class, classes, sizeof classes);
    put_bytes(m, L.fade_palette, fades, sizeof fades);

    // The random table is a shuffle of 0..255, so every value comes up once per round.
    Lcg r(0x51ED + static_cast<uint32_t>(episode));
    uint8_t random[256];
    for (int i = 0; i < 256; i++)
        random[i] = static_cast<uint8_t>(i);
    for (int i = 255; i > 0; i--)
        std::swap(random[i], random[r.below(static_cast<uint32_t>(i + 1))]);
    put_bytes(m, L.random_table, random, sizeof random);
    for (int i = 0; i < 17; i++)
        put16(m, L.random_seed_table + 2 * i, static_cast<uint16_t>(r.next() | 1));

    if (L.sounds) {
        const std::vector<uint8_t> sounds = sample_sound_data(episode);
        // The sound data runs up to the first text after it.
        const size_t room = (episode == EPISODE_2 ? L.end_text : L.help_text) - L.sounds;
        if (sounds.size() > room) {
            error = "sound data takes " + std::to_string(sounds.size()) + " bytes, room for " +
                    std::to_string(room);
            return false;
        }
        if (!sounds.empty()) put_bytes(m, L.sounds, sounds.data(), sounds.size());
    }

    if (episode > EPISODE_1) {
        // Each text runs up to the next table.
        const size_t next_after_help = episode == EPISODE_2 ? L.previews_text : L.end_text;
        put_text(m, L.help_text, next_after_help - L.help_text, sample_text(episode, SAMPLE_TEXT_HELP), "help",
                 error);
        put_text(m, L.story_text, L.tile_anim - L.story_text, sample_text(episode, SAMPLE_TEXT_STORY), "story",
                 error);
        const size_t next_after_end = episode == EPISODE_2 ? L.help_text : L.previews_text;
        put_text(m, L.end_text, next_after_end - L.end_text, sample_text(episode, SAMPLE_TEXT_END), "end", error);
        put_text(m, L.previews_text, L.story_text - L.previews_text, sample_text(episode, SAMPLE_TEXT_PREVIEWS),
                 "previews", error);
        if (!error.empty()) return false;
    }

    if (episode == EPISODE_1) {
        const SampleTeleport* tp = sample_teleports();
        for (int i = 0; i < 3; i++) {
            put32(m, 88286 + 10 * i, static_cast<uint32_t>(tp[i].x));
            put32(m, 88286 + 10 * i + 4, static_cast<uint32_t>(tp[i].y));
            put16(m, 88286 + 10 * i + 8, tp[i].kind);
        }
        // Ending paths of (dx, dy) pixel steps, each ended by an entry whose dx + dy is 0.
        struct Leg {
            int count, dx, dy;
        };
        auto path = [&](size_t at, std::initializer_list<Leg> legs) {
            for (const Leg& leg : legs)
                for (int k = 0; k < leg.count; k++, at += 4) {
                    put16(m, at, static_cast<uint16_t>(leg.dx));
                    put16(m, at + 2, static_cast<uint16_t>(leg.dy));
                }
            put32(m, at, 0);
        };
        // The ship drifts in (12 of 15 entries); after the finale it comes back down into the view
        // (31 of 43) from where it flew off over the top (41 of 443).
        path(88446, {{11, 4, 2}});
        path(88506, {{30, 2, 3}});
        path(88678, {{40, -2, -4}});
        // Ordering scene: base sprites and positions of its two places.
        put16(m, 90450, 48);
        put16(m, 90452, 88);
        put32(m, 90454, 0x1000);
        put32(m, 90458, 0x1000);
        put32(m, 90462, 0x1000);
        put32(m, 90466, 0x12000);
    } else if (episode == EPISODE_2) {
        // Closing-scene debris: a sequence of sprite offsets from 60 (every entry a piece can
        // reach is filled), and the x, y and start frame of each of the nine pieces.
        for (int t = 0; t < 79; t++)
            put16(m, 106198 + 2 * t, t < 40 ? static_cast<uint16_t>((t / 2) % 4) : 0xFFFF);
        static const uint16_t dx[9] = {0, 1, 2, 3, 4, 2, 1, 3, 0};
        static const uint16_t dy[9] = {0, 1, 0, 2, 1, 3, 2, 0, 3};
        for (int i = 0; i < 9; i++) {
            put16(m, 106356 + 2 * i, dx[i]);
            put16(m, 106374 + 2 * i, dy[i]);
            put16(m, 106392 + 2 * i, static_cast<uint16_t>(20 + 2 * i));
        }
    } else {
        // The ending's flash: everything white, border too.
        uint8_t flash[17];
        std::memset(flash, ega_value(15), sizeof flash);
        put_bytes(m, 114802, flash, sizeof flash);
    }
    return true;
}

bool build_episode_exe(int episode, bool packed, int loader_version, std::vector<uint8_t>& out,
                       std::string& error) {
    std::vector<uint8_t> module;
    if (!build_load_module(episode, module, error)) return false;
    if (!packed) {
        out = wrap_unpacked(module, unpacked_header_paragraphs);
        return true;
    }
    const std::vector<uint8_t> stream = lzexe_compress(module);
    return wrap_packed(stream, module.size(), loader_version, episode_executables[episode].packed_size, out,
                       error);
}
