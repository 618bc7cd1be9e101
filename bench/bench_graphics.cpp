// The graphics files and the drawing primitives: loading a full-size sample episode (611 tiles,
// 240 sprites, both compressions), a full screen of tiles (21 x 14) and 40 sprites drawn with
// their conversion into a 32-bit output.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <string>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "sample_episode/gen_graphics.h"
#include "startup/settings.h"

namespace {

// Holds the encoded head, latch and sprite files in memory, so the loading cases never touch the
// disk. A pointer to it travels through read_graphics_files as the opaque context and comes back
// in open_memory. It must outlive every stream opened on it, because fmemopen reads straight from
// these vectors.
struct MemoryEpisode {
    SampleGraphicsFiles files;
};

// Picks the buffer by name prefix: rfind with position 0 can match only at the start, so whatever
// follows the prefix is ignored. A name that is neither EGAHEAD nor EGALATCH gets the sprite data.
FILE* open_memory(const char* name, void* context) {
    SampleGraphicsFiles& f = static_cast<MemoryEpisode*>(context)->files;
    std::string n = name;
    std::vector<uint8_t>* data = n.rfind("EGAHEAD", 0) == 0    ? &f.head
                                 : n.rfind("EGALATCH", 0) == 0 ? &f.latch
                                                               : &f.sprites;
    return fmemopen(data->data(), data->size(), "rb");
}

// Encoding happens once before the loop, so only opening, reading and decoding are timed.
void BM_LoadGraphicsFiles(benchmark::State& state) {
    MemoryEpisode e{encode_sample_graphics(sample_art(0), state.range(0) != 0)};
    for (auto _ : state) {
        // A fresh result each round keeps one load from reusing the buffers of the one before; its
        // destruction is part of the measured time.
        DecodedGraphics g = {};
        GraphicsProblem p;
        if (read_graphics_files(g, "LM1", open_memory, &e, nullptr, p) != GRAPHICS_OK) {
            state.SkipWithError(p.what.c_str());
            return;
        }
        benchmark::DoNotOptimize(g.sprites.data());
    }
    // Counts the encoded file sizes, so the compressed and uncompressed rates are per input byte,
    // not per decoded pixel.
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) *
        static_cast<int64_t>(e.files.head.size() + e.files.latch.size() + e.files.sprites.size()));
}
BENCHMARK(BM_LoadGraphicsFiles)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 32-bit surface output (no window) and the decoded sample episode 1.
struct DrawSetup {
    // Null means that the setup failed, and each drawing case tests it before its loop.
    SDL_Surface* surface = nullptr;
    DrawSetup() {
        engine_screen.dims.pitch = EGA_WIDTH;
        surface = bench_open_surface_output(32);
        if (!surface) return;
        MemoryEpisode e{encode_sample_graphics(sample_art(0), false)};
        GraphicsProblem p;
        // A failed load clears the pointer too, so callers have one test for both failures.
        if (read_graphics_files(gfx, "LM1", open_memory, &e, nullptr, p) != GRAPHICS_OK) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        ega_screen.draw_offset = 0;
    }
    ~DrawSetup() { bench_close_surface_output(surface); }
};

void BM_DrawTileScreen(benchmark::State& state) {
    DrawSetup setup;
    if (!setup.surface) {
        state.SkipWithError("no output");
        return;
    }
    // Starting tile of the frame. It moves on by one each time, so a cell never repeats its last
    // tile; with first at 610, the second cell wraps to tile 0.
    uint16_t first = 0;
    for (auto _ : state) {
        // The playfield grid of one page: 21 x 14 cells from row 32, column 32.
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 21; ++c)
                draw_tile(static_cast<uint16_t>(4 + 2 * c), static_cast<uint16_t>(32 + 16 * r),
                          static_cast<uint16_t>((first + r * 21 + c) % 611));
        first = static_cast<uint16_t>(first + 1);
        // Makes the compiler treat the drawn pixels as observed, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 21 * 14);
}
BENCHMARK(BM_DrawTileScreen)->Unit(benchmark::kMicrosecond);

// Same grid as BM_DrawTileScreen, but each cell gets the one value 0x8064: tile 100 with bit 15
// set.
void BM_DrawMaskedTileScreen(benchmark::State& state) {
    DrawSetup setup;
    if (!setup.surface) {
        state.SkipWithError("no output");
        return;
    }
    for (auto _ : state) {
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 21; ++c)
                draw_tile(static_cast<uint16_t>(4 + 2 * c), static_cast<uint16_t>(32 + 16 * r), 0x8000 | 100);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 21 * 14);
}
BENCHMARK(BM_DrawMaskedTileScreen)->Unit(benchmark::kMicrosecond);

void BM_Draw40Sprites(benchmark::State& state) {
    DrawSetup setup;
    if (!setup.surface) {
        state.SkipWithError("no output");
        return;
    }
    // Shifts the choice of sprites by one per frame. Steps of 7 modulo 120 give 40 different
    // sprites within a frame.
    unsigned k = 0;
    for (auto _ : state) {
        // A mix of the hero, creatures and the big alien at all four shifts over the page.
        for (int i = 0; i < 40; ++i) {
            // Each sprite has four consecutive table entries, one per shift. For k = 0 and i = 18
            // the sprite is 126 % 120 = 6, drawn at x 14, y 112 with entry 6 * 4 + 2 = 26.
            unsigned sprite = (k + static_cast<unsigned>(i) * 7) % 120;
            draw_sprite(static_cast<uint16_t>(4 + (i % 8) * 5), static_cast<uint16_t>(32 + (i / 8) * 40),
                        static_cast<uint16_t>(sprite * 4 + (i & 3)));
        }
        ++k;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_Draw40Sprites)->Unit(benchmark::kMicrosecond);

void BM_LzDecompressLatch(benchmark::State& state) {
    SampleGraphicsFiles f = encode_sample_graphics(sample_art(0), true);
    // One 1 MiB output buffer is allocated ahead of the loop and passed with its size as the
    // limit.
    std::vector<uint8_t> out(1 << 20);
    size_t produced = 0;
    for (auto _ : state) {
        if (lz_decompress_bytes(f.latch.data(), f.latch.size(), out.data(), out.size(), &produced) != 0)
            state.SkipWithError("decompression failed");
        benchmark::DoNotOptimize(out.data());
    }
    // The rate counts decompressed bytes, unlike BM_LoadGraphicsFiles, which counts file bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(produced));
}
BENCHMARK(BM_LzDecompressLatch)->Unit(benchmark::kMicrosecond);

} // namespace
