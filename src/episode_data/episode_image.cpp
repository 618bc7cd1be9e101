// Finds the episode's v1.31 executable, accepts it at its packed or unpacked size and keeps
// its load module as EpisodeImage for the rest of the run.
#include "episode_data/episode_image.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "startup/bytes.h"
#include "startup/host.h"

EpisodeImageState episode_image;

void episode_image_reset() {
    std::free(episode_image.EpisodeImage);
    episode_image = EpisodeImageState{};
}

void fill_episode_info() {
    for (int e = EPISODE_1; e < EPISODE_COUNT; e++)
        episode_image.episode_info[e] = episode_executables[e];
}

void select_data_dir(int episode) { set_data_dir(episode); }

namespace {

bool valid_episode(int episode) {
    return episode >= EPISODE_1 && episode < EPISODE_COUNT && episode_image.episode_info[episode].exe_name;
}

// The file's length, or -1 when it cannot be taken; the file is left at its start.
long file_length(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return length;
}

bool accepted_length(const EpisodeInfo& info, long length) {
    return length >= 0 && exe_form(info, static_cast<unsigned long>(length)) != EXE_OTHER_SIZE;
}

} // namespace

bool episode_present(int episode) {
    if (!valid_episode(episode)) return false;
    select_data_dir(episode);
    FILE* f = open_data_file(episode_image.episode_info[episode].exe_name);
    if (!f) return false;
    const long length = file_length(f);
    std::fclose(f);
    return accepted_length(episode_image.episode_info[episode], length);
}

bool load_episode_image(int episode) {
    if (!valid_episode(episode)) return false;
    const EpisodeInfo& info = episode_image.episode_info[episode];
    select_data_dir(episode);
    FILE* f = open_data_file(info.exe_name);
    if (!f) return false;
    // Only a file of one of the two sizes is read at all.
    if (!accepted_length(info, file_length(f))) {
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> file;
    const bool read = read_whole_file(f, file);
    const int why = errno;
    std::fclose(f);
    if (!read) {
        if (why == ENOMEM) host_log(LOG_ERROR, "Out of memory for temporary EXE storage!\n");
        return false;
    }

    std::vector<uint8_t> module;
    if (exe_load_module(file.data(), file.size(), info, module) != EXE_MODULE_OK) return false;
    std::vector<uint8_t>().swap(file);

    // A damaged file can unpack to less than the game's tables need; it is not a usable copy.
    if (module.size() < episode_layouts[episode].tables_end) {
        host_log(LOG_WARNING, "%s holds only %zu bytes of program, too few for the game's tables\n",
                 info.exe_name, module.size());
        return false;
    }

    uint8_t* copy = static_cast<uint8_t*>(std::malloc(module.size()));
    if (!copy) {
        host_log(LOG_ERROR, "Out of memory for uncompressed EXE image storage!\n");
        return false;
    }
    std::memcpy(copy, module.data(), module.size());
    std::free(episode_image.EpisodeImage);
    episode_image.EpisodeImage = copy;
    episode_image.episode_image_size = module.size();
    return true;
}
