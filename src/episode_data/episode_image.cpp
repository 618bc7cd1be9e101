// Placeholder until the executable module is written.
#include "episode_data/episode_image.h"
EpisodeInfo episode_info[3];
uint8_t* EpisodeImage;
size_t episode_image_size;
void fill_episode_info() {}
void select_data_dir(int) {}
bool episode_present(int) { return false; }
bool load_episode_image(int) { return false; }
bool lzexe_unpack(const uint8_t*, size_t, std::vector<uint8_t>&) { return false; }
