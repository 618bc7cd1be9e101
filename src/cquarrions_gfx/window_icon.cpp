// The window caption and the program's 32x32 icon.
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_internal.h"

namespace {

// Built by the first set_window_caption_and_icon and kept for the run.
SDL_Surface* window_icon = nullptr;

// Sixteen lines of 32 digits, each line used for two rows of the icon. A digit's character
// code is the pixel value; the eight colours sit at the palette entries of "0" to "7".
const char* const icon_lines[16] = {
    "00000000001111111111110000000000", "00000000012222222222110000000000",
    "00000000012211111112110000000000", "00000000012222222112110000000000",
    "00000000012222222112110000000000", "00000000012222222222110000000000",
    "00000000012211111112111100000000", "00000000012222233441334410000000",
    "00000115512222322224556631100000", "00000112251133222222443331100000",
    "00000001124444455556114441100000", "00000001124477477445441110000000",
    "00000001124444744775110000000000", "00000001126655555553110000000000",
    "00000001165555555555110000000000", "00000000011111111111000000000000",
};

const SDL_Color icon_palette[8] = {
    {204, 255, 204, 0}, // 0: transparent
    {0, 0, 0, 0},       {168, 84, 0, 0}, {252, 252, 252, 0}, {168, 0, 0, 0},
    {168, 168, 168, 0}, {84, 84, 84, 0}, {252, 252, 84, 0},
};

// The icon surface looks at these pixels for the whole run.
char icon_pixels[32 * 32];

SDL_Surface* build_icon() {
    for (int row = 0; row < 32; row++)
        for (int col = 0; col < 32; col++)
            icon_pixels[row * 32 + col] = icon_lines[row / 2][col];
    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(icon_pixels, 32, 32, 8, 32, 0, 0, 0, 0);
    if (!icon) return nullptr;
    SDL_SetPalette(icon, SDL_LOGPAL, const_cast<SDL_Color*>(icon_palette), '0', 8);
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 204, 255, 204));
    return icon;
}

} // namespace

SDL_Surface* window_icon_surface() { return window_icon; }

void release_window_icon() {
    if (window_icon) SDL_FreeSurface(window_icon);
    window_icon = nullptr;
}

void set_window_caption_and_icon() {
    if (!window_icon) window_icon = build_icon();
    SDL_WM_SetCaption("Brambleby Lumo", nullptr);
    if (window_icon) SDL_WM_SetIcon(window_icon, nullptr);
}
