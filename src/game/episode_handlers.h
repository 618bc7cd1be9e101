// Each episode's own routines, which the game installs into the binding's handler slots when
// the episode starts.
#pragma once

#include "startup/episodes.h"

struct Actor;

struct EpisodeHandlers {
    void (*spawn_objects)();
    void (*player_contact)(Actor* self, Actor* other);
    void (*hint_message)();
    void (*status_window)();
    void (*high_score_hook)();
    void (*order_screen)(int self_running);
    void (*order_redraw)();
    void (*ending)();
    int (*map_event)(int value, Actor* player, int col, int row);
};
// Each slot is filled in here once its routine exists; until then it stays null.
extern const EpisodeHandlers episode_handlers[EPISODE_COUNT];

// Fills the handler slots with the running episode's routines and puts the text-window centre
// where the episode's start leaves it (19, 11; the boot then moves the column to 23). Called
// once, after bind_episode.
void install_episode_handlers();
