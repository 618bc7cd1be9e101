// The episodes' routines behind the binding's handler slots.
#include "game/episode_handlers.h"

#include "cutscenes/endings.h"
#include "cutscenes/order_scenes.h"
#include "episode_data/binding.h"
#include "game/creatures_ep1.h"
#include "game/creatures_ep2.h"
#include "game/creatures_ep3.h"
#include "game/episode_messages.h"
#include "game/high_scores.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/status_windows.h"
#include "game/text_window.h"
#include "game/world_map.h"
#include "startup/settings.h"

// One routine per line, in the order of EpisodeHandlers' fields.
const EpisodeHandlers episode_handlers[EPISODE_COUNT] = {
    {
        ep1_spawn_objects,
        player_contact_1,
        message_window,
        status_window_1,
        high_score_drawer_1,
        order_screen_1,
        order_redraw_1,
        ep_ending_1,
        map_event_1,
    },
    {
        ep2_spawn_objects,
        player_contact_2,
        message_window,
        status_window_2,
        high_score_drawer_2,
        order_screen_2,
        order_redraw_2,
        ep_ending_2,
        nullptr,
    },
    {
        ep3_spawn_objects,
        player_contact_3,
        nullptr,
        status_window_3,
        high_score_drawer_3,
        order_screen_3,
        order_redraw_3,
        ep_ending_3,
        map_event_3,
    },
};

// Copies the running episode's row of the table into the binding slot by slot, null entries
// included, so a caller must test a slot that an episode leaves empty, as check_debug_keys does
// with the status window.
void install_episode_handlers() {
    // This test must come before the table is indexed; on failure the binding, the hooks and the
    // window centre stay as they were.
    if (startup.episode < EPISODE_1 || startup.episode >= EPISODE_COUNT) return;
    const EpisodeHandlers& h = episode_handlers[startup.episode];
    episode_binding.ep_spawn_objects = h.spawn_objects;
    episode_binding.ep_player_contact = h.player_contact;
    episode_binding.ep_hint_message = h.hint_message;
    episode_binding.ep_status_window = h.status_window;
    episode_binding.ep_high_score_hook = h.high_score_hook;
    episode_binding.ep_order_screen = h.order_screen;
    episode_binding.ep_order_redraw = h.order_redraw;
    episode_binding.ep_ending = h.ending;
    episode_binding.ep_map_event = h.map_event;
    // Written for every episode, so a story screen set earlier can't stay behind in episodes 1 and
    // 2.
    level_loop.level16_story_screen = startup.episode == EPISODE_3 ? ep3_level16_story : nullptr;
    if (startup.episode == EPISODE_1)
        ep1_install_creature_hooks();
    else if (startup.episode == EPISODE_2)
        ep2_install_creature_hooks();
    else
        ep3_install_creature_hooks();
    // message_window counts its prompt row from this centre: with the row at 11, episode 1 prints
    // it on row 11 + 5 = 16.
    text_window.window_center_x = 19;
    text_window.window_center_y = 11;
}
