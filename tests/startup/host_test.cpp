// Host services: the data-file lookup, the file routines, the log and the atomic file write.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

bool is_link(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(AtomicWrite, WritesThroughASymbolicLinkToItsTarget) {
    std::filesystem::create_directories("real/deeper");
    const struct {
        const char* what;
        const char* link;
        const char* link_to; // as stored in the link
        const char* target;  // the file that is written, from the scratch directory
    } cases[] = {
        {"absolute", "abs.cfg", nullptr, "real/abs-target.cfg"},
        {"relative to the link's folder", "real/rel.cfg", "deeper/rel-target.cfg",
         "real/deeper/rel-target.cfg"},
        {"dangling", "new.cfg", "real/not-yet.cfg", "real/not-yet.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) != "dangling") write_file(c.target, "old\n");
        const std::string stored = c.link_to ? c.link_to : dir_ + "/" + c.target;
        ASSERT_EQ(symlink(stored.c_str(), c.link), 0);
        EXPECT_TRUE(write_file_atomic(c.link, "new\n", 4));
        EXPECT_TRUE(is_link(c.link));
        EXPECT_EQ(read_file(c.target), "new\n");
    }
    // A link to a link.
    ASSERT_EQ(symlink("abs.cfg", "chain.cfg"), 0);
    EXPECT_TRUE(write_file_atomic("chain.cfg", "newer\n", 6));
    EXPECT_TRUE(is_link("chain.cfg") && is_link("abs.cfg"));
    EXPECT_EQ(read_file("real/abs-target.cfg"), "newer\n");
    // No temporary is left anywhere.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(AtomicWrite, KeepsTheModeOfTheFileItReplaces) {
    const mode_t old_mask = umask(022);
    for (mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(mode);
        write_file("user.cfg", "old\n");
        ASSERT_EQ(chmod("user.cfg", mode), 0);
        EXPECT_TRUE(write_file_atomic("user.cfg", "new\n", 4));
        struct stat st;
        ASSERT_EQ(stat("user.cfg", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(read_file("user.cfg"), "new\n");
    }
    // A new file gets the usual mode for new files.
    EXPECT_TRUE(write_file_atomic("fresh.cfg", "x", 1));
    struct stat st;
    ASSERT_EQ(stat("fresh.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    umask(old_mask);
}

// Runs body in a child process without root's privileges (as nobody when the tests run as root,
// since root may create files in any folder); its result is the child's exit status.
int run_unprivileged(bool (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(AtomicWrite, AFolderThatAllowsNoNewFileGetsTheFileWrittenInPlace) {
    // The folder is read-only; the file in it belongs to the writer and may be written.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    std::filesystem::create_directory("ro");
    write_file("ro/user.cfg", "old content, longer than the new\n");
    write_file("ro/locked.cfg", "locked\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown("ro/user.cfg", 65534, 65534), 0);
        ASSERT_EQ(chown("ro/locked.cfg", 65534, 65534), 0);
    }
    ASSERT_EQ(chmod("ro/user.cfg", 0644), 0);
    ASSERT_EQ(chmod("ro/locked.cfg", 0444), 0);
    ASSERT_EQ(chmod("ro", 0555), 0);

    const int written = run_unprivileged([] { return write_file_atomic("ro/user.cfg", "new\n", 4); });
    const int locked = run_unprivileged([] { return write_file_atomic("ro/locked.cfg", "new\n", 4); });
    chmod("ro", 0755);
    if (written == 77) GTEST_SKIP() << "cannot drop root's privileges";
    EXPECT_EQ(written, 0);
    EXPECT_EQ(read_file("ro/user.cfg"), "new\n");
    // A file that may not be written either is left as it was.
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(read_file("ro/locked.cfg"), "locked\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("ro"))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"locked.cfg", "user.cfg"}));
}

TEST_F(AtomicWrite, AWriteKilledHalfWayLeavesNothingTheNextWriteKeeps) {
    write_file("target.cfg", "old\n");
    // A child killed by the file-size limit in the middle of its write, as a kill would.
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit small = {64, 64};
        std::signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &small);
        write_file_atomic("target.cfg", std::string(1000, 'x').data(), 1000);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(read_file("target.cfg"), "old\n");

    EXPECT_TRUE(write_file_atomic("target.cfg", "new\n", 4));
    EXPECT_EQ(read_file("target.cfg"), "new\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"target.cfg"});
}

} // namespace
