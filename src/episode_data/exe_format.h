// The episodes' v1.31 executables: the two sizes each is accepted at (as shipped, packed with
// LZEXE, or already unpacked), the load module inside either form, and where the game's tables
// lie in that module.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "episode_data/lzexe.h"
#include "startup/episodes.h"

struct EpisodeInfo {
    const char* exe_name;
    uint32_t packed_size;
    uint32_t unpacked_size;
};
// The rows of EpisodeInfo, by episode number.
inline constexpr EpisodeInfo episode_executables[EPISODE_COUNT] = {
    {"LUMO1.EXE", 51190, 100484},
    {"LUMO2.EXE", 58335, 118672},
    {"LUMO3.EXE", 61599, 127616},
};

// Where the game's tables lie in an episode's load module (the offsets the binding points at).
struct EpisodeLayout {
    uint32_t tile_anim;   // the first of the six tile tables of tile_count u16 values each
    int tile_count;       // entries of each tile table
    uint32_t sound_table; // the sound data's copy (0: episode 1 keeps it in its SOUNDS file)
    uint32_t tables_end;  // the end of the last table (char_class): the smallest usable module
};
inline constexpr EpisodeLayout episode_layouts[EPISODE_COUNT] = {
    {78072, 611, 0, 99359},
    {96296, 689, 75568, 117547},
    {104648, 715, 80496, 126491},
};

// Which form of an episode's executable a file of this size is.
enum ExeForm { EXE_OTHER_SIZE = 0, EXE_PACKED, EXE_UNPACKED };
ExeForm exe_form(const EpisodeInfo& info, size_t size);
// The episode whose executable has this size in either form (its form in form), or -1.
int episode_of_exe_size(size_t size, ExeForm* form = nullptr);

// True when the file begins with an MZ header's signature ("MZ" or "ZM").
bool has_mz_signature(const uint8_t* file, size_t size);

enum ExeModuleStatus {
    EXE_MODULE_OK = 0,
    EXE_MODULE_WRONG_SIZE,    // neither the packed nor the unpacked size of the episode
    EXE_MODULE_UNPACK_FAILED, // the packed size, but not an LZEXE file that unpacks (stats->error says why)
    EXE_MODULE_BAD_HEADER,    // the unpacked size, but its header runs past the end of the file
};
// The load module of an executable of either accepted size: unpacked from a packed file, or the
// bytes after the MZ header of an unpacked one. Never reads outside the file.
ExeModuleStatus exe_load_module(const uint8_t* file, size_t size, const EpisodeInfo& info,
                                std::vector<uint8_t>& module, LzexeStats* stats = nullptr);

// The tile-animation maps: array k (animation phase 0..3) gives the tile drawn in place of each
// tile. frames is the episode's tile_anim table (little-endian u16 frame counts, frames_count of
// them), n the tile count from the graphics header (at most frames_count are walked). Every array
// must hold frames_count + 3 entries: a group that starts at the last tile is written whole.
void fill_tile_anim_map(const uint8_t* frames, size_t frames_count, int n, uint16_t* const map[4]);
