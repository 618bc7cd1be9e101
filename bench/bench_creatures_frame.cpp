// One frame of a sample episode's all-creatures level (level 2) without its waits: the think
// pass over its creatures, platforms and shots (episode 1's walking, looking, hopping, firing and
// the ice cannon's blocks), the contact pass, the draw pass and the effect pass (episode 3's
// cannons, lift and sliding platform), with the sample tile properties and sprite boxes. The
// argument is the episode number (0 to 2).
#include <benchmark/benchmark.h>

#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/creatures_ep1.h"
#include "game/creatures_ep2.h"
#include "game/creatures_ep3.h"
#include "game/level.h"
#include "game/player.h"
#include "pc/timing.h"
#include "sample_episode/gen_graphics.h"
#include "sample_episode/levels.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

std::vector<uint16_t> anim, behavior, top, right, bottom, left;
uint8_t randoms[256];

void setup_level(int episode) {
    startup.episode = episode;
    settings.disablesndsystem = true;
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    anim.clear();
    behavior.clear();
    top.clear();
    right.clear();
    bottom.clear();
    left.clear();
    for (const SampleTile& t : tiles) {
        anim.push_back(t.anim);
        behavior.push_back(t.behavior);
        top.push_back(t.top);
        right.push_back(t.right);
        bottom.push_back(t.bottom);
        left.push_back(t.left);
    }
    episode_binding.episode_tile_count = uint16_t(tiles.size());
    episode_binding.tile_anim = anim.data();
    episode_binding.tile_behavior = behavior.data();
    episode_binding.tile_top = top.data();
    episode_binding.tile_right = right.data();
    episode_binding.tile_bottom = bottom.data();
    episode_binding.tile_left = left.data();
    for (int i = 0; i < 256; i++)
        randoms[i] = uint8_t(i * 73 + 11);
    episode_binding.random_table = randoms;

    gfx.sprite_table.clear();
    for (const SampleArt::Sprite& s : sample_art(episode).sprites)
        for (int k = 0; k < 4; k++) {
            SpriteEntry e{};
            e.width = uint16_t(s.width + (k ? 1 : 0));
            e.height = uint16_t(s.height);
            e.box_left = s.box_left;
            e.box_top = s.box_top;
            e.box_right = s.box_right;
            e.box_bottom = s.box_bottom;
            gfx.sprite_table.push_back(e);
        }

    const std::vector<uint8_t> file = encode_level_file(sample_level(episode, 2));
    load_level_bytes(file.data(), file.size(), "LEVEL02");
    install_clock_slots(true);
    timing.clock_set(0);
    actor_tables_reset();
    Actor& p = actor_tables.actors[0];
    p.type = 1;
    p.active = 1;
    p.sprite = 4;
    p.think = player_ground;
    p.contact = episode == EPISODE_1   ? player_contact_1
                : episode == EPISODE_2 ? player_contact_2
                                       : player_contact_3;
    actor_tables.actor_count = 1;
    level_state.level_number = 99; // no file: the spawner keeps the level loaded above
    if (episode == EPISODE_1)
        ep1_spawn_objects();
    else if (episode == EPISODE_2)
        ep2_spawn_objects();
    else
        ep3_spawn_objects();
    playfield.scroll_x = level_state.scroll_min_x + (8 << 12); // the creatures in range
    playfield.scroll_y = level_state.scroll_max_y;
    playfield.scroll_tile_x = int16_t(playfield.scroll_x >> 12);
    playfield.scroll_tile_y = int16_t(playfield.scroll_y >> 12);
    playfield.frame_ticks = 6;
}

void BM_creatures_frame(benchmark::State& state) {
    setup_level(int(state.range(0)));
    for (auto _ : state) {
        timing.clock_set(timing.clock_get() + 6);
        playfield.sprite_count_queued = playfield.tile_count_queued = playfield.covered_count = 0;
        think_pass();
        contact_pass();
        draw_pass();
        effect_pass();
        benchmark::DoNotOptimize(playfield.sprite_count_queued);
    }
    int awake = 0;
    for (int k = 0; k < actor_tables.actor_count; ++k)
        awake += actor_tables.actors[k].type != 0 && actor_tables.actors[k].active;
    state.counters["actors"] = awake;
    gfx.sprite_table.clear();
    episode_binding_reset();
}
BENCHMARK(BM_creatures_frame)->Arg(EPISODE_1)->Arg(EPISODE_2)->Arg(EPISODE_3);

} // namespace
