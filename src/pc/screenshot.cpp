/*
 * Copies the emulated picture into packed RGB and saves it as a numbered PNG. A matching key event
 * leads to take_screenshot, which captures the picture first, then looks for a free name, encodes
 * and writes. Capture has two routes: graphics mode looks pixels up through the palette registers,
 * while the other accepted modes recover colours from the converted output. The only state kept
 * between screenshots is the number to try next.
 */
#include "pc/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/png_format.h"
#include "startup/host.h"

ScreenshotState screenshot;

void screenshot_reset() { screenshot = ScreenshotState{}; }

namespace {

constexpr int highest_number = 9999;

void put_colour(uint8_t* dst, int colour) {
    const Rgb& c = standard_colours[colour & 15];
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
}

// Graphics mode: the 320x200 window of ega_pixels at the display start, through the palette.
void capture_graphics(std::vector<uint8_t>& rgb, int width, int height) {
    // The sum is made in 64 bits so that it cannot wrap before the check against EGA_SIZE; pixels
    // past the end come out as colour 0.
    const uint64_t origin = uint64_t(ega_screen.display_start) + ega_screen.pel_pan;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint64_t at = origin + uint64_t(y) * EGA_WIDTH + uint64_t(x);
            const int colour = at < EGA_SIZE ? ega_screen.palette_regs[ega_screen.ega_pixels[at] & 15] : 0;
            put_colour(rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3, colour);
        }
}

// Text mode and the launcher: they draw straight into output_pixels with the standard colours,
// so each output pixel is matched back to the standard colour it was converted from.
void capture_output(std::vector<uint8_t>& rgb, int width, int height, int pitch) {
    const EngineScreen& s = engine_screen;
    const int bpp = s.bytesPerPixel > 0 ? s.bytesPerPixel : 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // This counts pixels, not bytes: with a pitch of 640, x 5 on row 2 is pixel 1285,
            // which at 4 bytes per pixel starts at byte 5140.
            const uint64_t at = uint64_t(y) * uint64_t(pitch) + uint64_t(x);
            int colour = 0;
            if (at < EGA_SIZE) {
                const uint8_t* px = s.output_pixels + at * uint64_t(bpp);
                // The lowest index wins when two colours convert to the same bytes, and a pixel
                // matching none stays colour 0.
                for (int i = 0; i < 16; ++i)
                    if (std::memcmp(px, s.base_colours + i * bpp, size_t(bpp)) == 0) {
                        colour = i;
                        break;
                    }
            }
            put_colour(rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3, colour);
        }
}

// A name that is there is taken, even when it cannot be read: screenshots never replace a file.
bool file_exists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace

bool capture_emulated_picture(std::vector<uint8_t>& rgb, int& width, int& height) {
    const DisplayDims& d = engine_screen.dims;
    const int mode = ega_screen.vidMode;
    if (mode != 3 && mode != -1 && mode != 0xD) return false;
    width = d.clientRect.w;
    height = d.clientRect.h;
    if (width <= 0 || height <= 0 || d.pitch < width) return false;
    // Only capture_output reads through these pointers, so graphics mode does without them.
    if (mode != 0xD && (!engine_screen.output_pixels || !engine_screen.base_colours)) return false;
    // Both capture routines write at (y * width + x) * 3 and rely on this size: 320x200 needs
    // 192000 bytes.
    rgb.assign(size_t(width) * size_t(height) * 3, 0);
    if (mode == 0xD)
        capture_graphics(rgb, width, height);
    else
        capture_output(rgb, width, height, d.pitch);
    return true;
}

void screenshot_file_name(int n, char* buffer, size_t size) {
    std::snprintf(buffer, size, "brambleby-lumo-%04d.png", n);
}

void take_screenshot() {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!capture_emulated_picture(rgb, width, height)) {
        host_log(LOG_WARNING, "No picture to take a screenshot of.\n");
        return;
    }
    char name[64];
    int n = screenshot.next_number;
    // With next_number 3 and files 3 and 4 present, this settles on 5, and a successful write
    // leaves 6 for next time.
    for (;; ++n) {
        if (n > highest_number) {
            host_log(LOG_WARNING, "Screenshot not written: every numbered name is taken.\n");
            return;
        }
        screenshot_file_name(n, name, sizeof name);
        if (!file_exists(name)) break;
    }
    const std::vector<uint8_t> png = encode_png_rgb(rgb.data(), rgb.size(), width, height);
    if (png.empty() || !write_file_atomic(name, png.data(), png.size())) {
        host_log(LOG_WARNING, "Screenshot not written: cannot write %s.\n", name);
        return;
    }
    // Moves on only after a successful write, so a failed number is tried again.
    screenshot.next_number = n + 1;
    host_log(LOG_INFO, "Screenshot %dx%d written to %s.\n", width, height, name);
}

bool screenshot_key_taken(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.keysym.sym != SDLK_F11 || !(e.key.keysym.mod & KMOD_CTRL))
        return false;
    // The event counts as taken even when no file gets written.
    take_screenshot();
    return true;
}
