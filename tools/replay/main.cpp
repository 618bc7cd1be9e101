// lumo-replay: plays a demo file of the user's copy of the game headless, as fast as the host
// allows, and prints its speed and hashes of the game's state.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "pc/console.h"
#include "replay/replay.h"

namespace {

// Turns the command line into ReplayOptions, runs one replay and prints its outcome. main checks
// the arguments first, then calls replay_open, replay_run and replay_close in that order; during
// the run the frame lines come back through print_frame. The exit handler and main share the open
// session: the handler acts only while a replay is open, so an exit from inside the game is
// reported while a normal return passes quietly. Status 2 stands for a bad command line, 1 for a
// failed replay or picture, 0 for success.
void print_usage(FILE* out) {
    std::fprintf(
        out, "usage: lumo-replay <episode dir> <demo file> [--hash-every N] [--frames N] [--picture-every N "
             "<dir>]\n"
             "Plays the demo through the game's level loop, headless and as fast as the machine allows, and\n"
             "prints the level, the frames played, the wall time, the frames per second and hashes of the\n"
             "game's state after the last frame.\n"
             "  <episode dir>          the episode's folder, e.g. GAMEDATA/LUMO1 (LUMO1.EXE and its files)\n"
             "  <demo file>            a demo, e.g. DEMO0.LM1 (its extension names the episode)\n"
             "  --hash-every N         also print the hashes after every N-th frame\n"
             "  --frames N             stop after N frames\n"
             "  --picture-every N DIR  write every N-th frame's picture into DIR as frame-00001.png, ...\n");
}

// Gives back the exit status 2, so that main can report and leave in one return statement. Without
// an argument to quote, the message stands alone.
int usage_error(const char* what, const char* arg = nullptr) {
    if (arg)
        std::fprintf(stderr, "lumo-replay: %s \"%s\"\n", what, arg);
    else
        std::fprintf(stderr, "lumo-replay: %s\n", what);
    std::fprintf(stderr, "usage: lumo-replay <episode dir> <demo file> [--hash-every N] [--frames N] "
                         "[--picture-every N <dir>]\n(lumo-replay --help says more)\n");
    return 2;
}

// A count of frames above 0; false when the text is not one.
bool frame_count(const char* text, long& n) {
    // strtol would take "+5" as a number, so a sign is turned away before it is called.
    if (!text || !*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    // strtol reports overflow only through errno, which has to be cleared first. "12x" fails
    // because end stops at the x, and "0" fails the last test. After a false result n may have
    // been overwritten.
    errno = 0;
    n = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && n > 0;
}

// When the game ends the process in the middle of the replay (a damaged file's failure screen,
// a fatal error), its text screen says why: it goes to standard error, and the exit status
// becomes 1 whatever status the game chose.
void game_ended_process() {
    // Exit handlers also run after a normal return from main; by then replay_close has ended the
    // session and nothing is printed.
    if (!replay_is_open()) return;
    // The frame lines printed so far go out before the screen text, and _exit below would drop
    // whatever is still buffered.
    std::fflush(stdout);
    std::fprintf(stderr, "lumo-replay: the game stopped with this screen:\n");
    for (int r = 0; r < TEXT_ROWS; ++r) {
        std::string line;
        for (int c = 0; c < TEXT_COLS; ++c) {
            // A cell takes two bytes and the first is the character: with 80 columns, row 2,
            // column 5 is at (2 * 80 + 5) * 2 = 330.
            const uint8_t ch = text_console.text_cells[(r * TEXT_COLS + c) * 2];
            line += (ch >= 32 && ch < 127) ? char(ch) : ' ';
        }
        // Rows are padded with blanks to the full width; trimming them lets an empty row be left
        // out.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty()) std::fprintf(stderr, "  %s\n", line.c_str());
    }
    std::fprintf(stderr, "lumo-replay: (the game's GAMEDATA/LUMO%d/ is %s)\n", replay_episode() + 1,
                 replay_episode_dir().c_str());
    // Removes the scratch folder, which no other code would do once the process ends here.
    replay_abandon();
    std::fflush(stderr);
    // Calling exit again from an exit handler is undefined, so _exit sets the status; it flushes
    // no streams, hence the fflush calls before it.
    _exit(1);
}

// Called for the last frame too, so one line of hashes appears even without --hash-every.
void print_frame(long frame, const FrameHashes& h, bool, void*) {
    std::printf("%s\n", format_frame_line(frame, h).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const char* positional[2] = {nullptr, nullptr};
    int positionals = 0;
    ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            print_usage(stdout);
            return 0;
        } else if (std::strcmp(a, "--hash-every") == 0 || std::strcmp(a, "--frames") == 0) {
            // Both options share this branch; the character after the two dashes, h or f, picks
            // the field that takes the count.
            long n = 0;
            if (i + 1 >= argc) return usage_error("a count of frames must follow", a);
            if (!frame_count(argv[i + 1], n))
                return usage_error("not a count of frames above 0:", argv[i + 1]);
            (a[2] == 'h' ? options.hash_every : options.max_frames) = n;
            ++i;
        } else if (std::strcmp(a, "--picture-every") == 0) {
            // Two values must follow: with i at the last but one argument, i + 2 equals argc and
            // the option is refused.
            if (i + 2 >= argc) return usage_error("a count of frames and a folder must follow", a);
            if (!frame_count(argv[i + 1], options.picture_every))
                return usage_error("not a count of frames above 0:", argv[i + 1]);
            if (!*argv[i + 2]) return usage_error("the picture folder's name is empty");
            options.picture_dir = argv[i + 2];
            i += 2;
        } else if (a[0] == '-' && a[1] != '\0') {
            return usage_error("unknown option", a);
        } else if (positionals < 2) {
            // A lone "-" also ends up here, since an option needs a second character.
            positional[positionals++] = a;
        } else {
            return usage_error("one argument too many:", a);
        }
    }
    if (positionals < 2)
        return usage_error(positionals ? "the demo file is missing"
                                       : "the episode folder and the demo file are missing");

    if (options.picture_every > 0) {
        // Named from the folder the tool was started in; the replay runs in a scratch folder.
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(options.picture_dir, ec);
        if (!ec) std::filesystem::create_directories(dir, ec);
        // The folder is tested even when no error was reported, which is why the message has its
        // own words for a path that is no folder.
        if (ec || !std::filesystem::is_directory(dir)) {
            std::fprintf(stderr, "lumo-replay: cannot make the picture folder %s: %s\n",
                         options.picture_dir.c_str(), ec ? ec.message().c_str() : "it is no folder");
            return 1;
        }
        options.picture_dir = dir.string();
    }

    // Registered before replay_open, because preparing the episode already runs game code that can
    // end the process.
    std::atexit(game_ended_process);
    ReplayDemo demo;
    std::string error;
    if (!replay_open(positional[0], positional[1], demo, error)) {
        std::fprintf(stderr, "lumo-replay: %s\n", error.c_str());
        return 1;
    }
    std::printf("episode %d  demo %s  level %d  control states %zu\n", demo.episode + 1, demo.name.c_str(),
                demo.level, demo.control_bytes);
    options.on_frame = print_frame;
    const ReplayResult r = replay_run(options);
    // Closed before the summary, so the exit handler finds no open replay; r is a value of its own
    // and outlives the session.
    replay_close();

    std::printf("ended after frame %ld: %s\n", r.frames, replay_end_text(r.end));
    std::printf("frames %ld  wall %.4f s  %.0f frames per second\n", r.frames, r.wall_seconds,
                r.frames_per_second());
    // A failed picture does not cut the replay short, so the figures above are printed before the
    // status becomes 1.
    if (!r.picture_error.empty()) {
        std::fprintf(stderr, "lumo-replay: cannot write the picture %s\n", r.picture_error.c_str());
        return 1;
    }
    return 0;
}
