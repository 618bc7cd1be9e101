// The full-screen picture files and the level files, read on bytes for show-picture and
// render-level without the engine: the same rules and messages as the engine's picture decoder
// and level loader, which read them into the game's display memory and level buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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

// A level: the tile and info planes of width x height cells.
struct LevelMap {
    int width = 0, height = 0;
    std::vector<uint16_t> tiles, info;
    uint16_t tile_at(int col, int row) const { return tiles[static_cast<size_t>(row) * width + col]; }
    uint16_t info_at(int col, int row) const { return info[static_cast<size_t>(row) * width + col]; }
};
// Reads a level file (its whole content). A file the game would refuse is refused with the
// game's message on standard error ("Error: Level file <name> refused: ..."); name is for it.
bool read_level(const uint8_t* file, size_t size, const char* name, LevelMap& map);

} // namespace data_tool
