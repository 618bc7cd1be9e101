// unpack-exe: writes the load module of a v1.31 episode executable (packed or unpacked).
#include <cstdio>
#include <cstring>
#include <vector>

#include "data_tool/commands.h"
#include "episode_data/episode_image.h"
#include "startup/bytes.h"

namespace {

bool read_whole(const char* path, std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

int cmd_unpack_exe(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-data unpack-exe <LUMOn.EXE> <output file>\n");
        return 2;
    }
    const char* in = argv[0];
    const char* out = argv[1];
    std::vector<uint8_t> file;
    if (!read_whole(in, file)) {
        std::fprintf(stderr, "lumo-data: cannot read %s\n", in);
        return 1;
    }
    fill_episode_info();
    int episode = -1;
    bool packed = false;
    for (int e = 0; e < 3; e++) {
        if (file.size() == episode_info[e].packed_size) {
            episode = e;
            packed = true;
        } else if (file.size() == episode_info[e].unpacked_size) {
            episode = e;
        }
    }
    if (episode < 0) {
        std::fprintf(
            stderr,
            "lumo-data: %s is not a v1.31 episode executable: %zu bytes (expected 51190, 58335 or 61599 "
            "packed, 100484, 118672 or 127616 unpacked)\n",
            in, file.size());
        return 1;
    }

    std::vector<uint8_t> module;
    if (packed) {
        LzexeStats stats;
        if (!lzexe_unpack(file.data(), file.size(), module, &stats)) {
            std::fprintf(stderr, "lumo-data: %s has the packed size of %s but cannot be unpacked: %s\n", in,
                         episode_info[episode].exe_name, stats.error ? stats.error : "damaged file");
            return 1;
        }
        std::printf("%s: packed with LZEXE 0.%d, %zu bytes of load module\n", in, stats.loader_version,
                    module.size());
    } else {
        const uint16_t signature = get_u16(file.data(), file.size(), 0);
        const size_t header = static_cast<size_t>(get_u16(file.data(), file.size(), 8)) * 16;
        if ((signature != 0x5A4D && signature != 0x4D5A) || header > file.size()) {
            std::fprintf(stderr, "lumo-data: %s has the unpacked size of %s but no valid MZ header\n", in,
                         episode_info[episode].exe_name);
            return 1;
        }
        module.assign(file.begin() + static_cast<long>(header), file.end());
        std::printf("%s: unpacked, %zu bytes of load module\n", in, module.size());
    }

    FILE* f = std::fopen(out, "wb");
    if (!f) {
        std::fprintf(stderr, "lumo-data: cannot create %s\n", out);
        return 1;
    }
    const bool ok = std::fwrite(module.data(), 1, module.size(), f) == module.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "lumo-data: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
