// Finds the episode's v1.31 executable, accepts it at its packed or unpacked size and keeps
// its load module as EpisodeImage for the rest of the run.
#include "episode_data/episode_image.h"

#include <cstdlib>
#include <cstring>

#include "episode_data/binding.h"
#include "startup/bytes.h"
#include "startup/host.h"

EpisodeInfo episode_info[3];
uint8_t* EpisodeImage;
size_t episode_image_size;

void fill_episode_info() {
    episode_info[0] = {"LUMO1.EXE", 51190, 100484};
    episode_info[1] = {"LUMO2.EXE", 58335, 118672};
    episode_info[2] = {"LUMO3.EXE", 61599, 127616};
}

void select_data_dir(int episode) { set_data_dir(episode); }

namespace {

bool valid_episode(int episode) { return episode >= 0 && episode <= 2 && episode_info[episode].exe_name; }

// The file's length, or -1 when it cannot be taken; the file is left at its start.
long file_length(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return length;
}

} // namespace

bool episode_present(int episode) {
    if (!valid_episode(episode)) return false;
    select_data_dir(episode);
    FILE* f = open_data_file(episode_info[episode].exe_name);
    if (!f) return false;
    const long length = file_length(f);
    std::fclose(f);
    return length >= 0 && (static_cast<unsigned long>(length) == episode_info[episode].packed_size ||
                           static_cast<unsigned long>(length) == episode_info[episode].unpacked_size);
}

bool load_episode_image(int episode) {
    if (!valid_episode(episode)) return false;
    const EpisodeInfo& info = episode_info[episode];
    select_data_dir(episode);
    FILE* f = open_data_file(info.exe_name);
    if (!f) return false;
    const long length = file_length(f);
    if (length < 0 || (static_cast<unsigned long>(length) != info.packed_size &&
                       static_cast<unsigned long>(length) != info.unpacked_size)) {
        std::fclose(f);
        return false;
    }
    const size_t size = static_cast<size_t>(length);
    uint8_t* file = static_cast<uint8_t*>(std::malloc(size));
    if (!file) {
        std::fclose(f);
        host_log(LOG_ERROR, "Out of memory for temporary EXE storage!\n");
        return false;
    }
    const size_t got = std::fread(file, 1, size, f);
    std::fclose(f);
    if (got != size) {
        std::free(file);
        return false;
    }

    std::vector<uint8_t> unpacked;
    const uint8_t* image = nullptr;
    size_t image_size = 0;
    if (size == info.packed_size) {
        if (!lzexe_unpack(file, size, unpacked)) {
            std::free(file);
            return false;
        }
        image = unpacked.data();
        image_size = unpacked.size();
    } else {
        const size_t header = static_cast<size_t>(get_u16(file, size, 8)) * 16;
        if (header > size) {
            std::free(file);
            return false;
        }
        image = file + header;
        image_size = size - header;
    }

    // A damaged file can unpack to less than the game's tables need; it is not a usable copy.
    if (image_size < episode_tables_end(episode)) {
        std::free(file);
        host_log(LOG_WARNING, "%s holds only %zu bytes of program, too few for the game's tables\n",
                 info.exe_name, image_size);
        return false;
    }

    uint8_t* copy = static_cast<uint8_t*>(std::malloc(image_size));
    if (!copy) {
        std::free(file);
        host_log(LOG_ERROR, "Out of memory for uncompressed EXE image storage!\n");
        return false;
    }
    std::memcpy(copy, image, image_size);
    std::free(file);
    std::free(EpisodeImage);
    EpisodeImage = copy;
    episode_image_size = image_size;
    return true;
}
