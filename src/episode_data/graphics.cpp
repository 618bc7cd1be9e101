// Loads the running episode's graphics at boot: the three files decoded into gfx, the display
// switched to the EGA mode and the loading picture shown at the DOS game's moments, and a
// message screen naming the file when one is missing or damaged.
#include "episode_data/graphics.h"

#include <string>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "pc/console.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

DecodedGraphics gfx;

void graphics_reset() { gfx = DecodedGraphics{}; }

namespace {

FILE* open_engine_file(const char* name, void*) { return open_data_file(name); }

void after_latch_read(bool compressed) {
    busy_wait_step();
    if (compressed)
        for (int i = 0; i < 7; ++i)
            busy_wait_step();
    if (!set_video_mode(0xD)) host_quit(1, false); // no display: SDL is already shut down
}

void after_latch_decoded() {
    ega_screen.border_colour = 3;
    fill_border();
    draw_bitmap(15, 76, startup.episode == EPISODE_3 ? 10 : 14);
    // On the EGA the loading picture was visible as soon as it was drawn; here it reaches the
    // window at a presentation, so present it now rather than after the sprites.
    present_if_needed();
}

// The game cannot run without its graphics: say which file is at fault in the text console.
[[noreturn]] void graphics_failure(GraphicsStatus status, const GraphicsProblem& problem) {
    std::string path = data_file_path(problem.file.c_str());
    std::string line =
        "The graphics file " + path + (status == GRAPHICS_MISSING ? " is missing." : " is damaged:");
    host_log(LOG_ERROR, "%s %s\n", line.c_str(), problem.what.c_str());
    const char* lines[4] = {line.c_str()};
    int n = 1;
    if (!problem.what.empty()) lines[n++] = problem.what.c_str();
    lines[n++] = "";
    lines[n++] = "Lumo cannot run without its graphics.";
    console_failure_screen(lines, n);
}

} // namespace

void load_graphics() {
    static const GraphicsLoadHooks hooks = {after_latch_read, after_latch_decoded};
    GraphicsProblem problem;
    GraphicsStatus status =
        read_graphics_files(gfx, episode_binding.data_ext, open_engine_file, nullptr, &hooks, problem);
    for (const GraphicsNote& note : problem.warnings)
        host_log(LOG_WARNING, "The graphics file %s: %s\n", data_file_path(note.file.c_str()),
                 note.what.c_str());
    if (status != GRAPHICS_OK) graphics_failure(status, problem);
}
