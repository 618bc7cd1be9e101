// Writes complete sample episode directories in the game's own formats, from our own content.
#pragma once
#include <string>

// Writes episode (0..2) into dir (created if needed). Refuses a folder that already holds
// game files. Returns false with a message in error.
bool write_sample_episode(int episode, const std::string& dir, std::string& error);
