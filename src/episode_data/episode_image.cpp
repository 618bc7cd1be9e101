// Finds the episode's v1.31 executable, accepts it at its packed or unpacked size and keeps
// its load module as EpisodeImage for the rest of the run.
#include "episode_data/episode_image.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The file's length, or -1 when it is no regular file (a directory's "length" is no size).
long file_length(FILE* f) {
    size_t size = 0;
    if (!regular_file_size(f, size)) return -1;
    return size > static_cast<size_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(size);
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
    // A missing executable says nothing (the screen says it); any other refusal logs why.
    const std::string path = data_file_path(info.exe_name);
    if (!f) {
        if (errno != ENOENT && errno != ENOTDIR)
            host_log(LOG_WARNING, "%s refused: it cannot be opened (%s).\n", path.c_str(),
                     file_error_text(errno).c_str());
        return false;
    }
    // Only a file of one of the two sizes is read at all.
    const long length = file_length(f);
    if (!accepted_length(info, length)) {
        if (length < 0)
            host_log(LOG_WARNING, "%s refused: it cannot be read (%s).\n", path.c_str(),
                     file_error_text(errno).c_str());
        else
            host_log(LOG_WARNING,
                     "%s refused: it is %ld bytes long, not the %u bytes of the packed or the %u of the "
                     "unpacked v1.31 executable.\n",
                     path.c_str(), length, static_cast<unsigned>(info.packed_size),
                     static_cast<unsigned>(info.unpacked_size));
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> file;
    const bool read = read_whole_file(f, file);
    const int why = errno;
    std::fclose(f);
    if (!read) {
        if (why == ENOMEM)
            host_log(LOG_ERROR, "Out of memory for temporary EXE storage!\n");
        else
            host_log(LOG_WARNING, "%s refused: it cannot be read (%s).\n", path.c_str(),
                     file_error_text(why).c_str());
        return false;
    }
    if (file.size() != static_cast<size_t>(length)) {
        host_log(LOG_WARNING, "%s refused: only %zu of its %ld bytes could be read.\n", path.c_str(),
                 file.size(), length);
        return false;
    }

    std::vector<uint8_t> module;
    LzexeStats stats;
    switch (exe_load_module(file.data(), file.size(), info, module, &stats)) {
    case EXE_MODULE_OK:
        break;
    case EXE_MODULE_UNPACK_FAILED:
        host_log(LOG_WARNING, "%s refused: it has the packed size, but unpacking it failed: %s.\n",
                 path.c_str(), stats.error ? stats.error : "not an LZEXE-packed file");
        return false;
    case EXE_MODULE_BAD_HEADER:
        host_log(LOG_WARNING, "%s refused: its MZ header runs past the end of the file.\n", path.c_str());
        return false;
    case EXE_MODULE_WRONG_SIZE:
        return false; // not reached: the size was checked above
    }
    std::vector<uint8_t>().swap(file);

    // A damaged file can unpack to less than the game's tables need; it is not a usable copy.
    if (module.size() < episode_layouts[episode].tables_end) {
        host_log(LOG_WARNING,
                 "%s refused: it holds only %zu bytes of program, too few for the game's tables (%u).\n",
                 path.c_str(), module.size(), static_cast<unsigned>(episode_layouts[episode].tables_end));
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
