// Unpacking an executable packed with LZEXE 0.90 or 0.91 to the load module it expands to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The first 232 bytes of the two decompression loaders, which identify a packed file.
extern const uint8_t lzexe_loader_090[232], lzexe_loader_091[232];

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
// Why a file was refused. Not an MZ header, or its relocation-table offset, overlay or compressed
// size not as LZEXE writes them:
inline constexpr char lzexe_error_header[] = "not an LZEXE-packed MZ header";
// No LZEXE 0.90/0.91 loader at the entry point:
inline constexpr char lzexe_error_loader[] = "no LZEXE 0.90 or 0.91 loader at the entry point";
// The stream runs past the end of the file:
inline constexpr char lzexe_error_truncated[] = "the compressed stream runs past the end of the file";
// A copy reaches before the start of the output:
inline constexpr char lzexe_error_distance[] = "a copy reaches before the start of the output";
// The output grows past lzexe_max_output:
inline constexpr char lzexe_error_too_long[] = "the compressed stream does not end";
// The largest load module the unpacker produces; a stream that goes on past it is damaged.
constexpr size_t lzexe_max_output = 1 << 20;
// Unpacks an LZEXE-packed executable to its load module. False for anything that is not a
// well-formed packed file; never reads or writes outside the buffers.
bool lzexe_unpack(const uint8_t* file, size_t size, std::vector<uint8_t>& out, LzexeStats* stats = nullptr);
