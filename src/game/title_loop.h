// The game's outer shell: the title cycle (opening credits, title, about and high-score
// screens, the ordering scene or the demos), the main menu, the function-key menu and the
// palette fades. Every backdrop is a view of the title level (90).
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    TITLE_SCREEN_TITLE = 0,
    TITLE_SCREEN_ABOUT = 1,
    TITLE_SCREEN_HIGH_SCORES = 2,
    TITLE_SCREEN_ORDERING = 3,
    TITLE_CYCLE_TICKS = 2400, // a screen of the title cycle, about 16.5 s
    TITLE_DEMO_TICKS = 146,   // the title's wait before the demos, in demo mode
    MENU_ITEMS = 8,
};

// Views of level 90 (position units).
constexpr int32_t TITLE_VIEW_X = 0x2000, TITLE_VIEW_Y = 0x2000;
constexpr int32_t OPENING_VIEW_X = 0x68000, OPENING_VIEW_Y = 0x2000;
constexpr int32_t ABOUT_VIEW_X = 0x3F000, ABOUT_VIEW_Y = 0x1C00;
constexpr int32_t HIGH_SCORE_VIEW_X = 0x54000, HIGH_SCORE_VIEW_Y = 0x2000;
constexpr int32_t STORY_VIEW_X = 0x2A000, STORY_VIEW_Y = 0x2000;

struct TitleState {
    // The episode's four texts, prepared, with the bytes each buffer holds.
    uint8_t* help_text = nullptr;
    uint8_t* story_text = nullptr;
    uint8_t* end_text = nullptr;
    uint8_t* previews_text = nullptr;
    size_t help_size = 0, story_size = 0, end_size = 0, previews_size = 0;
    // The opening credits play while set (taken from the binding once, cleared after them);
    // opening_skipped: something was pressed during them, so the menu follows at once.
    int16_t show_opening = 0;
    int16_t opening_skipped = 0;
    int16_t logo_y = 0; // pixel row of the rising logo
    // The main menu's first interior column and first item row, recorded when it is drawn.
    uint16_t menu_col = 0, menu_top = 0;
    // The screen the title cycle shows (TITLE_SCREEN_*) and the menu's selected item.
    int16_t screen_index = TITLE_SCREEN_TITLE;
    int16_t menu_selection = 0;
};
extern TitleState title;
void title_reset();

// Loads the texts and the high scores, then alternates the title loop and a game for ever.
[[noreturn]] void game_main_loop();
// Points the four texts at the episode's own (files for episode 1, EpisodeImage otherwise).
void load_episode_texts();
// Frees the texts load_episode_texts read from files (episode 1) and clears the pointers that
// still hold them; the program keeps its texts to the end, tests release them.
void free_episode_texts();
void title_loop();
int main_menu();
void draw_main_menu();
int poll_menu_keys();
void fade_in();
void fade_out();

// Views and screens, shared with the ordering scenes.
bool at_title_view();
void show_title();
void show_menu();
void show_about();
void show_high_scores();
void opening_credits();
void story_screen();
void previews_screen();
void help_screen();
