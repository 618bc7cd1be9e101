// lumo-make-icon <output.png> [scale]: writes the program's window icon, scaled up by a whole
// factor (default 4: 128x128), as an RGBA PNG with its transparent pixels kept. Run at build
// time for the installed icon, so the window and the desktop show the same picture.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_internal.h"
#include "episode_data/png_format.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: lumo-make-icon <output.png> [scale]\n");
        return 2;
    }
    const int scale = argc == 3 ? std::atoi(argv[2]) : 4;
    if (scale < 1 || scale > 64) {
        std::fprintf(stderr, "lumo-make-icon: scale must be 1 to 64\n");
        return 2;
    }
    // The icon is built as the window's would be; no window opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "lumo-make-icon: %s\n", SDL_GetError());
        return 1;
    }
    set_window_caption_and_icon();
    SDL_Surface* icon = window_icon_surface();
    if (!icon || icon->format->BytesPerPixel != 1 || !icon->format->palette) {
        std::fprintf(stderr, "lumo-make-icon: no icon\n");
        SDL_Quit();
        return 1;
    }
    const int w = icon->w * scale, h = icon->h * scale;
    const bool keyed = (icon->flags & SDL_SRCCOLORKEY) != 0;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(icon);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v =
                static_cast<const uint8_t*>(icon->pixels)[(y / scale) * icon->pitch + x / scale];
            const SDL_Color c = icon->format->palette->colors[v];
            uint8_t* px = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = keyed && v == icon->format->colorkey ? 0 : 255;
        }
    SDL_UnlockSurface(icon);
    release_window_icon();
    SDL_Quit();

    const std::vector<uint8_t> png = encode_png_rgba(rgba.data(), rgba.size(), w, h);
    FILE* f = std::fopen(argv[1], "wb");
    if (png.empty() || !f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "lumo-make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
