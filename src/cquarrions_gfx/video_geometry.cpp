// Picture geometry, window and full-screen sizes and the placement of the picture in the window.
// All divisions are integer divisions of non-negative values, as the sizes are.
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "startup/settings.h"

namespace {

// The scaled picture must fit the 16-bit fields of SDL_Rect, and the overlay and window
// buffers sized from it must stay far from overflowing SDL's int arithmetic (4 bytes per
// pixel), so a scale factor from the settings file is limited to keep the scaled picture
// with its border within this many pixels in each direction.
constexpr int max_scaled_size = 16384;

int limited_scale(int scale, int full_w, int full_h) {
    if (scale < 1) return 1;
    int largest = full_w > full_h ? full_w : full_h;
    if (largest > 0 && scale > max_scaled_size / largest) scale = max_scaled_size / largest;
    return scale < 1 ? 1 : scale;
}

SDL_Rect make_rect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

// Cuts size to the picture's displayed shape: the dimension that is too long is shortened.
void cut_to_aspect(IntSize& size, const DisplayDims& d) {
    int64_t p = int64_t{size.w} * d.aspectHeight;
    int64_t q = int64_t{size.h} * d.aspectWidth;
    if (p < q)
        size.h = static_cast<int>(p / d.aspectWidth);
    else
        size.w = static_cast<int>(q / d.aspectHeight);
}

void apply_scaletype(IntSize& size, const DisplayDims& d, int scaletype) {
    if (scaletype == SCALE_ASPECT)
        cut_to_aspect(size, d);
    else if (scaletype == SCALE_BOXED)
        size = d.scaledFullSize;
}

#ifdef __EMSCRIPTEN__
// In a page the window is the canvas: full screen is the browser's (video_web.cpp) and the
// software surface is the one output method.
void keep_to_canvas(ActiveVideoSettings& a) {
    a.fullscreen = false;
    use_software_output(a.output);
}
#else
void keep_to_canvas(ActiveVideoSettings&) {}
#endif

} // namespace

void fill_active_video_settings() {
    ActiveVideoSettings& a = engine_screen.active;
    if (ega_screen.vidMode == -1) {
        // The launcher's picture always opens the same way, whatever the game's settings.
        a.fullres_w = a.fullres_h = 0;
        a.windowres_w = a.windowres_h = 0;
        use_software_output(a.output);
        a.fullscreen = startup.launcher_fullscreen;
        a.scaletype = SCALE_BOXED;
        a.scalefactor = 2;
        a.vsync = false;
        a.bilinear = true;
        a.offscreen = false;
        keep_to_canvas(a);
        return;
    }
    a.fullres_w = settings.fullres.w;
    a.fullres_h = settings.fullres.h;
    a.windowres_w = settings.windowres.w;
    a.windowres_h = settings.windowres.h;
    a.output = settings.output;
    a.fullscreen = settings.fullscreen;
    a.scaletype = settings.scaletype;
    a.scalefactor = settings.scalefactor;
    a.vsync = settings.vsync;
    a.bilinear = settings.bilinear;
    a.offscreen = settings.offscreen;
    keep_to_canvas(a);
}

void compute_geometry() {
    const ActiveVideoSettings& a = engine_screen.active;
    DisplayDims& d = engine_screen.dims;
    const DisplayParams& p = display;
    if (ega_screen.vidMode == 3) {
        int full_w = p.text_width + p.text_border_left + p.text_border_right;
        int full_h = p.text_height + p.text_border_top + p.text_border_bottom;
        int s = a.scalefactor != 0 ? a.scalefactor : (a.scaletype == SCALE_BOXED ? 1 : 2);
        s = limited_scale(s, full_w, full_h);
        d.clientRect = make_rect(0, 0, p.text_width, p.text_height);
        d.pitch = p.text_width;
        d.fullSize = {full_w, full_h};
        d.scale = s;
        d.scaledClientRect =
            make_rect(s * p.text_border_left, s * p.text_border_top, p.text_width * s, p.text_height * s);
        d.scaledFullSize = {full_w * s, full_h * s};
        // Every text resolution fills a 4:3 frame.
        d.aspectWidth = int64_t{d.scaledFullSize.w} * (4 * p.text_height);
        d.aspectHeight = int64_t{d.scaledFullSize.h} * (3 * p.text_width);
    } else if (ega_screen.vidMode == -1) {
        int s = limited_scale(a.scalefactor != 0 ? a.scalefactor : 2, 320, 240);
        d.clientRect = make_rect(0, 0, 320, 240);
        d.pitch = 320;
        d.fullSize = {320, 240};
        d.scale = s;
        d.scaledClientRect = make_rect(0, 0, 320 * s, 240 * s);
        d.scaledFullSize = {320 * s, 240 * s};
        // Square launcher pixels.
        d.aspectWidth = int64_t{d.scaledFullSize.w} * 960;
        d.aspectHeight = int64_t{d.scaledFullSize.h} * 960;
    } else {
        // The top and bottom borders are scan lines of the emulated monitor; with two scan
        // lines per pixel row they are halved after scaling, not before.
        int lines = p.lines_per_row > 0 ? p.lines_per_row : 1;
        int full_w = 320 + p.gfx_border_left + p.gfx_border_right;
        int full_h = 200 + p.gfx_border_top / lines + p.gfx_border_bottom / lines;
        // The scaled height is at most (200 + both borders) x scale, whatever the halving.
        int bound_h = 200 + p.gfx_border_top + p.gfx_border_bottom;
        int s = limited_scale(a.scalefactor != 0 ? a.scalefactor : 2, full_w, bound_h);
        d.clientRect = make_rect(0, 0, 320, 200);
        d.pitch = EGA_WIDTH;
        d.fullSize = {full_w, full_h};
        d.scale = s;
        d.scaledClientRect = make_rect(s * p.gfx_border_left, p.gfx_border_top * s / lines, 320 * s, 200 * s);
        d.scaledFullSize = {full_w * s,
                            200 * s + p.gfx_border_top * s / lines + p.gfx_border_bottom * s / lines};
        // A 320x200 picture fills a 4:3 frame.
        d.aspectWidth = int64_t{d.scaledFullSize.w} * 800;
        d.aspectHeight = int64_t{d.scaledFullSize.h} * 960;
    }
}

void compute_window_sizes() {
    const ActiveVideoSettings& a = engine_screen.active;
    const DisplayDims& d = engine_screen.dims;
    IntSize& win = engine_screen.windowSize;
    IntSize& full = engine_screen.fullscreenSize;
    const IntSize& desktop = engine_screen.desktopSize;

    if (a.windowres_w != 0 && a.windowres_h != 0)
        win = {a.windowres_w, a.windowres_h};
    else
        win = {desktop.w * 309 / 500, desktop.h * 309 / 500};
    apply_scaletype(win, d, a.scaletype);

    if (a.fullres_w != 0 && a.fullres_h != 0)
        full = {a.fullres_w, a.fullres_h};
    else
        full = desktop;
    if (settings.forcecutfullscreen) apply_scaletype(full, d, a.scaletype);
}

bool display_letterbox() {
    return engine_screen.active.fullscreen && engine_screen.active.scaletype != SCALE_FILL &&
           !settings.forcecutfullscreen;
}

void compute_display_rects_in(int width, int height, bool letterbox) {
    const ActiveVideoSettings& a = engine_screen.active;
    DisplayDims& d = engine_screen.dims;
    const DisplayParams& p = display;
    const IntSize& sfs = d.scaledFullSize;

    int x = 0, y = 0, w = width, h = height;
    if (letterbox && a.scaletype == SCALE_BOXED) {
        if (width >= sfs.w) {
            x = (width - sfs.w) / 2;
            w = sfs.w;
        }
        if (height >= sfs.h) {
            y = (height - sfs.h) / 2;
            h = sfs.h;
        }
    } else if (letterbox) {
        int64_t pp = int64_t{width} * d.aspectHeight;
        int64_t qq = int64_t{height} * d.aspectWidth;
        if (pp < qq) {
            h = static_cast<int>(pp / d.aspectWidth);
            y = (height - h) / 2;
        } else {
            w = static_cast<int>(qq / d.aspectHeight);
            x = (width - w) / 2;
        }
    }
    d.displayRect = make_rect(x, y, w, h);

    int64_t iw = int64_t{d.scaledClientRect.w} * w / sfs.w;
    int64_t ih = int64_t{d.scaledClientRect.h} * h / sfs.h;
    int64_t ix = x, iy = y;
    if (ega_screen.vidMode == 0xD) {
        int lines = p.lines_per_row > 0 ? p.lines_per_row : 1;
        ix += int64_t{p.gfx_border_left} * iw / d.clientRect.w;
        iy += int64_t{p.gfx_border_top} * d.scale * ih / (int64_t{d.scaledClientRect.h} * lines);
    } else if (ega_screen.vidMode == 3) {
        ix += int64_t{p.text_border_left} * iw / d.clientRect.w;
        iy += int64_t{p.text_border_top} * ih / d.clientRect.h;
    }
    d.imageRect =
        make_rect(static_cast<int>(ix), static_cast<int>(iy), static_cast<int>(iw), static_cast<int>(ih));
}

void compute_display_rects(bool letterbox) {
    SDL_Surface* s = engine_screen.screenSurface;
    compute_display_rects_in(s ? s->w : 0, s ? s->h : 0, letterbox);
    const VideoBackend* b = engine_screen.backend;
    if (s && b && b->place) b->place(); // e.g. a viewport set from displayRect
}
