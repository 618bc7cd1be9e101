/*
 * Gives the commands one way into an episode directory: files are opened through open_in_dir,
 * which is also handed to the graphics reader as its callback, with the EpisodeDir as context. The
 * number that find_episode returns is the one episode_extension and read_episode_graphics take.
 */
#include "data_tool/episode_dir.h"

#include <cctype>

#include "startup/bytes.h"
#include "startup/episodes.h"

FILE* open_in_dir(const char* name, void* context) {
    const std::string& dir = static_cast<EpisodeDir*>(context)->path;
    FILE* f = std::fopen((dir + "/" + name).c_str(), "rb");
    if (!f) {
        // DOS names are case-blind; try the lower-case spelling too.
        std::string lower = name;
        // The cast matters: tolower is undefined for negative values other than EOF, and a plain
        // char above 127 may be negative.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        f = std::fopen((dir + "/" + lower).c_str(), "rb");
    }
    return f;
}

bool read_whole(EpisodeDir& d, const std::string& name, std::vector<uint8_t>& data) {
    FILE* f = open_in_dir(name.c_str(), &d);
    if (!f) return false;
    const bool ok = read_whole_file(f, data);
    std::fclose(f);
    return ok;
}

std::string episode_extension(int ep) { return std::string("LM") + char('1' + ep); }

int find_episode(EpisodeDir& d) {
    // The lowest episode wins when the directory holds the files of several.
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ep++) {
        FILE* f = open_in_dir(("EGAHEAD." + episode_extension(ep)).c_str(), &d);
        if (f) {
            std::fclose(f);
            return ep;
        }
    }
    std::fprintf(stderr, "lumo-data: no EGAHEAD.LM1, EGAHEAD.LM2 or EGAHEAD.LM3 in %s\n", d.path.c_str());
    return -1;
}

bool read_episode_graphics(EpisodeDir& d, int ep, DecodedGraphics& g) {
    GraphicsProblem problem;
    const GraphicsStatus status =
        read_graphics_files(g, episode_extension(ep).c_str(), open_in_dir, &d, nullptr, problem);
    // Warnings are printed before the status is looked at, so a successful read can still write to
    // stderr.
    for (const GraphicsNote& note : problem.warnings)
        std::fprintf(stderr, "lumo-data: warning: %s: %s\n", note.file.c_str(), note.what.c_str());
    if (status == GRAPHICS_OK) return true;
    std::fprintf(stderr, "lumo-data: %s %s %s\n", problem.file.c_str(),
                 status == GRAPHICS_MISSING ? "is missing." : "is damaged:", problem.what.c_str());
    return false;
}
