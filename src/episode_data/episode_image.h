// Finding, checking and unpacking the episode's v1.31 executable into EpisodeImage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "episode_data/exe_format.h"
#include "episode_data/lzexe.h"

struct EpisodeImageState {
    // The unpacked load module (malloc'ed, owned by this module); table offsets count from its
    // first byte.
    uint8_t* EpisodeImage = nullptr;
    size_t episode_image_size = 0;
    // Filled in at start-up by fill_episode_info.
    EpisodeInfo episode_info[EPISODE_COUNT] = {};
};
extern EpisodeImageState episode_image;

// Frees EpisodeImage and puts the module back as at program start (episode_info empty). A test
// that pointed EpisodeImage at memory of its own clears it before.
void episode_image_reset();

void fill_episode_info();

void select_data_dir(int episode);
bool episode_present(int episode);
bool load_episode_image(int episode);
