// Finding, checking and unpacking the episode's v1.31 executable into EpisodeImage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct EpisodeInfo {
    const char* exe_name;
    uint32_t packed_size;
    uint32_t unpacked_size;
};
extern EpisodeInfo episode_info[3];
void fill_episode_info();

// The unpacked load module; table offsets count from its first byte.
extern uint8_t* EpisodeImage;
extern size_t episode_image_size;

void select_data_dir(int episode);
bool episode_present(int episode);
bool load_episode_image(int episode);
// Unpacks an LZEXE-packed executable to its load module. False for anything that is not a
// well-formed packed file; never reads or writes outside the buffers.
bool lzexe_unpack(const uint8_t* file, size_t size, std::vector<uint8_t>& out);
