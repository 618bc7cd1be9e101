// The episodes' v1.31 executables and the load module inside them.
#include "episode_data/exe_format.h"

#include "startup/bytes.h"

// Recognises an episode's executable by its exact byte length alone and extracts the load module
// by the route that length selects: LZEXE unpacking, or dropping the header. The signature test is
// separate, and exe_load_module does not call it. The last function expands per-tile frame counts
// into four phase maps.
ExeForm exe_form(const EpisodeInfo& info, size_t size) {
    if (size == info.packed_size) return EXE_PACKED;
    if (size == info.unpacked_size) return EXE_UNPACKED;
    return EXE_OTHER_SIZE;
}

int episode_of_exe_size(size_t size, ExeForm* form) {
    // The six sizes in the table all differ, so the first match is the only one.
    for (int e = EPISODE_1; e < EPISODE_COUNT; e++) {
        const ExeForm f = exe_form(episode_executables[e], size);
        if (f == EXE_OTHER_SIZE) continue;
        if (form) *form = f;
        return e;
    }
    if (form) *form = EXE_OTHER_SIZE;
    return -1;
}

bool has_mz_signature(const uint8_t* file, size_t size) {
    const uint16_t signature = get_u16(file, size, 0);
    return size >= 2 && (signature == 0x5A4D || signature == 0x4D5A);
}

ExeModuleStatus exe_load_module(const uint8_t* file, size_t size, const EpisodeInfo& info,
                                std::vector<uint8_t>& module, LzexeStats* stats) {
    // Emptied first, so a wrong size or a bad header leaves no earlier module behind.
    module.clear();
    switch (exe_form(info, size)) {
    case EXE_PACKED:
        return lzexe_unpack(file, size, module, stats) ? EXE_MODULE_OK : EXE_MODULE_UNPACK_FAILED;
    case EXE_UNPACKED: {
        // The load module is everything after the header (header paragraphs x 16 bytes).
        const size_t header = static_cast<size_t>(get_u16(file, size, 8)) * 16;
        // A count of 32 paragraphs skips 512 bytes. A header exactly as long as the file passes
        // and gives an empty module; a longer one would start the copy past its end.
        if (header > size) return EXE_MODULE_BAD_HEADER;
        module.assign(file + header, file + size);
        return EXE_MODULE_OK;
    }
    default:
        return EXE_MODULE_WRONG_SIZE;
    }
}

void fill_tile_anim_map(const uint8_t* frames, size_t frames_count, int n, uint16_t* const map[4]) {
    if (n > static_cast<int>(frames_count)) n = static_cast<int>(frames_count);
    int i = 0;
    while (i < n) {
        const uint16_t t = static_cast<uint16_t>(i);
        switch (get_u16(frames, 2 * frames_count, 2 * static_cast<size_t>(i))) {
        case 1:
            for (int k = 0; k < 4; k++)
                map[k][i] = t;
            i += 1;
            break;
        // For i = 10, phases 0 to 3 show 10, 11, 10, 11 for tile 10 and 11, 10, 11, 10 for tile
        // 11. Stepping by 2 means tile 11's own count is not read.
        case 2: // tiles i and i + 1 take turns
            map[0][i] = map[2][i] = t;
            map[1][i] = map[3][i] = t + 1;
            map[0][i + 1] = map[2][i + 1] = t + 1;
            map[1][i + 1] = map[3][i + 1] = t;
            i += 2;
            break;
        case 4: // tiles i .. i + 3 in a cycle
            for (int j = 0; j < 4; j++)
                for (int k = 0; k < 4; k++)
                    map[k][i + j] = static_cast<uint16_t>(i + (j + k) % 4);
            i += 4;
            break;
        default: // not an animation the game knows: nothing is written for the tile
            i += 1;
            break;
        }
    }
}
