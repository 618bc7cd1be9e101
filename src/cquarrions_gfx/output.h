// Conversion of the emulated picture into the output's pixel format, and text-mode rendering.
// Every operation that writes output pixels has one version per output pixel size; the version
// is chosen by prepare_output_pixels and kept in engine_screen.ops. The functions below call
// through those slots and do nothing before the first prepare_output_pixels.
#pragma once
#include <cstdint>

// Seven renderer operations, chosen by pixel size when a video mode opens.
struct RendererOps {
    void (*update_region)(uint32_t offset, int width, int height);
    void (*update_text_cells)(int column, int row, int width, int height);
    void (*draw_blinking_cell)(int column, int row, int phase);
    void (*draw_text_cursor)();
    void (*copy_scaled)(uint8_t* destination, int start, int skip);
    void (*draw_mono_bitmap)(int x, int y, int width, int height, const uint8_t* bits, int colour, int scale);
    void (*draw_box)(int x, int y, int width, int height, int frame, int fill, int scale);
};

// The output conversion's fields of engine_screen (video.h), as at program start.
struct OutputState {
    int bytesPerPixel = 0;
    bool indexedOutput = false;         // output_pixels is the EGA memory; the GPU applies the palette
    uint8_t* allocation = nullptr;      // base_colours, palette_colours, then the pixels
    uint8_t* base_colours = nullptr;    // standard colour i in output format
    uint8_t* palette_colours = nullptr; // base_colours[palette_regs[i]]
    uint8_t* output_pixels = nullptr;   // the picture in output format, rows dims.pitch apart
    RendererOps ops = {};
};

// Frees output_pixels and the colour tables and forgets the chosen operations: the output
// conversion as at program start.
void output_reset();

// The 16 standard colours of the emulated adapter.
struct Rgb {
    uint8_t r, g, b;
};
extern const Rgb standard_colours[16];

// Allocates output_pixels and the colour tables for engine_screen.bytesPerPixel /
// indexedOutput, fills base_colours for the active output and chooses the operations.
void prepare_output_pixels();
// Rebuilds palette_colours from palette_regs and reconverts every pixel (unless indexedOutput),
// then hands the palette to the output method; sets screen_dirty.
void apply_palette();

void update_region(uint32_t offset, int width, int height);
void update_text_cells(int column, int row, int width, int height);
void draw_blinking_cell(int column, int row, int phase);
void draw_text_cursor();
void copy_scaled(uint8_t* destination, int start, int skip);
void draw_mono_bitmap(int x, int y, int width, int height, const uint8_t* bits, int colour, int scale);
void draw_box(int x, int y, int width, int height, int frame, int fill, int scale);

// 1-based; positions outside 80x25 change nothing.
void set_text_cursor(int column, int row);
// Copies a whole 80x25 screen image (character, attribute pairs) and redraws it.
void show_text_screen(const uint8_t cells[4000]);
