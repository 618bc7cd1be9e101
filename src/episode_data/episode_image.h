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

// What a decoded stream held (for tests and tools).
struct LzexeStats {
    uint32_t literals = 0;
    uint32_t short_copies = 0;
    uint32_t long_copies = 0;          // with a length of 3 to 9 in the distance word
    uint32_t long_copies_extended = 0; // with a length byte (3 to 256)
    uint32_t segment_markers = 0;
    int loader_version = 0;      // 90 or 91
    const char* error = nullptr; // why the file was refused (one of the lzexe_error_* texts)
};
// Not an MZ header, or its relocation-table offset, overlay or compressed size not as LZEXE writes them.
extern const char* const lzexe_error_header;
extern const char* const lzexe_error_loader;    // no LZEXE 0.90/0.91 loader at the entry point
extern const char* const lzexe_error_truncated; // the stream runs past the end of the file
extern const char* const lzexe_error_distance;  // a copy reaches before the start of the output
extern const char* const lzexe_error_too_long;  // the output grows past lzexe_max_output
// The largest load module the unpacker produces; a stream that goes on past it is damaged.
constexpr size_t lzexe_max_output = 1 << 20;
// Unpacks an LZEXE-packed executable to its load module. False for anything that is not a
// well-formed packed file; never reads or writes outside the buffers.
bool lzexe_unpack(const uint8_t* file, size_t size, std::vector<uint8_t>& out, LzexeStats* stats = nullptr);
