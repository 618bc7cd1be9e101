// Conversion of the emulated picture into the output's pixel format, and text-mode rendering.
#pragma once
#include <cstdint>

// The 16 standard colours of the emulated adapter.
struct Rgb {
    uint8_t r, g, b;
};
extern const Rgb standard_colours[16];

void prepare_output_pixels();
void apply_palette();
void update_region(uint32_t offset, int width, int height);
void update_text_cells(int column, int row, int width, int height);
void set_text_cursor(int column, int row);
void show_text_screen(const uint8_t cells[4000]);
