// unpack-exe: writes the load module of a v1.31 episode executable (packed or unpacked).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data_tool/commands.h"
#include "episode_data/exe_format.h"
#include "startup/bytes.h"

// Turns an episode executable into its bare load module. The file is read whole, its size picks
// the episode and the packed or unpacked form, and exe_load_module fills the module and stats.
// Only then is the output opened, so a refused input leaves an existing output file as it was.
// argv holds just the command's own arguments, input then output. Wrong usage returns 2, a failure
// in a later step 1, success 0.
int cmd_unpack_exe(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-data unpack-exe <LUMOn.EXE> <output file>\n");
        return 2;
    }
    const char* in = argv[0];
    const char* out = argv[1];
    std::vector<uint8_t> file;
    if (!read_whole_file(in, file)) {
        std::fprintf(stderr, "lumo-data: cannot read %s: %s\n", in, std::strerror(errno));
        return 1;
    }
    ExeForm form = EXE_OTHER_SIZE;
    // A negative result has to be refused before it can index episode_executables below.
    const int episode = episode_of_exe_size(file.size(), &form);
    if (episode < 0) {
        std::fprintf(
            stderr,
            "lumo-data: %s is not a v1.31 episode executable: %zu bytes (expected 51190, 58335 or 61599 "
            "packed, 100484, 118672 or 127616 unpacked)\n",
            in, file.size());
        return 1;
    }
    const EpisodeInfo& info = episode_executables[episode];
    if (form == EXE_UNPACKED && !has_mz_signature(file.data(), file.size())) {
        std::fprintf(stderr, "lumo-data: %s has the unpacked size of %s but no valid MZ header\n", in,
                     info.exe_name);
        return 1;
    }

    std::vector<uint8_t> module;
    LzexeStats stats;
    switch (exe_load_module(file.data(), file.size(), info, module, &stats)) {
    case EXE_MODULE_OK:
        // The version is printed as the digits after "0.", so 91 reads as 0.91.
        if (form == EXE_PACKED)
            std::printf("%s: packed with LZEXE 0.%d, %zu bytes of load module\n", in, stats.loader_version,
                        module.size());
        else
            std::printf("%s: unpacked, %zu bytes of load module\n", in, module.size());
        break;
    case EXE_MODULE_UNPACK_FAILED:
        std::fprintf(stderr, "lumo-data: %s has the packed size of %s but cannot be unpacked: %s\n", in,
                     info.exe_name, stats.error ? stats.error : "damaged file");
        return 1;
    default:
        std::fprintf(stderr, "lumo-data: %s has the unpacked size of %s but no valid MZ header\n", in,
                     info.exe_name);
        return 1;
    }

    FILE* f = std::fopen(out, "wb");
    if (!f) {
        std::fprintf(stderr, "lumo-data: cannot create %s: %s\n", out, std::strerror(errno));
        return 1;
    }
    const bool ok = std::fwrite(module.data(), 1, module.size(), f) == module.size();
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also fail itself, when buffered bytes cannot be flushed.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "lumo-data: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
