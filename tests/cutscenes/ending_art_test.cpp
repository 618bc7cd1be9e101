// The sample episodes' ending art: the finale pictures decode to their scenes, and the
// pictures the endings draw by number are the endings' own, inside the view where they are
// drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "episode_data/picture_format.h"
#include "sample_episode/gen_graphics.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

TEST(EndingArt, FinalePicturesDecodeToTheirScenes) {
    struct Case {
        int episode;
        uint8_t top_left, bottom_left; // night sky over each; the ground, the hills or the sea
    } const cases[] = {{EPISODE_1, 1, 2}, {EPISODE_2, 1, 2}, {EPISODE_3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episode + 1);
        const std::string file = sample_finale_picture(c.episode);
        static uint8_t planes[PICTURE_PLANES_SIZE];
        ASSERT_EQ(decode_picture(reinterpret_cast<const uint8_t*>(file.data()), file.size(), planes),
                  size_t(PICTURE_PLANES_SIZE));
        static uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
        picture_to_pixels(planes, pixels);
        EXPECT_EQ(pixels[1], c.top_left);
        EXPECT_EQ(pixels[199 * 320], c.bottom_left);
        // The caption's white letters on row 188 onwards.
        int white = 0;
        for (int x = 0; x < 320 * 8; ++x)
            white += pixels[188 * 320 + x] == 15;
        EXPECT_GT(white, 50);
    }
}

TEST(EndingArt, TheEndingsDrawTheirOwnPictures) {
    struct Case {
        int episode, sprite;
        const char* name;
        int width, height; // 8-pixel units, rows
    } const sprites[] = {
        {EPISODE_1, 115, "SHIP115", 4, 16},   {EPISODE_1, 116, "LANDED116", 4, 16},
        {EPISODE_1, 117, "BUBBLE117", 2, 16}, {EPISODE_1, 118, "STEAM118", 2, 16},
        {EPISODE_2, 132, "SHIP132", 4, 16},   {EPISODE_2, 72, "VISITOR72", 4, 16},
    };
    for (const Case& c : sprites) {
        SCOPED_TRACE(c.name);
        const SampleArt::Sprite& s = sample_art(c.episode).sprites.at(size_t(c.sprite));
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    // The tower lamp over the finale at column 14, row 0: inside the 40 visible columns from 4.
    for (int n : {12, 13}) {
        const SampleArt::Bitmap& b = sample_art(EPISODE_1).bitmaps.at(size_t(n));
        EXPECT_EQ(b.name, n == 12 ? "LAMP_ON" : "LAMP_OFF");
        EXPECT_LE(14 + b.width, 44);
        EXPECT_LE(b.height, 120) << "above the finale's windows from row 15";
    }
    EXPECT_NE(sample_art(EPISODE_1).bitmaps[12].pixels, sample_art(EPISODE_1).bitmaps[13].pixels);
}
