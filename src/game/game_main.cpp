// The game's top-level loop: the episode's texts and high scores, then the title loop and a
// game on the world map, for ever.
#include "game/game_main.h"

#include <cstdio>
#include <cstdlib>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "game/game_state.h"
#include "game/later_screens.h"
#include "game/text_viewer.h"
#include "game/title_loop.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Episodes 2 and 3 keep their texts in EpisodeImage: help, story, end, previews.
constexpr size_t image_text_offsets[2][4] = {{89024, 92864, 88128, 91040}, {96720, 101328, 98720, 99552}};

// The buffers load_episode_texts allocated (episode 1's texts, read from their files).
uint8_t* texts_read[4] = {};

} // namespace

void load_episode_texts() {
    if (startup.episode == EPISODE_1) {
        const char* const names[4] = {"HELPTEXT", "STORYTXT", "ENDTEXT", "PREVIEWS"};
        uint8_t** texts[4] = {&title.help_text, &title.story_text, &title.end_text, &title.previews_text};
        size_t* sizes[4] = {&title.help_size, &title.story_size, &title.end_size, &title.previews_size};
        for (int i = 0; i < 4; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%s.%s", names[i], episode_binding.data_ext);
            load_text_file(name, texts[i], sizes[i]);
            texts_read[i] = *texts[i];
        }
        return;
    }
    uint8_t* const image = episode_image.EpisodeImage;
    const size_t image_size = episode_image.episode_image_size;
    uint8_t* const in_image[4] = {episode_binding.image_help_text, episode_binding.image_story_text,
                                  episode_binding.image_end_text, episode_binding.image_previews_text};
    uint8_t** texts[4] = {&title.help_text, &title.story_text, &title.end_text, &title.previews_text};
    size_t* sizes[4] = {&title.help_size, &title.story_size, &title.end_size, &title.previews_size};
    const int e = startup.episode == EPISODE_2 ? 0 : 1;
    for (int i = 0; i < 4; ++i) {
        // Each text may run to the end of the image at most; the scan never goes past it.
        const size_t offset = image_text_offsets[e][i];
        uint8_t* text = in_image[i];
        if (!text && image && offset < image_size) text = image + offset;
        *texts[i] = text;
        *sizes[i] = text && image && text >= image && size_t(text - image) < image_size
                        ? image_size - size_t(text - image)
                        : 0;
        if (text) prepare_text(text, *sizes[i]);
    }
}

void free_episode_texts() {
    uint8_t** texts[4] = {&title.help_text, &title.story_text, &title.end_text, &title.previews_text};
    size_t* sizes[4] = {&title.help_size, &title.story_size, &title.end_size, &title.previews_size};
    for (int i = 0; i < 4; ++i) {
        if (!texts_read[i]) continue;
        if (*texts[i] == texts_read[i]) {
            *texts[i] = nullptr;
            *sizes[i] = 0;
        }
        std::free(texts_read[i]);
        texts_read[i] = nullptr;
    }
}

void game_main_loop() {
    load_episode_texts();
    title.show_opening = episode_binding.show_opening;
    game_state.on_world_map = 0;
    load_high_scores();
    fade_out();
    for (;;) {
        title_loop();
        world_map_loop();
    }
}
