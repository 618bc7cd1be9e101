// The level file format: a 32-bit little-endian length of the expanded data, then the data
// RLEW-compressed over 16-bit words. Expanded, they are a 16-word header (word 0 the width,
// word 1 the height, word 7 the plane size in bytes) and two planes of width × height cells,
// the tile plane at word 16 and the info plane plane-size bytes after it. Works on bytes only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum {
    LEVEL_BUFFER_BYTES = 32768, // the one level buffer: header and both planes
    LEVEL_BUFFER_WORDS = LEVEL_BUFFER_BYTES / 2,
    LEVEL_HEADER_WORDS = 16, // planes start at word 16
    RLEW_MARKER = 0xFEFE,
};

// RLEW expansion over 16-bit little-endian words: a word other than marker stands for itself,
// marker, count, value stands for count copies of value (a count of 0 produces nothing). Stops
// as soon as words_wanted words have been produced (tested after each plain word or whole run).
// Never writes more than capacity words nor reads past source_size bytes: a run that would
// pass the destination's end sets RLEW_OVERFLOW, source data ending early RLEW_TRUNCATED.
// Returns the number of words produced.
enum RlewStatus { RLEW_OK = 0, RLEW_OVERFLOW = 1, RLEW_TRUNCATED = 2 };
size_t rlew_expand(uint16_t* destination, size_t capacity, const uint8_t* source, size_t source_size,
                   uint16_t marker, size_t words_wanted, RlewStatus* status);

// Why a level file cannot be used.
enum LevelFileStatus {
    LEVEL_FILE_OK = 0,
    LEVEL_FILE_NO_LENGTH,      // shorter than its 4-byte length
    LEVEL_FILE_TOO_LONG,       // declares more data than the level buffer holds
    LEVEL_FILE_NO_HEADER,      // declares less data than the header
    LEVEL_FILE_RUN_PAST_END,   // a run passes the end of the level buffer
    LEVEL_FILE_TRUNCATED,      // the data end before the declared length
    LEVEL_FILE_PLANES_OUTSIDE, // the planes do not lie inside the level buffer
    LEVEL_FILE_NO_CELLS,       // a width or height of 0: a map without a cell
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

// Expands a level file into words, which holds LEVEL_BUFFER_WORDS words, and checks that both
// planes lie inside them, so that every cell the game's row × width + column arithmetic reaches
// for a cell of the map can be read. Nothing past the buffer or the file is touched.
LevelFileStatus parse_level_file(const uint8_t* file, size_t size, uint16_t* words, LevelFileLayout& layout);

// Why a file was refused, as the end of a sentence ("it is only 2 bytes long.").
std::string level_file_problem(LevelFileStatus status, const LevelFileLayout& layout);
