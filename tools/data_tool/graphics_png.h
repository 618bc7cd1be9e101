// PNG output of pictures in the emulated adapter's colours, for the data tool's graphics commands.
// libpng is the standard, well-kept PNG library on Debian; the tool is linked with it when found.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "episode_data/colour_format.h"

#ifdef LUMO_HAVE_PNG
#include <png.h>
#endif

// An RGBA picture.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    RgbaImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void set(int x, int y, int colour, uint8_t alpha = 255) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const StandardRgb& c = standard_rgb[colour & 15];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = alpha;
    }
};

inline bool png_available() {
#ifdef LUMO_HAVE_PNG
    return true;
#else
    return false;
#endif
}

// Writes the picture; false with a message in error when the file cannot be written.
inline bool write_png(const std::string& path, const RgbaImage& img, std::string& error) {
#ifdef LUMO_HAVE_PNG
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "cannot write " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&img.rgba[static_cast<size_t>(y) * img.width * 4]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
#else
    (void)img;
    error = "lumo-data was built without PNG support; cannot write " + path;
    return false;
#endif
}

// False after printing the message, when the tool was built without PNG support.
inline bool require_png() {
    if (png_available()) return true;
    std::fprintf(stderr, "lumo-data: built without PNG support\n");
    return false;
}

// Writes the picture; false after printing why it could not be written.
inline bool save_png(const std::string& path, const RgbaImage& img) {
    std::string error;
    if (write_png(path, img, error)) return true;
    std::fprintf(stderr, "lumo-data: %s\n", error.c_str());
    return false;
}
