// Sample level files: our own small layouts for every level the game loads, and the level file
// format writer (RLEW over 16-bit words behind a 32-bit expanded length).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SampleLevel {
    int width = 0, height = 0;
    std::vector<uint16_t> tiles; // width × height, row-major
    std::vector<uint16_t> info;  // width × height, row-major
};

// The numbers of every level file the game loads: 1 to 16, the world map 80 and the backdrops 81, 90.
const std::vector<int>& sample_level_numbers();

// The layout of level number of episode (0..2); an empty level for numbers the game never loads.
SampleLevel sample_level(int episode, int number);

// RLEW compression with marker 0xFEFE: runs of 4 or more equal words, and every word equal to
// the marker, become marker, count, value.
std::vector<uint16_t> rlew_compress(const std::vector<uint16_t>& words);

// A whole level file. plane_bytes is the distance between the two planes (0: the planes' size
// rounded up to a multiple of 16 bytes, as the game's files have it).
std::vector<uint8_t> encode_level_file(const SampleLevel& level, int plane_bytes = 0);

// Writes LEVELnn.<ext> for every level of sample_level_numbers() into dir.
bool write_sample_levels(int episode, const std::string& dir, std::string& error);
