// One frame of a full level without its waits: the think pass over 80 walking actors (gravity,
// the tile clip, turning at walls), the pairwise contact pass and the draw pass that queues
// their sprites.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/level.h"
#include "game/movement.h"
#include "sample_episode/levels.h"
#include "startup/settings.h"

namespace {

uint16_t solid[4] = {0, 1, 0, 0};
uint16_t nothing[4] = {0, 0, 0, 0};
long touches;

void walker_think() {
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_LEFT) actor_tables.cur_actor.xv = 40;
    if (flags & BLOCK_RIGHT) actor_tables.cur_actor.xv = -40;
}
void count_contact(Actor*, Actor*) { touches++; }

void setup_level() {
    startup.episode = 0;
    episode_binding.episode_tile_count = 4;
    episode_binding.tile_top = episode_binding.tile_right = episode_binding.tile_bottom =
        episode_binding.tile_left = solid;
    episode_binding.tile_behavior = nothing;
    // 40 by 20 tiles: walls around, a floor on row 14 and a ledge on row 9.
    SampleLevel level;
    level.width = 40;
    level.height = 20;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 40; ++c) {
            const bool wall = c < 2 || c >= 38 || r < 2 || r >= 14 || (r == 9 && c > 8 && c < 30);
            level.tiles.push_back(wall ? 1 : 0);
            level.info.push_back(0);
        }
    const std::vector<uint8_t> file = encode_level_file(level);
    load_level_bytes(file.data(), file.size(), "bench");
    gfx.sprite_table.assign(16 * 4, SpriteEntry{});
    for (SpriteEntry& e : gfx.sprite_table) {
        e.width = 3;
        e.height = 16;
        e.box_left = 256;
        e.box_top = 256;
        e.box_right = 15 * 256;
        e.box_bottom = 16 * 256 - 1;
    }
    // The view where every cell between the walls is inside the actors' range window.
    playfield.scroll_x = 9 << 12;
    playfield.scroll_y = 2 << 12;
    playfield.scroll_tile_x = 9;
    playfield.scroll_tile_y = 2;
    playfield.frame_ticks = 6;

    std::memset(actor_tables.actors, 0, sizeof actor_tables.actors);
    actor_tables.actor_count = 1;
    for (int k = 0; k < MAX_ACTORS; ++k) {
        const int s = k == 0 ? 0 : spawn_actor();
        Actor& a = actor_tables.actors[s];
        a.type = uint16_t(k == 0 ? 1 : 20); // above the sleep limit: always awake in the view
        a.active = 1;
        a.x = (3 + (k * 7) % 33) << 12;
        a.y = (3 + (k % 2) * 6) << 12;
        a.xv = int16_t(k % 2 ? 40 : -40);
        a.sprite = uint16_t(k % 16);
        a.think = walker_think;
        a.contact = count_contact;
        update_actor_box(a);
    }
}

void BM_level_frame_80_actors(benchmark::State& state) {
    setup_level();
    touches = 0;
    for (auto _ : state) {
        playfield.sprite_count_queued = playfield.tile_count_queued = playfield.covered_count = 0;
        think_pass();
        contact_pass();
        draw_pass();
        benchmark::DoNotOptimize(playfield.sprite_count_queued);
    }
    int alive = 0;
    for (int k = 0; k < actor_tables.actor_count; ++k)
        alive += actor_tables.actors[k].type != 0 && actor_tables.actors[k].active;
    state.counters["touches/frame"] = benchmark::Counter(double(touches) / double(state.iterations()));
    state.counters["actors"] = alive;
    gfx.sprite_table.clear();
    episode_binding.tile_top = episode_binding.tile_right = episode_binding.tile_bottom =
        episode_binding.tile_left = episode_binding.tile_behavior = nullptr;
}
BENCHMARK(BM_level_frame_80_actors);

} // namespace
