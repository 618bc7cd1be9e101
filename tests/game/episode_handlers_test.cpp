// The game's side of the episode start: each episode's routines in the binding's slots, and
// the text-window centre the start leaves for the boot.
#include <gtest/gtest.h>

#include <string>

#include "episode_data/binding.h"
#include "game/episode_handlers.h"
#include "game/player.h"
#include "game/text_window.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Checks that install_episode_handlers, which takes its episode from startup.episode, fills the
// binding from that episode's row of episode_handlers and sets the window centre. TearDown puts
// back the binding, the centre and the episode, since all three are global and would carry over
// into other tests.
class EpisodeStart : public ::testing::Test {
protected:
    void TearDown() override {
        episode_binding_reset();
        text_window.window_center_x = 23;
        text_window.window_center_y = 11;
        startup.episode = EPISODE_1;
    }
};

TEST_F(EpisodeStart, InstallsTheRunningEpisodesRoutines) {
    // The contact routine is named outright, while the other slots are compared with the table
    // itself; this is what catches rows in the wrong order.
    struct Case {
        int episode;
        void (*contact)(Actor*, Actor*);
    };
    const Case cases[] = {
        {EPISODE_1, player_contact_1},
        {EPISODE_2, player_contact_2},
        {EPISODE_3, player_contact_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("episode " + std::to_string(c.episode + 1));
        // Zeroed so that 19 and 11 can only come from the install. The binding is not cleared
        // between rounds, so episode 2's null map_event must overwrite whatever episode 1 left.
        text_window.window_center_x = text_window.window_center_y = 0;
        startup.episode = c.episode;
        install_episode_handlers();
        const EpisodeHandlers& h = episode_handlers[c.episode];
        EXPECT_EQ(episode_binding.ep_player_contact, c.contact);
        EXPECT_EQ(episode_binding.ep_spawn_objects, h.spawn_objects);
        EXPECT_EQ(episode_binding.ep_hint_message, h.hint_message);
        EXPECT_EQ(episode_binding.ep_status_window, h.status_window);
        EXPECT_EQ(episode_binding.ep_high_score_hook, h.high_score_hook);
        EXPECT_EQ(episode_binding.ep_order_screen, h.order_screen);
        EXPECT_EQ(episode_binding.ep_order_redraw, h.order_redraw);
        EXPECT_EQ(episode_binding.ep_ending, h.ending);
        EXPECT_EQ(episode_binding.ep_map_event, h.map_event);
        EXPECT_EQ(text_window.window_center_x, 19);
        EXPECT_EQ(text_window.window_center_y, 11);
    }
    // Episode 2 has no world-map event routine.
    EXPECT_EQ(episode_handlers[EPISODE_2].map_event, nullptr);
}

} // namespace
