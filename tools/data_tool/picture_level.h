// The full-screen picture files and the level files, read on bytes for show-picture and
// render-level: the same rules, checks and messages as the engine's picture decoder and level
// loader, which put them into the game's display memory and level buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace data_tool {

// A picture file: a signed 32-bit expanded length, then runs (b < 0x80: the next byte b + 3
// times; else b - 127 literal bytes) filling four planes of 8000 bytes, 8192 bytes apart.
enum { PICTURE_PLANES_SIZE = 32768, PICTURE_WIDTH = 320, PICTURE_HEIGHT = 200 };
// Expands the file into planes (zeroed first); returns the number of bytes the runs produced
// (those past the planes are counted, not written).
size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]);
// Colour numbers of the 320x200 picture held in planes, row by row.
void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]);

// A level file: a 32-bit length of the expanded data, then the data RLEW-compressed (marker
// 0xFEFE) over 16-bit words; expanded, a 16-word header (word 0 the width, 1 the height, 7 the
// plane size in bytes) and the tile and info planes, in the game's buffer of 32768 bytes.
enum { LEVEL_BUFFER_BYTES = 32768, LEVEL_BUFFER_WORDS = LEVEL_BUFFER_BYTES / 2, LEVEL_HEADER_WORDS = 16 };

enum LevelFileStatus {
    LEVEL_FILE_OK = 0,
    LEVEL_FILE_NO_LENGTH,      // shorter than its 4-byte length
    LEVEL_FILE_TOO_LONG,       // declares more data than the level buffer holds
    LEVEL_FILE_NO_HEADER,      // declares less data than the header
    LEVEL_FILE_RUN_PAST_END,   // a run passes the end of the level buffer
    LEVEL_FILE_TRUNCATED,      // the data end before the declared length
    LEVEL_FILE_PLANES_OUTSIDE, // the planes do not lie inside the level buffer
};

// What parse_level_file found, as far as it got.
struct LevelFileLayout {
    size_t file_size = 0;
    uint32_t declared_bytes = 0; // the expanded length the file states
    size_t words = 0;            // words expanded
    int16_t width = 0, height = 0;
    int16_t plane_bytes = 0; // header word 7, read as signed
    size_t info_offset = 0;  // word index of the info plane (the tile plane is at LEVEL_HEADER_WORDS)
};

// Expands a level file into words (LEVEL_BUFFER_WORDS of them) and checks that both planes lie
// inside them. Nothing past the buffer or the file is touched.
LevelFileStatus parse_level_file(const uint8_t* file, size_t size, uint16_t* words, LevelFileLayout& layout);
// Why a file was refused, as the end of a sentence ("it is only 2 bytes long.").
std::string level_file_problem(LevelFileStatus status, const LevelFileLayout& layout);

} // namespace data_tool
