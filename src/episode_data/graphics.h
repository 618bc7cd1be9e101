// The episode's graphics files (EGAHEAD, EGALATCH, EGASPRIT) and their decoded forms.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct GraphicsHeader {
    uint32_t latch_plane_size;
    uint32_t sprite_plane_size;
    uint32_t bitmap_table_offset;
    uint32_t sprite_table_offset;
    uint16_t char_count;
    uint32_t char_offset;
    uint16_t tile32_count;
    uint32_t tile32_offset;
    uint16_t tile_count;
    uint32_t tile_offset;
    uint16_t bitmap_count;
    uint32_t bitmap_offset;
    uint16_t sprite_count;
    uint32_t sprite_offset;
    uint16_t compression;
};

struct BitmapEntry {
    uint16_t width;  // in 8-pixel units
    uint16_t height; // pixel rows
    uint32_t offset;
    char name[8];
};

struct SpriteEntry {
    uint16_t width, height, offset, location;
    uint16_t box_left, box_top, box_right, box_bottom; // 1/256 pixel
    char name[12];
    uint8_t unused[4];
};

// Decoded forms, one byte per pixel, kept for the whole run.
struct DecodedGraphics {
    GraphicsHeader header;
    std::vector<BitmapEntry> bitmap_table; // as read
    std::vector<SpriteEntry> sprite_table; // 4 entries per sprite, as read
    std::vector<uint8_t> font;             // 64 bytes per glyph
    std::vector<uint8_t> tiles;            // 256 bytes per tile, back to back
    std::vector<uint8_t> bitmaps;          // one block in table order
    std::vector<uint32_t> bitmap_start;    // start of each bitmap in bitmaps
    std::vector<uint8_t> sprites;          // colour in bits 0-3, mask in bit 4
    std::vector<uint32_t> sprite_start;    // start of each sprite in sprites
    int char_count, tile_count, bitmap_count, sprite_count;
};
extern DecodedGraphics gfx;

void load_graphics();
int lz_decompress(FILE* file, uint8_t* destination);
