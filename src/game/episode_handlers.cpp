// The episodes' routines behind the binding's handler slots.
#include "game/episode_handlers.h"

#include "episode_data/binding.h"
#include "game/player.h"
#include "game/text_window.h"
#include "startup/settings.h"

const EpisodeHandlers episode_handlers[EPISODE_COUNT] = {
    {nullptr, player_contact_1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, player_contact_2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, player_contact_3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void install_episode_handlers() {
    if (episode < EPISODE_1 || episode >= EPISODE_COUNT) return;
    const EpisodeHandlers& h = episode_handlers[episode];
    ep_spawn_objects = h.spawn_objects;
    ep_player_contact = h.player_contact;
    ep_hint_message = h.hint_message;
    ep_status_window = h.status_window;
    ep_high_score_hook = h.high_score_hook;
    ep_order_screen = h.order_screen;
    ep_order_redraw = h.order_redraw;
    ep_ending = h.ending;
    ep_map_event = h.map_event;
    window_center_x = 19;
    window_center_y = 11;
}
