// The nearest-neighbour scaler against SDL_SoftStretch itself: the same pixels for integer and
// other scales, up and down, at every pixel size, and nothing outside the destination rectangle.
// sdl12-compat's SDL_SoftStretch is SDL2's, which steps differently; the program keeps classic
// SDL 1.2's pixels under both libraries, so there its output is checked against fingerprints of
// what classic SDL gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "cquarrions_gfx/scale_nearest.h"
#include "startup/host.h"

namespace {

// Draws one picture with stretch_nearest and, where the library is classic SDL, with
// SDL_SoftStretch, then compares both surfaces byte for byte. The surfaces are first filled with a
// repeatable pattern, so a stray write shows, and the results are also folded into one fingerprint
// per pixel size. That fingerprint is checked under both libraries; under sdl12-compat it alone
// judges the pixels. The other tests look at the repeat counts left in NearestMaps and at calls
// that must fail or draw nothing.
struct Size {
    int w, h;
};

// Returns null if SDL cannot make the surface; the caller checks for that and frees the surface.
// Any bits value other than 8, 16 and 24 gives 32 bits.
SDL_Surface* make_surface(int w, int h, int bits) {
    switch (bits) {
    case 8:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    case 16:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    case 24:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    default:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    }
}

// Fills whole rows up to the pitch, padding included, because same_pixels and fold_pixels read
// those bytes too. Equal seeds on surfaces of equal layout give equal bytes.
void fill_pattern(SDL_Surface* s, uint32_t seed) {
    auto* p = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23, since the low bits of such a generator repeat after a
        // few steps: bit 0 merely alternates.
        p[i] = static_cast<uint8_t>(seed >> 16);
    }
}

// Compares whole surfaces and not only the destination rectangle, so a write beside it counts as a
// difference. The pitch is tested first because one byte length serves both; the heights are taken
// to be equal.
bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    return a->pitch == b->pitch && std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * a->h) == 0;
}

// The first differing pixel, for the failure message.
std::string first_difference(const SDL_Surface* a, const SDL_Surface* b) {
    const int bpp = a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * bpp,
                            static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * bpp, bpp) != 0)
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    // Also reached when same_pixels failed over the pitch or the padding bytes, which the loop
    // does not look at.
    return "no difference";
}

// FNV-1a over a surface's rows, folded into h.
uint64_t fold_pixels(uint64_t h, const SDL_Surface* s) {
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i)
        h = (h ^ p[i]) * 1099511628211u;
    return h;
}

TEST(NearestScaler, GivesSoftStretchPixels) {
    struct Case {
        const char* what;
        Size src, dst;
    };
    // The order matters: every result goes into one running fingerprint, so adding, removing or
    // moving a case changes the recorded values below.
    const Case cases[] = {
        {"same size", {320, 200}, {320, 200}},
        {"integer scale 2", {320, 200}, {640, 400}},
        {"integer scale 2 of an odd width", {13, 7}, {26, 14}},
        {"integer scale 3 (SDL's step is short of 1/3)", {320, 200}, {960, 600}},
        {"integer scale 4", {320, 200}, {1280, 800}},
        {"scale 2 wide, 3 high", {320, 200}, {640, 600}},
        {"aspect window 902x667", {320, 200}, {859, 644}},
        {"aspect full screen 1920x1080", {320, 200}, {1390, 1043}},
        {"fill full screen 1920x1080", {320, 200}, {1828, 1043}},
        {"text mode aspect window", {720, 400}, {858, 644}},
        {"launcher picture", {320, 240}, {640, 480}},
        {"smaller", {720, 400}, {301, 97}},
        {"one destination row", {320, 200}, {761, 1}},
        {"one destination column", {320, 200}, {1, 573}},
        {"one pixel", {320, 200}, {1, 1}},
        {"from one pixel", {1, 1}, {17, 9}},
    };
    const bool classic = !host_sdl_is_compat();
    if (!classic)
        std::printf("sdl12-compat: the scaler is checked against classic SDL 1.2's recorded pixels, not "
                    "against this library's SDL_SoftStretch\n");
    // Classic SDL 1.2's SDL_SoftStretch pixels of all cases below, both rounds, per pixel size.
    const struct {
        int bits;
        uint64_t fingerprint;
    } classic_pixels[] = {{16, 0x3bf001cad66f416b},
                          {32, 0x2e07ec0e8a4d2fb6},
                          {8, 0xf94d1b5326160f33},
                          {24, 0x7c90ef65ff9d5f1e}};
    for (const auto& depth : classic_pixels) {
        const int bits = depth.bits;
        uint64_t fingerprint = 14695981039346656037u;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << bits << " bits");
            // Rectangles away from the surfaces' corners, with rows longer than the rectangles.
            const SDL_Rect src_rect = {3, 2, Uint16(c.src.w), Uint16(c.src.h)};
            const SDL_Rect dst_rect = {5, 4, Uint16(c.dst.w), Uint16(c.dst.h)};
            // The extra size leaves a margin on all sides: around the source rectangle 3 columns
            // left and 64 right, 2 rows above and 3 below; around the destination 5 and 6 columns,
            // 4 and 3 rows.
            SDL_Surface* src = make_surface(c.src.w + 67, c.src.h + 5, bits);
            SDL_Surface* expected = make_surface(c.dst.w + 11, c.dst.h + 7, bits);
            SDL_Surface* got = make_surface(c.dst.w + 11, c.dst.h + 7, bits);
            ASSERT_TRUE(src && expected && got);
            fill_pattern(src, 7);
            fill_pattern(expected, 99);
            // The same seed as for expected, so the pixels that a stretch leaves alone are equal
            // in both.
            fill_pattern(got, 99);
            SDL_Rect sr = src_rect, dr = dst_rect;
            if (classic) {
                ASSERT_EQ(SDL_SoftStretch(src, &sr, expected, &dr), 0) << SDL_GetError();
            }
            NearestMaps maps;
            ASSERT_EQ(stretch_nearest(src, src_rect, got, dst_rect, maps), 0) << SDL_GetError();
            if (classic) {
                EXPECT_TRUE(same_pixels(expected, got)) << first_difference(expected, got);
            }
            fingerprint = fold_pixels(fingerprint, got);
            // Again with the maps kept from the first time, over a changed source.
            fill_pattern(src, 8);
            sr = src_rect;
            dr = dst_rect;
            if (classic) {
                ASSERT_EQ(SDL_SoftStretch(src, &sr, expected, &dr), 0);
            }
            // got still holds the first round's picture here, so a call that drew nothing would
            // not pass.
            ASSERT_EQ(stretch_nearest(src, src_rect, got, dst_rect, maps), 0);
            if (classic) {
                EXPECT_TRUE(same_pixels(expected, got)) << first_difference(expected, got);
            }
            fingerprint = fold_pixels(fingerprint, got);
            SDL_FreeSurface(src);
            SDL_FreeSurface(expected);
            SDL_FreeSurface(got);
        }
        // The message gives the value found in hex, as the table has it. It does not tell which
        // case differs; under classic SDL the pixel comparisons do.
        EXPECT_EQ(fingerprint, depth.fingerprint) << bits << " bits: 0x" << std::hex << fingerprint;
    }
}

TEST(NearestScaler, MapsRepeatOnlyWhereSoftStretchDoes) {
    // One set of maps serves all four sizes in turn, so the repeat counts must follow each change
    // of size.
    NearestMaps maps;
    SDL_Surface* src = make_surface(320, 200, 32);
    SDL_Surface* dst = make_surface(1280, 800, 32);
    ASSERT_TRUE(src && dst);
    struct Case {
        Size dst;
        // How often each source pixel shows along the axis if that number is the same for all of
        // them, otherwise 0. The axes are independent: 640x600 expects 2 and 0.
        int repeat_x, repeat_y;
    };
    // SDL steps 1/3 as 21845/65536, so at scale 3 the first source pixel shows four times.
    const Case cases[] = {{{640, 400}, 2, 2}, {{1280, 800}, 4, 4}, {{960, 600}, 0, 0}, {{640, 600}, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.w << "x" << c.dst.h);
        ASSERT_EQ(stretch_nearest(src, {0, 0, 320, 200}, dst, {0, 0, Uint16(c.dst.w), Uint16(c.dst.h)}, maps),
                  0);
        EXPECT_EQ(maps.repeat_x, c.repeat_x);
        EXPECT_EQ(maps.repeat_y, c.repeat_y);
    }
    std::vector<int> map;
    nearest_map(320, 960, map);
    // Destination index times 21845, divided by 65536 and cut to a whole number: index 3 gives
    // 65535, still pixel 0; index 4 gives 87380, pixel 1; index 6 gives 131070, just short of
    // pixel 2; index 7 gives 152915, pixel 2.
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 8), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(map.back(), 319);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

TEST(NearestScaler, RefusesWhatSoftStretchRefusesAndDrawsNothingIntoAnEmptyRectangle) {
    SDL_Surface* src = make_surface(32, 20, 32);
    SDL_Surface* dst = make_surface(64, 40, 32);
    SDL_Surface* dst16 = make_surface(64, 40, 16);
    ASSERT_TRUE(src && dst && dst16);
    fill_pattern(dst, 3);
    std::vector<uint8_t> before(static_cast<uint8_t*>(dst->pixels),
                                static_cast<uint8_t*>(dst->pixels) + dst->pitch * dst->h);
    NearestMaps maps;
    struct Case {
        const char* what;
        SDL_Rect src, dst;
        SDL_Surface* to;
        int result;
        const char* error;
    };
    // The rectangles past a surface are out by a single pixel: 1 + 32 is 33 on a source 32 wide, 1
    // + 40 is 41 on 40 rows.
    const Case cases[] = {
        {"source past the surface", {1, 0, 32, 20}, {0, 0, 64, 40}, dst, -1, "Invalid source blit rectangle"},
        {"destination past the surface",
         {0, 0, 32, 20},
         {0, 1, 64, 40},
         dst,
         -1,
         "Invalid destination blit rectangle"},
        {"negative destination",
         {0, 0, 32, 20},
         {-1, 0, 64, 40},
         dst,
         -1,
         "Invalid destination blit rectangle"},
        {"other pixel size",
         {0, 0, 32, 20},
         {0, 0, 64, 40},
         dst16,
         -1,
         "Only works with same format surfaces"},
        {"empty destination row", {0, 0, 32, 20}, {0, 0, 64, 0}, dst, 0, nullptr},
        {"empty destination column", {0, 0, 32, 20}, {0, 0, 0, 40}, dst, 0, nullptr},
        {"empty source", {0, 0, 0, 20}, {0, 0, 64, 40}, dst, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases in a row expect the same message, so without this the second could pass on the
        // text left by the first.
        SDL_ClearError();
        EXPECT_EQ(stretch_nearest(src, c.src, c.to, c.dst, maps), c.result);
        if (c.error) {
            EXPECT_STREQ(SDL_GetError(), c.error);
        }
        EXPECT_EQ(std::memcmp(dst->pixels, before.data(), before.size()), 0) << "nothing drawn";
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(dst16);
}

} // namespace
