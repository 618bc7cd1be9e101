// The user-file writer against the folders and files a user may have, killed at each of its
// system calls by strace's fault injection, and the user-file reader against short, long and
// unreadable files. Permission cases run the writer without root's override of file modes.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/high_scores.h"
#include "mapper/mapper.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

constexpr uid_t NOBODY = 65534;

bool is_root() { return geteuid() == 0; }

// Runs a program with its output discarded: its exit status, or 128 + the signal that ended it.
int run(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // The leak checker of a sanitizer build cannot work under strace (both trace the
        // process), and would end the probe with an error of its own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The probe's command line, run as nobody when the tests run as root (root may write any file,
// so the permission cases would not be what a user meets).
std::vector<std::string> as_user(std::vector<std::string> args) {
    if (is_root())
        args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return args;
}

// How many calls of the system call name the probe makes before its operation begins, from a
// trace of one run.
int calls_before_the_operation(const std::string& name, const std::vector<std::string>& probe_args) {
    const std::string log = "strace.log";
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", log, "-e", "trace=access," + name, "--"};
    args.insert(args.end(), probe_args.begin(), probe_args.end());
    run(args);
    std::ifstream in(log);
    std::string line;
    const std::string bare = name[0] == '?' ? name.substr(1) : name;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.find("user_file_probe: the operation begins") != std::string::npos) break;
        size_t at = line.find_first_not_of("0123456789 ");
        if (at != std::string::npos && line.compare(at, bare.size() + 1, bare + "(") == 0) ++count;
    }
    std::remove(log.c_str());
    return count;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool have(const char* program) { return run({"sh", "-c", std::string("command -v ") + program}) == 0; }

struct WriterCase {
    const char* what;
    bool folder_read_only; // the folder allows no new file
    const char* old;       // the file's content before the write; nullptr: there is no file
    mode_t mode;           // the file's mode
    bool root_owned;       // the file belongs to root, not to the writer (run only as root)
    bool through_link;     // the name is a link to the file in a folder below
    const char* fresh;     // the content written
    int result;            // the probe's status when it is not killed: 0 written, 2 protected
};

const WriterCase writer_cases[] = {
    {"a new file", false, nullptr, 0644, false, false, "new content\n", 0},
    {"a longer file replaced", false, "old content, longer than the new\n", 0644, false, false, "new\n", 0},
    {"a shorter file replaced", false, "old\n", 0600, false, false, "new content, longer\n", 0},
    {"through a link", false, "old content\n", 0644, false, true, "new content\n", 0},
    {"a read-only folder, a file of the same length", true, "OLD-POSITION-92-BYTES", 0644, false, false,
     "new-position-92-bytes", 0},
    {"a read-only folder, longer file", true, "old content, longer than the new\n", 0644, false, false,
     "new\n", 0},
    {"a read-only file", false, "protected\n", 0444, false, false, "new\n", 2},
    {"a read-only file in a read-only folder", true, "protected\n", 0444, false, false, "new\n", 2},
    {"a file of another owner", false, "root's\n", 0644, true, false, "new\n", 2},
};

// The system calls at which a write is killed: everything the writer does that changes a file.
const char* const kill_points[] = {"openat",    "write", "pwrite64", "fchmod", "fsync",
                                   "ftruncate", "close", "?rename",  "unlink"};

class UserFileWriter : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0); // nobody may enter the scratch folder
    }
    void TearDown() override {
        chmod("f", 0755);
        ScratchDir::TearDown();
    }

    // The file's folder and the file as the case has them, owned by the writer.
    static void prepare(const WriterCase& c) {
        std::error_code ec;
        chmod("f", 0755);
        std::filesystem::remove_all("f", ec);
        std::filesystem::create_directories(c.through_link ? "f/real" : "f");
        const std::string file = c.through_link ? "f/real/SAVED1.LM1" : "f/SAVED1.LM1";
        if (c.old) {
            write_file(file, c.old);
            chmod(file.c_str(), c.mode);
        }
        if (c.through_link) {
            ASSERT_EQ(symlink("real/SAVED1.LM1", "f/SAVED1.LM1"), 0);
        }
        if (is_root()) {
            for (const char* p : {"f", "f/real", "f/SAVED1.LM1", "f/real/SAVED1.LM1"})
                if (!(c.root_owned && std::string(p) == file)) lchown(p, NOBODY, NOBODY);
        }
        if (c.folder_read_only) chmod("f", 0555);
    }

    static std::string file_of(const WriterCase& c) {
        return c.through_link ? "f/real/SAVED1.LM1" : "f/SAVED1.LM1";
    }
    static std::vector<std::string> names_in(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What a kill may leave: the old file (or none), the new one, and, for a file written in
    // place, the new bytes over the old with the old file's tail not yet cut off.
    static std::vector<std::string> allowed_contents(const WriterCase& c) {
        std::vector<std::string> allowed = {c.old ? c.old : "<none>", c.fresh};
        const std::string old = c.old ? c.old : "", fresh = c.fresh;
        if (c.folder_read_only && old.size() > fresh.size())
            allowed.push_back(fresh + old.substr(fresh.size()));
        return allowed;
    }
    static std::string content(const WriterCase& c) {
        return exists(file_of(c)) ? read_file(file_of(c)) : "<none>";
    }
};

// Every kill point of every kind of folder and file leaves the old or the new content, never a
// truncated or missing file, and at most the writer's own temporary, which the next start's
// clean-up removes.
TEST_F(UserFileWriter, AKillAtAnySystemCallLeavesTheOldOrTheNewFile) {
    ASSERT_TRUE(have("strace")) << "strace is needed to kill the writer at its system calls";
    if (is_root()) {
        ASSERT_TRUE(have("setpriv")) << "setpriv is needed to write without root's override";
    }
    // A copy of the probe in the scratch folder: nobody may not be able to reach the build
    // folder (a clone in a private folder, say).
    const std::string probe = dir_ + "/user_file_probe";
    std::filesystem::copy_file(LUMO_USER_FILE_PROBE, probe);
    ASSERT_EQ(chmod(probe.c_str(), 0755), 0);
    for (const WriterCase& c : writer_cases) {
        SCOPED_TRACE(c.what);
        if (c.root_owned && !is_root()) {
            std::fprintf(stderr, "not run without root (a file of another owner): %s\n", c.what);
            continue;
        }
        const std::vector<std::string> allowed = allowed_contents(c);
        const std::string folder = c.through_link ? "f/real" : "f";
        int kills = 0;
        for (const char* point : kill_points) {
            SCOPED_TRACE(point);
            prepare(c);
            const int first =
                1 + calls_before_the_operation(point, {probe, "write", "f/SAVED1.LM1", c.fresh});
            for (int n = first;; ++n) {
                ASSERT_LT(n, first + 100) << "the writer never finished";
                prepare(c);
                const std::string inject =
                    std::string("inject=") + point + ":signal=SIGKILL:when=" + std::to_string(n);
                const int status = run(as_user({"strace", "-f", "-qq", "-o", "/dev/null", "-e", inject, "--",
                                                probe, "write", "f/SAVED1.LM1", c.fresh}));
                SCOPED_TRACE("kill at call " + std::to_string(n));
                const std::string left = content(c);
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), left), allowed.end()) << left;
                if (c.through_link) {
                    EXPECT_TRUE(std::filesystem::is_symlink("f/SAVED1.LM1"));
                }
                for (const std::string& name : names_in(folder))
                    EXPECT_TRUE(name == "SAVED1.LM1" || name == "SAVED1.LM1.tmp" || name == "real") << name;
                if (status != 128 + SIGKILL) {
                    EXPECT_EQ(c.result, status);
                    EXPECT_EQ(c.result == 0 ? c.fresh : c.old, left);
                    EXPECT_FALSE(exists(folder + "/SAVED1.LM1.tmp"));
                    break;
                }
                ++kills;
                // The next start removes the temporary and nothing else.
                ASSERT_EQ(run(as_user({probe, "clean", "f/SAVED1.LM1"})), 0);
                EXPECT_FALSE(exists(folder + "/SAVED1.LM1.tmp"));
                EXPECT_EQ(left, content(c));
            }
        }
        EXPECT_GT(kills, 0);
    }
}

TEST_F(UserFileWriter, StartUpRemovesOnlyItsOwnTemporaries) {
    std::filesystem::create_directories("f/elsewhere");
    write_file("f/SAVED1.LM1.tmp", "stale");
    write_file("f/elsewhere/CTLPANEL.LM1.tmp", "stale, beside the file a link names");
    ASSERT_EQ(symlink("elsewhere/CTLPANEL.LM1", "f/CTLPANEL.LM1"), 0);
    std::filesystem::create_directory("f/SCORES.LM1.tmp"); // not a file the writer leaves
    write_file("f/SAVED1.LM1.tmp.keep", "the user's");
    write_file("f/SAVED1.LM1", "the position");
    for (const char* name : {"f/SAVED1.LM1", "f/CTLPANEL.LM1", "f/SCORES.LM1", "f/DEMO0.LM1"})
        remove_stale_temp_file(name);
    EXPECT_EQ(names_in("f"), (std::vector<std::string>{"CTLPANEL.LM1", "SAVED1.LM1", "SAVED1.LM1.tmp.keep",
                                                       "SCORES.LM1.tmp", "elsewhere"}));
    EXPECT_TRUE(names_in("f/elsewhere").empty());
    EXPECT_EQ(read_file("f/SAVED1.LM1"), "the position");
}

using UserFileReader = ScratchDir;

TEST_F(UserFileReader, ReadsTheLayoutsBytesOfWhatIsThere) {
    write_file("short", "abc");
    write_file("exact", "abcdefgh");
    write_file("long", std::string(5000, 'x'));
    std::filesystem::create_directory("folder");
    ASSERT_EQ(symlink("loop-b", "loop-a"), 0);
    ASSERT_EQ(symlink("loop-a", "loop-b"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    const struct {
        const char* name;
        UserFileRead read;
        std::string got;
    } cases[] = {
        {"short", UserFileRead::READ, "abc"},     {"exact", UserFileRead::READ, "abcdefgh"},
        {"long", UserFileRead::READ, "xxxxxxxx"}, {"missing", UserFileRead::MISSING, ""},
        {"dangling", UserFileRead::MISSING, ""},  {"folder", UserFileRead::UNREADABLE, ""},
        {"loop-a", UserFileRead::UNREADABLE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_EQ(c.read, read_user_file(c.name, 8, out));
        EXPECT_EQ(c.got, std::string(out.begin(), out.end()));
    }
}

TEST_F(UserFileReader, AFileWithoutReadPermissionIsUnreadableNotMissing) {
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    write_file("locked", "the user's");
    ASSERT_EQ(chmod("locked", 0200), 0);
    if (is_root()) {
        ASSERT_EQ(chown("locked", NOBODY, NOBODY), 0);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (is_root() && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(90);
        std::vector<uint8_t> out;
        _exit(read_user_file("locked", 44, out) == UserFileRead::UNREADABLE && errno == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(90, WEXITSTATUS(status)) << "could not drop root's privileges";
    EXPECT_EQ(0, WEXITSTATUS(status));
    chmod("locked", 0644);
    EXPECT_EQ(read_file("locked"), "the user's");
}

// Every user file the program writes is left as it is when its owner has made it read-only,
// with one warning naming it.
class ReadOnlyUserFiles : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        ScratchDir::TearDown();
    }
    static void reset() {
        settings_reset();
        controls_reset();
        high_score_state_reset();
        mapper_reset();
        set_data_ext(EPISODE_1);
    }
};

TEST_F(ReadOnlyUserFiles, EveryWriterLeavesTheFileWithOneWarning) {
    const struct {
        const char* name;
        void (*write)();
    } cases[] = {
        {"brambleby-lumo.cfg", [] { save_settings(); }},
        {"brambleby-lumo-mapper-sdl1_2.map", [] { save_mapping(); }},
        {"CTLPANEL.LM1", [] { save_control_panel(); }},
        {"SCORES.LM1", [] { save_high_scores(); }},
        {"DEMO3.LM1",
         [] {
             controls.demo_ptr = 20;
             save_demo(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = std::string("# the user's own ") + c.name + "\n";
        write_file(c.name, old);
        ASSERT_EQ(chmod(c.name, 0444), 0);
        testing::internal::CaptureStderr();
        c.write();
        EXPECT_EQ(std::string("Warning: ") + c.name + " is read-only; it is left as it is.\n",
                  testing::internal::GetCapturedStderr());
        EXPECT_EQ(old, read_file(c.name));
        EXPECT_FALSE(exists(std::string(c.name) + ".tmp"));
    }
}

TEST_F(ReadOnlyUserFiles, TheDemoIsWrittenWhole) {
    for (int i = 0; i < 40; ++i)
        controls.demo_buffer[i] = uint8_t(i + 1);
    controls.demo_ptr = 40;
    controls.demo_mode = DEMO_RECORDING;
    write_file("DEMO2.LM1", std::string(5001, 'x')); // an older, longer demo
    save_demo(2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(controls.demo_buffer), 40), read_file("DEMO2.LM1"));
    EXPECT_EQ(DEMO_OFF, controls.demo_mode);
    EXPECT_EQ(listing(), std::vector<std::string>{"DEMO2.LM1"});
}

} // namespace
