// Writes complete sample episode directories in the game's own formats, from our own content.
#pragma once
#include <string>

struct SampleOptions {
    bool packed = true;              // LUMOn.EXE packed with LZEXE (else the unpacked executable)
    int loader_version = 91;         // LZEXE loader signature at the entry point: 90 or 91
    bool compressed_graphics = true; // EGALATCH and EGASPRIT LZW-compressed
    bool labelled_art = false;       // numbers painted on free tiles and sprites (test art)
};

// Writes episode (0..2) into dir (created if needed). Refuses a folder that already holds
// game files (LUMO?.EXE, EGAHEAD.*, SOUNDS.*, LEVEL*.*, in any letter case), so that a user's
// copy is never overwritten. Returns false with a message in error.
bool write_sample_episode(int episode, const std::string& dir, std::string& error);
bool write_sample_episode(int episode, const std::string& dir, const SampleOptions& options,
                          std::string& error);

// The name of a game file found in dir, or "" when there is none.
std::string find_game_file(const std::string& dir);
