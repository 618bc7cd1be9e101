// Full-screen picture files (the episode previews and finales): a signed 32-bit expanded
// length, then runs of packed data that expand to four planes of 8000 bytes, each at a multiple
// of 8192, 40 bytes per row of 320 pixels with the leftmost pixel in the most significant bit.
#pragma once
#include <cstddef>
#include <cstdint>

enum { PICTURE_PLANES_SIZE = 32768, PICTURE_WIDTH = 320, PICTURE_HEIGHT = 200 };

// Expands a whole picture file into planes (zeroed first); returns the number of bytes the
// runs produced (bytes past the buffer are counted but not written). Packed data shorter than
// the stated length are decoded as far as they go.
size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]);
// Colour numbers of the 320x200 picture held in planes, row by row.
void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]);
