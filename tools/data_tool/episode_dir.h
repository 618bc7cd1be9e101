// An episode directory of the user's copy, as the data tool's commands read it: files opened by
// their DOS names, the episode found by its EGAHEAD file, the graphics decoded by the engine.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "episode_data/graphics_format.h"

struct EpisodeDir {
    std::string path;
};

// Opens a file of the directory (context: the EpisodeDir), in the given or the lower-case
// spelling; a GraphicsOpener.
FILE* open_in_dir(const char* name, void* context);

// Reads the whole file into data; false when it cannot be opened or read.
bool read_whole(EpisodeDir& d, const std::string& name, std::vector<uint8_t>& data);

// The episode (0, 1 or 2) whose EGAHEAD is in the directory; -1 after printing why not.
int find_episode(EpisodeDir& d);

// The file extension of episode ep: "LM1", "LM2" or "LM3".
std::string episode_extension(int ep);

// Reads the graphics files of episode ep into g; false after printing why not.
bool read_episode_graphics(EpisodeDir& d, int ep, DecodedGraphics& g);
