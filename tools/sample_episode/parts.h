// The pieces of a sample episode, one module each; sample_episode.cpp puts them together.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Our own tile design: per tile the values of the executable's six tile tables. The graphics,
// level and executable writers all read it, so tile numbers and behaviours agree everywhere.
struct SampleTile {
    uint16_t anim;     // animation frame count: 1, 2 or 4
    uint16_t behavior; // tile_behavior code
    uint16_t top, right, bottom, left;
};
const std::vector<SampleTile>& sample_tiles(int episode);

// Sound data in the SOUNDS file format (episode 0 writes it as SOUNDS.LM1; episodes 1 and 2
// embed the same bytes in the executable).
std::vector<uint8_t> sample_sound_data(int episode);

// Writes EGAHEAD, EGALATCH and EGASPRIT (LZW-compressed when compressed is set).
bool write_sample_graphics(int episode, const std::string& dir, bool compressed, std::string& error);
