// Full-screen picture files (the episode previews and finales): a signed 32-bit expanded
// length, then runs of packed data that expand to four planes of 8000 bytes, each at a multiple
// of 8192, 40 bytes per row of 320 pixels with the leftmost pixel in the most significant bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum { PICTURE_PLANES_SIZE = 32768, PICTURE_WIDTH = 320, PICTURE_HEIGHT = 200 };

// Expands a whole picture file into planes (zeroed first); returns the number of bytes the
// runs produced (bytes past the buffer are counted but not written). Packed data shorter than
// the stated length are decoded as far as they go.
size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]);

// The expanded bytes that hold all four planes (the last plane starts at 3 x 8192).
enum { PICTURE_FULL_SIZE = 3 * 8192 + 8000 };
// What is wrong with a picture file that decode_picture produced bytes from (produced is its
// answer), as the end of a sentence ("its data end after 100 of the 32768 bytes it states."), or
// "" for a whole picture. Packed data that expand to other pixels cannot be told apart.
std::string picture_file_problem(const uint8_t* data, size_t size, size_t produced);
// Colour numbers of the 320x200 picture held in planes, row by row.
void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]);
