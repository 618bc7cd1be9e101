// Host services: the data-file lookup, the file routines, the log and the atomic file write.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

using DataFiles = ScratchDir;

TEST_F(DataFiles, NamesAreLookedUpInUpperCase) {
    std::filesystem::create_directories("GAMEDATA/LUMO1");
    write_file("GAMEDATA/LUMO1/EGAHEAD.LM1", "header");
    set_data_dir(0);
    for (const char* name : {"egahead.lm1", "EgaHead.Lm1", "EGAHEAD.LM1"}) {
        SCOPED_TRACE(name);
        FILE* f = open_data_file(name);
        ASSERT_NE(f, nullptr);
        char buf[16] = {};
        EXPECT_EQ(file_read8(buf, sizeof buf, f), 6u);
        EXPECT_STREQ(buf, "header");
        std::fclose(f);
    }
    // Another episode's directory does not have it.
    set_data_dir(1);
    EXPECT_EQ(open_data_file("egahead.lm1"), nullptr);
}

TEST_F(DataFiles, ThePathBufferHoldsTheDirectoryAndAnEightDotThreeName) {
    struct Case {
        int episode;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {0, "level01.lm1", "GAMEDATA/LUMO1/LEVEL01.LM1"},
        {1, "sounds.lm2", "GAMEDATA/LUMO2/SOUNDS.LM2"},
        {2, "Lumo3.exe", "GAMEDATA/LUMO3/LUMO3.EXE"},
        {2, "", "GAMEDATA/LUMO3/"},
        // Longer than 8.3: cut at 12 characters so that the path stays within its buffer.
        {0, "abcdefghijklmnopqrstuvwxyz", "GAMEDATA/LUMO1/ABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_data_dir(c.episode);
        EXPECT_STREQ(data_file_path(c.name), c.path);
    }
}

TEST_F(DataFiles, MultiByteUnitsAreLittleEndian) {
    FILE* f = std::fopen("units.bin", "wb");
    ASSERT_NE(f, nullptr);
    const uint16_t words[2] = {0x1234, 0xABCD};
    const uint32_t dword = 0x01020304;
    EXPECT_EQ(file_write16(words, 2, f), 2u);
    EXPECT_EQ(file_write32(&dword, 1, f), 1u);
    EXPECT_EQ(file_write8("\x7f", 1, f), 1u);
    std::fclose(f);
    EXPECT_EQ(read_file("units.bin"), std::string("\x34\x12\xCD\xAB\x04\x03\x02\x01\x7f", 9));

    // Counts are in whole units: the 9 bytes hold two 32-bit units and a partial one.
    f = std::fopen("units.bin", "rb");
    ASSERT_NE(f, nullptr);
    uint32_t back[3] = {};
    EXPECT_EQ(file_read32(back, 3, f), 2u);
    EXPECT_EQ(back[0], 0xABCD1234u);
    EXPECT_EQ(back[1], 0x01020304u);
    std::rewind(f);
    uint16_t w[5] = {};
    EXPECT_EQ(file_read16(w, 5, f), 4u);
    EXPECT_EQ(w[1], 0xABCDu);
    std::fclose(f);
}

TEST(HostLog, PrefixByLevelAndNoAddedNewline) {
    struct Case {
        int level;
        const char* expected;
    };
    const Case cases[] = {
        {LOG_INFO, "Log: value 7\n"},
        {LOG_WARNING, "Warning: value 7\n"},
        {LOG_ERROR, "Error: value 7\n"},
        {3, "value 7\n"},
        {-1, "value 7\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        host_log(c.level, "value %d\n", 7);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    testing::internal::CaptureStderr();
    host_log(LOG_INFO, "no newline");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Log: no newline");
}

using AtomicWrite = ScratchDir;

TEST_F(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    write_file("target.cfg", "old content that is longer than the new one\n");
    EXPECT_TRUE(write_file_atomic("target.cfg", "new\n", 4));
    EXPECT_EQ(read_file("target.cfg"), "new\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"target.cfg"});
}

TEST_F(AtomicWrite, AFailedWriteKeepsTheOldFile) {
    const std::string old = "fullscreen=false\n";
    write_file(settings_file_name, old);
    // A file-size limit below the size of the new file makes the write fail part way, as a
    // full disk would.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    set_default_settings();
    save_settings();
    bool direct = write_file_atomic("other.cfg", std::string(1000, 'x').data(), 1000);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(direct);
    EXPECT_EQ(read_file(settings_file_name), old);
    EXPECT_EQ(listing(), std::vector<std::string>{settings_file_name});
}

TEST_F(AtomicWrite, AnUncreatableFileIsSkipped) {
    EXPECT_FALSE(write_file_atomic("no/such/dir/file.cfg", "x", 1));
    EXPECT_TRUE(listing().empty());
}

} // namespace
