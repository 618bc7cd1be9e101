// lumo-data: a small tool for people who work with the game's files.
#include <cstdio>
#include <cstring>

#include "data_tool/commands.h"

namespace {
// Hands the command line to the command whose name equals the first argument. The commands table
// feeds both the lookup in main and the usage text, so an entry added there is callable and listed
// at once. The exit status is the command's own, 0 after a help request, or 2 when the command is
// missing or unknown.
struct Command {
    const char* name;
    const char* args;
    int (*run)(int, char**);
};
const Command commands[] = {
    {"unpack-exe", "<LUMOn.EXE> <output file>", cmd_unpack_exe},
    {"export-graphics", "<episode dir> <output dir>", cmd_export_graphics},
    {"show-picture", "<episode dir> <picture file> <output.png>", cmd_show_picture},
    {"export-sounds", "<episode dir> <rate> <output dir>", cmd_export_sounds},
    {"render-level", "[--plain] [--phase N] <episode dir> <level number> <output.png>", cmd_render_level},
};

void print_usage(FILE* out) {
    std::fprintf(out, "usage: lumo-data <command> <arguments>\ncommands:\n");
    for (const Command& c : commands)
        std::fprintf(out, "  %s %s\n", c.name, c.args);
    std::fprintf(out,
                 "render-level: --plain leaves out the marks of the info plane; --phase N (0 to 3) draws\n"
                 "the tiles in animation phase N, from the episode's executable in the same folder.\n");
}

int usage() {
    print_usage(stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        print_usage(stdout);
        return 0;
    }
    // The program and command names are dropped, so "unpack-exe A B" reaches its function with
    // argc 2 and A at argv[0].
    for (const Command& c : commands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "lumo-data: unknown command \"%s\"\n", argv[1]);
    return usage();
}
