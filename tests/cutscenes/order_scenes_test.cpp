// The ordering scenes' animation steps: episode 2's run around the view's edge and episode 3's
// walker, frame by frame.
#include <gtest/gtest.h>

#include "cquarrions_gfx/playfield.h"
#include "cutscenes/order_scenes.h"
#include "game/controls.h"

TEST(OrderScene2, RunsClockwiseAroundTheView) {
    playfield_reset();
    OrderScene2 s;
    struct Turn {
        int frames;
        int32_t x, y, dx, dy;
        uint16_t sprite;
    } const turns[] = {
        {151, 77312, 4, 2, 0, 106},   // still running right along the top
        {152, 77824, 516, 0, 2, 108}, // at 304 pixels it turns down, moving down at once
        {153, 77824, 1028, 0, 2, 108},
        {486, 0, 4, 2, 0, 104}, // a full circuit: back at the start, turned right
        {487, 512, 4, 2, 0, 106},
    };
    int done = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.frames);
        for (; done < t.frames; ++done) {
            s.step();
            playfield.sprite_count_queued = 0;
        }
        EXPECT_EQ(s.x, t.x);
        EXPECT_EQ(s.y, t.y);
        EXPECT_EQ(s.dx, t.dx);
        EXPECT_EQ(s.dy, t.dy);
        EXPECT_EQ(s.s, t.sprite);
    }
}

TEST(OrderScene3, TheFirstWalkInStartsAfterAHundredFrames) {
    playfield_reset();
    random_numbers_reset();
    OrderScene3 s;
    for (int i = 0; i < 99; ++i)
        s.step();
    EXPECT_EQ(s.c, 0) << "still waiting";
    s.step();
    EXPECT_GE(s.c, 99);
    EXPECT_EQ(s.v, -256);
    EXPECT_EQ(s.x, 0x15400 - 256) << "from beyond the right edge, one step in";
}
