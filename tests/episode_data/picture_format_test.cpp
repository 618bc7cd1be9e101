// The picture-file format: runs, the stated length, the plane bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "episode_data/picture_format.h"
#include "startup/bytes.h"

namespace {

// Builds small picture files in memory, expands their runs into four bit planes and turns the
// planes into one-byte pixels. A control byte below 0x80 repeats the next byte that many plus 3
// times; from 0x80 up, its low seven bits plus 1 give a count of literal bytes. The helper puts
// the stated output length in front of the runs, and decoding ends at the first whole run that
// reaches it.
std::vector<uint8_t> picture_file(int32_t stated, const std::vector<uint8_t>& runs) {
    ByteWriter w;
    w.u32(static_cast<uint32_t>(stated));
    w.bytes(runs.data(), runs.size());
    return w.data;
}

TEST(PictureFile, RunBytes) {
    static uint8_t planes[PICTURE_PLANES_SIZE];
    struct Case {
        int32_t stated;
        std::vector<uint8_t> runs;
        std::vector<uint8_t> expected;
        size_t produced;
    } cases[] = {
        {130, {0x7F, 0x00}, std::vector<uint8_t>(130, 0), 130},
        {2, {0x81, 0xAA, 0xBB}, {0xAA, 0xBB}, 2},
        {5,
         {0x00, 0x11, 0x80, 0x22, 0x81, 0x33, 0x44},
         {0x11, 0x11, 0x11, 0x22, 0x33, 0x44},
         6}, // stops after the run that reached 5
        {3, {0x00, 0x55, 0x00, 0x66}, {0x55, 0x55, 0x55, 0x00}, 3},
        {100, {0x83, 0x01, 0x02}, {0x01, 0x02, 0x00}, 2}, // literal run cut short by the file's end
        {100, {0x05}, {0x00}, 0},                         // a repeat without its byte
        {0, {0x00, 0x77}, {0x00}, 0},
        {-5, {0x00, 0x77}, {0x00}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = picture_file(c.stated, c.runs);
        // The buffer is static and shared by the cases. Filling it with 0xEE shows that the
        // decoder clears it too: a case that produces nothing still expects a 0 in front.
        std::memset(planes, 0xEE, sizeof planes);
        EXPECT_EQ(decode_picture(f.data(), f.size(), planes), c.produced);
        EXPECT_EQ(std::vector<uint8_t>(planes, planes + c.expected.size()), c.expected);
    }
}

TEST(PictureFile, StatedLength32768FillsAllFourPlanes) {
    static uint8_t planes[PICTURE_PLANES_SIZE];
    std::vector<uint8_t> runs;
    // 256 runs are enough for 32768 bytes; the two extra ones must be left unread.
    for (int i = 0; i < 32768 / 128 + 2; ++i)
        runs.insert(runs.end(), {0x7D, 0x0F}); // 128 bytes of 0x0F each
    std::vector<uint8_t> f = picture_file(32768, runs);
    EXPECT_EQ(decode_picture(f.data(), f.size(), planes), 32768u);
    EXPECT_EQ(planes[0], 0x0F);
    EXPECT_EQ(planes[32767], 0x0F);
    static uint8_t pixels[64000];
    picture_to_pixels(planes, pixels);
    // 0x0F: the right half of every 8 pixels is set in all four planes.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[4], 15);
    EXPECT_EQ(pixels[63999], 15);
}

TEST(PictureFile, OutputPastTheBufferIsCountedNotWritten) {
    static uint8_t planes[PICTURE_PLANES_SIZE + 16];
    std::vector<uint8_t> runs;
    for (int i = 0; i < 400; ++i)
        runs.insert(runs.end(), {0x7F, 0x01});
    // 307 runs give 39910 bytes, still short of 40000, so one more is taken and the count ends at
    // 40040.
    std::vector<uint8_t> f = picture_file(40000, runs);
    std::memset(planes, 0xEE, sizeof planes);
    EXPECT_EQ(decode_picture(f.data(), f.size(), planes), 130u * 308); // 308 runs reach 40000
    EXPECT_EQ(planes[PICTURE_PLANES_SIZE], 0xEE);
}

TEST(PictureFile, PlaneBitsMakeColours) {
    static uint8_t planes[PICTURE_PLANES_SIZE];
    std::memset(planes, 0, sizeof planes);
    planes[0] = 0x80;            // plane 0, pixel (0, 0)
    planes[8192] = 0x80;         // plane 1, pixel (0, 0)
    // A row takes 40 bytes and the high bit is the leftmost pixel, so offset 40 with bit 0 is row
    // 1, column 7. Plane 2 adds 4 to the colour.
    planes[16384 + 40] = 0x01;   // plane 2, pixel (1, 7)
    planes[24576 + 7999] = 0x01; // plane 3, pixel (199, 319)
    static uint8_t pixels[64000];
    picture_to_pixels(planes, pixels);
    EXPECT_EQ(pixels[0], 3);
    EXPECT_EQ(pixels[320 + 7], 4);
    EXPECT_EQ(pixels[63999], 8);
    EXPECT_EQ(pixels[1], 0);
}

} // namespace
