// Nearest-neighbour scaling of surfaces that gives exactly the pixels of SDL 1.2's
// SDL_SoftStretch, at a fraction of its cost. SDL steps a 16.16 position through the source for
// every destination pixel and every destination row; here those steps are taken once per size
// into a column map and a row map, each distinct source row is expanded once, and a destination
// row that shows the same source row as the one above is a copy of it. When the maps are plain
// repetitions (scale 2, 4, ...) rows are expanded by the integer copy instead of through the map.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The maps of one pair of sizes, kept between frames by the caller.
struct NearestMaps {
    int src_w = 0, src_h = 0, dst_w = 0, dst_h = 0;
    std::vector<int> columns; // source column, from the source rectangle's left, per destination column
    std::vector<int> rows;    // source row, from the rectangle's top, per destination row
    int repeat_x = 0;         // > 0: columns[x] is x / repeat_x
    int repeat_y = 0;         // > 0: rows[y] is y / repeat_y
};

// Which of src_count source pixels each of dst_count destination pixels shows, stepped as
// SDL_SoftStretch steps: a position of 1.0 (16.16), advanced by (src_count << 16) / dst_count
// per destination pixel, takes the next source pixel whenever it reaches 1.0.
void nearest_map(int src_count, int dst_count, std::vector<int>& map);

// SDL_SoftStretch (src, srcrect, dst, dstrect) with the same checks: both surfaces of the same
// bits per pixel and both rectangles inside their surfaces, else -1 with SDL's error text. An
// empty rectangle draws nothing (SDL's stretch divides by its size). Surfaces that must be
// locked are locked. maps is rebuilt when the sizes differ from the ones it holds.
int stretch_nearest(SDL_Surface* src, const SDL_Rect& srcrect, SDL_Surface* dst, const SDL_Rect& dstrect,
                    NearestMaps& maps);

// Scale 2 of 16- and 32-bit pixels, the default, 16 bytes at a time where the host has SSE2.
// Returns how many of the count source pixels it has done.
inline int double_pixels_wide(const uint32_t* src, int count, uint32_t* dst) {
#if defined(__SSE2__)
    int x = 0;
    for (; x + 4 <= count; x += 4, dst += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), _mm_unpackhi_epi32(v, v));
    }
    return x;
#else
    (void)src, (void)count, (void)dst;
    return 0;
#endif
}
inline int double_pixels_wide(const uint16_t* src, int count, uint16_t* dst) {
#if defined(__SSE2__)
    int x = 0;
    for (; x + 8 <= count; x += 8, dst += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi16(v, v));
    }
    return x;
#else
    (void)src, (void)count, (void)dst;
    return 0;
#endif
}
template <typename P> inline int double_pixels_wide(const P*, int, P*) { return 0; }

// The integer copy: each of count pixels written times times side by side.
template <typename P> inline P* repeat_pixels(const P* src, int count, int times, P* dst) {
    int x = 0;
    if (times == 2) {
        x = double_pixels_wide(src, count, dst);
        dst += 2 * x;
    }
    for (; x < count; ++x)
        for (int k = 0; k < times; ++k)
            *dst++ = src[x];
    return dst;
}
