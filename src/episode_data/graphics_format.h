// The episode's graphics files (EGAHEAD, EGALATCH, EGASPRIT): the header and its tables, the
// EGA bit planes decoded once into one byte per pixel, and the LZW variant that may compress the
// latch and sprite files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "startup/bytes.h"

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

enum {
    GRAPHICS_HEADER_SIZE = 48,
    BITMAP_ENTRY_SIZE = 16,
    SPRITE_ENTRY_SIZE = 32,
    COMPRESSED_LATCH = 2,  // compression bit: EGALATCH is LZW-compressed
    COMPRESSED_SPRITES = 1 // compression bit: EGASPRIT is LZW-compressed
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

// Decoded forms, one byte per pixel.
struct DecodedGraphics {
    GraphicsHeader header = {};
    std::vector<BitmapEntry> bitmap_table; // as read
    std::vector<SpriteEntry> sprite_table; // 4 entries per sprite, as read
    std::vector<uint8_t> font;             // 64 bytes per glyph
    std::vector<uint8_t> tiles;            // 256 bytes per tile, back to back, then one spare zero tile
    std::vector<uint8_t> bitmaps;          // one block in table order
    std::vector<uint32_t> bitmap_start;    // start of each bitmap in bitmaps
    std::vector<uint8_t> sprites;          // colour in bits 0-3, mask in bit 4
    std::vector<uint32_t> sprite_start;    // start of each sprite in sprites
    int char_count = 0, tile_count = 0, bitmap_count = 0, sprite_count = 0;
};

// How a decompression ended. The DOS game knew the first two failures; the others keep a
// damaged stream from reading or writing outside its buffers.
enum LzStatus {
    LZ_OK = 0,
    LZ_NO_DICTIONARY,    // the dictionary cannot be allocated
    LZ_STRING_TOO_LONG,  // a new entry would be longer than 70 bytes
    LZ_PAST_DESTINATION, // the data expand past the destination, which holds what fits
    LZ_TRUNCATED,        // the data end before the end code
    LZ_BAD_CODE,         // a code the dictionary cannot hold
    LZ_UNREADABLE,       // the file cannot be read
};
// Decompresses the rest of an open file into destination (capacity bytes); 0 on success, 1 on
// failure, with a message on standard error and the reason in status (optional). What was
// decompressed before a failure stays in destination.
int lz_decompress(FILE* file, uint8_t* destination, size_t capacity, LzStatus* status = nullptr);
// The same on bytes in memory; produced (optional) gets the number of bytes written.
int lz_decompress_bytes(const uint8_t* data, size_t size, uint8_t* destination, size_t capacity,
                        size_t* produced = nullptr, LzStatus* status = nullptr);

// ---- The loading steps without the display, for the engine and the data tool ----

enum GraphicsStatus { GRAPHICS_OK = 0, GRAPHICS_MISSING, GRAPHICS_DAMAGED };

// Something wrong with a file that loading went on past: the file ("EGALATCH.LM1") and what.
struct GraphicsNote {
    std::string file;
    std::string what;
};
// Why loading stopped: the file concerned ("EGAHEAD.LM1") and, for a damaged one, what is wrong;
// and the files that loading went on past.
struct GraphicsProblem {
    std::string file;
    std::string what;
    std::vector<GraphicsNote> warnings;
};

// Opens a graphics file by its name; null when it is missing.
typedef FileOpener GraphicsOpener;

// Called between the stages, so that the game switches the display and shows its loading
// picture at the DOS game's moments; the data tool passes none.
struct GraphicsLoadHooks {
    void (*latch_read)(bool compressed); // EGALATCH read, not yet decoded
    void (*latch_decoded)();             // font, tiles and bitmaps decoded, EGASPRIT not yet read
};

// Reads EGAHEAD, EGALATCH and EGASPRIT (names: base + "." + ext) into g. A compressed file whose
// strings grow past 70 bytes keeps what was decompressed before them (the decompressor has said
// so), as in the DOS game; one that expands past its planes keeps what fits, with a note in
// problem.warnings. Any other damage stops loading at that file.
GraphicsStatus read_graphics_files(DecodedGraphics& g, const char* ext, GraphicsOpener open, void* context,
                                   const GraphicsLoadHooks* hooks, GraphicsProblem& problem);

// The stages on bytes in memory. Each returns false with the reason in what.
bool parse_graphics_header(const uint8_t* data, size_t size, DecodedGraphics& g, std::string& what);
// planes: 4 x latch_plane_size bytes.
void decode_latch(const uint8_t* planes, DecodedGraphics& g);
// planes: 5 x sprite_plane_size bytes.
void decode_sprites(const uint8_t* planes, DecodedGraphics& g);
