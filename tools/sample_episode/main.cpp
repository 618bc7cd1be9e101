// lumo-make-sample: writes the generated sample episodes into a GAMEDATA folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "sample_episode/parts.h"
#include "sample_episode/sample_episode.h"

namespace {

// The stream is a parameter because requested help goes to stdout, while the reminder after a
// wrong command line goes to stderr.
void print_usage(FILE* out) {
    std::fprintf(
        out, "usage: lumo-make-sample [--unpacked] [--plain-graphics] [--loader 0.90|0.91] [--episode N] "
             "<gamedata dir>\n"
             "Writes sample episodes 1, 2 and 3 (or only episode N) into <gamedata dir>/LUMO1/ and so on.\n"
             "  --unpacked        write LUMOn.EXE unpacked instead of LZEXE-packed\n"
             "  --plain-graphics  write EGALATCH and EGASPRIT without LZW compression\n"
             "  --loader V        the LZEXE loader version of the packed executable (default 0.91)\n"
             "The episodes' demo files (DEMO0 to DEMO2) go beside <gamedata dir>, in the folder the game\n"
             "runs from; demo files that already exist there are kept.\n");
}

int usage() {
    print_usage(stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    SampleOptions options;
    // 0 stands for all three episodes; otherwise the number as typed, 1 to 3.
    int only = 0;
    const char* gamedata = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Acts as soon as it is reached, so a bad argument before it is reported instead.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            print_usage(stdout);
            return 0;
        } else if (std::strcmp(a, "--unpacked") == 0) {
            options.packed = false;
        } else if (std::strcmp(a, "--plain-graphics") == 0) {
            options.compressed_graphics = false;
        } else if (std::strcmp(a, "--loader") == 0 && i + 1 < argc) {
            // Steps past the value so that the loop doesn't take it for the folder. With no value
            // left, the test above fails and the option ends in the usage message.
            const char* v = argv[++i];
            if (std::strcmp(v, "0.90") == 0)
                options.loader_version = 90;
            else if (std::strcmp(v, "0.91") == 0)
                options.loader_version = 91;
            else {
                std::fprintf(stderr, "lumo-make-sample: unknown loader version \"%s\" (0.90 or 0.91)\n", v);
                return 2;
            }
        } else if (std::strcmp(a, "--episode") == 0 && i + 1 < argc) {
            const char* v = argv[++i];
            // The length test comes first and rejects both an empty value and one such as "12",
            // whose first character alone would pass.
            if (std::strlen(v) != 1 || v[0] < '1' || v[0] > '3') {
                std::fprintf(stderr, "lumo-make-sample: the episode must be 1, 2 or 3, not \"%s\"\n", v);
                return 2;
            }
            only = v[0] - '0';
        } else if (a[0] == '-' || gamedata) {
            // Catches unknown options and a second folder name.
            return usage();
        } else {
            gamedata = a;
        }
    }
    if (!gamedata) return usage();

    int failures = 0;
    // e counts from 1 for folder names and messages; the writers take the episode from 0, hence e
    // - 1. A failed episode doesn't stop the next ones.
    for (int e = 1; e <= 3; e++) {
        if (only && e != only) continue;
        const std::string dir = std::string(gamedata) + "/LUMO" + std::to_string(e);
        std::string error;
        if (write_sample_episode(e - 1, dir, options, error)) {
            std::printf("Wrote sample episode %d into %s/\n", e, dir.c_str());
            // The game reads its demos from its working directory, the folder holding GAMEDATA.
            std::string folder = gamedata;
            // With a trailing slash, parent_path would return the folder itself: "out/GAMEDATA/"
            // must lose its slash to give "out". The size test leaves a lone "/" intact.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            std::string parent = std::filesystem::path(folder).parent_path().string();
            // A bare "GAMEDATA" has no parent part, so the demos go into the current directory.
            if (parent.empty()) parent = ".";
            // Tried only once the episode itself is written, so an episode adds at most one
            // failure.
            if (!write_sample_demos(e - 1, parent, error)) {
                std::fprintf(stderr, "lumo-make-sample: episode %d: %s\n", e, error.c_str());
                failures++;
            }
        } else {
            std::fprintf(stderr, "lumo-make-sample: episode %d: %s\n", e, error.c_str());
            failures++;
        }
    }
    return failures ? 1 : 0;
}
