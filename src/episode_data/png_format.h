// A minimal PNG writer: 8-bit RGB or RGBA, one IDAT of stored (uncompressed) deflate blocks. No library;
// any PNG reader decodes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The PNG file for a width x height picture of RGB triples, rows packed. Empty when the size is
// zero, negative or the picture is too large for one PNG chunk, or rgb holds fewer bytes than
// width x height x 3.
std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, size_t rgb_size, int width, int height);
// The same for RGBA quadruples (width x height x 4 bytes).
std::vector<uint8_t> encode_png_rgba(const uint8_t* rgba, size_t rgba_size, int width, int height);
