// The sample episodes' pictures (our own simple art) and their encoding into the EGAHEAD,
// EGALATCH and EGASPRIT formats, with an LZW compressor of our own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Every picture as colour numbers, one byte per pixel, rows top first.
struct SampleArt {
    struct Bitmap {
        std::string name;  // up to 8 characters
        int width, height; // width in 8-pixel units
        std::vector<uint8_t> pixels;
    };
    struct Sprite {
        std::string name;            // up to 12 characters
        int width, height;           // of the unshifted picture; width in 8-pixel units
        std::vector<uint8_t> pixels; // bits 0-3 colour, bit 4 set where the background shows through
        uint16_t box_left, box_top, box_right, box_bottom; // hit box, 1/256 pixel
    };
    std::vector<uint8_t> font;  // 256 glyphs of 8 x 8
    std::vector<uint8_t> tiles; // the episode's tiles of 16 x 16
    std::vector<Bitmap> bitmaps;
    std::vector<Sprite> sprites;
};

// The loading picture's number: bitmap 14, or 10 in episode 3.
int sample_loading_bitmap(int episode);

// The episode's art; with labels, the test art that paints their numbers on free tiles,
// creatures, shots, targets and platforms, so that each is recognisable in a picture.
const SampleArt& sample_art(int episode, bool labels = false);
// The endings' bitmaps (gen_graphics_endings.cpp); false for other bitmaps.
bool sample_ending_bitmap(int episode, int number, SampleArt::Bitmap& out);

struct SampleGraphicsFiles {
    std::vector<uint8_t> head, latch, sprites;
};
SampleGraphicsFiles encode_sample_graphics(const SampleArt& art, bool compressed);

// The shifted copy k (0..3, 2k pixels to the right) of a sprite picture, one byte wider for
// k > 0; the new pixels show the background.
std::vector<uint8_t> shifted_sprite(const SampleArt::Sprite& s, int k, int& width_out);

// LZW in the graphics files' variant: a u32 length, a u16 largest code width, then codes
// most significant bit first from 9 bits up, codes 256/257 end, first entry 258, the width
// grows one code early, the dictionary freezes when full and strings stay within 70 bytes.
std::vector<uint8_t> lzw_compress(const std::vector<uint8_t>& data, int maxbits = 12);
