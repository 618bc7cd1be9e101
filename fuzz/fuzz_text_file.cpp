// The episode's text files on any bytes, read as the front end reads them: prepare_text on a
// buffer of exactly the file's size (so a read or write past it is caught), the same through
// load_text_file from a data folder, the viewer's line wrapping and the drawing of every wrapped
// line. The prepared text ends at its first 26, inside the file, both ways give the same bytes,
// and every line lies inside the text and the viewer's width.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/text_viewer.h"
#include "startup/episodes.h"
#include "startup/host.h"

namespace {

// A scratch folder holding episode 1's data folder, made once per process. The target enters
// it only around load_text_file, so that libFuzzer's own files land where it was started.
int scratch_folder = -1;
char scratch_path[] = "/tmp/lumo-fuzz-text-XXXXXX";

// Removes the scratch folder at the end of the process.
void remove_scratch_folder() {
    const std::string data = std::string(scratch_path) + "/GAMEDATA";
    std::remove((data + "/LUMO1/HELPTEXT.LM1").c_str());
    rmdir((data + "/LUMO1").c_str());
    rmdir(data.c_str());
    rmdir(scratch_path);
}

bool make_scratch_folder() {
    char* dir = scratch_path;
    if (!mkdtemp(dir)) return false;
    std::atexit(remove_scratch_folder);
    const std::string data = std::string(dir) + "/GAMEDATA";
    if (mkdir(data.c_str(), 0700) != 0 || mkdir((data + "/LUMO1").c_str(), 0700) != 0) return false;
    scratch_folder = open(dir, O_RDONLY | O_DIRECTORY);
    set_data_dir(EPISODE_1);
    return scratch_folder >= 0;
}

// The text as load_text_file reads and prepares it from the data folder.
std::vector<uint8_t> loaded(const uint8_t* data, size_t size) {
    const int here = open(".", O_RDONLY | O_DIRECTORY);
    if (here < 0 || fchdir(scratch_folder) != 0) __builtin_trap();
    FILE* f = std::fopen("GAMEDATA/LUMO1/HELPTEXT.LM1", "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size)) __builtin_trap();
    std::fclose(f);
    uint8_t* text = nullptr;
    size_t text_size = 0;
    load_text_file("helptext.lm1", &text, &text_size);
    if (fchdir(here) != 0) __builtin_trap();
    close(here);
    if (!text || text_size != size) __builtin_trap();
    std::vector<uint8_t> out(text, text + text_size);
    std::free(text);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = make_scratch_folder();
    if (!ready) __builtin_trap();

    // The buffer is the file, byte for byte and no more.
    uint8_t* text = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!text) return 0;
    if (size) std::memcpy(text, data, size);
    const size_t end = prepare_text(text, size);
    if (end > size || (end < size && text[end] != TEXT_END)) __builtin_trap();
    // A 31 that stands where a paragraph break's LF belongs is skipped with it and stays.
    for (size_t i = 0; i < end; ++i)
        if (text[i] == TEXT_END) __builtin_trap();
    const std::vector<uint8_t> from_file = loaded(data, size);
    if (size && std::memcmp(from_file.data(), text, size) != 0) __builtin_trap();

    TextViewerState& v = text_viewer_state;
    v.viewer_text = text;
    v.viewer_text_size = size;
    const int count = wrap_text(text, size, v.line_table, WRAP_WIDTH, LINE_TABLE_SIZE);
    if (count < 0 || count > LINE_TABLE_SIZE) __builtin_trap();
    int entries = 0;
    while (entries <= LINE_TABLE_SIZE && v.line_table[entries].start != -1) {
        const LineEntry& e = v.line_table[entries];
        if (e.start < 0 || e.length < 0 || e.length > WRAP_WIDTH) __builtin_trap();
        if (e.length > 0 && size_t(e.start) + size_t(e.length) > size) __builtin_trap();
        ++entries;
    }
    // A full table gives its last entry to the end mark, yet counts that line.
    const int listed = count == LINE_TABLE_SIZE ? count - 1 : count;
    if (entries > LINE_TABLE_SIZE || entries < listed) __builtin_trap();
    draw_text_lines(VIEWER_TEXT_COLUMN, 1, text, 0, entries);

    text_viewer_reset();
    std::free(text);
    return 0;
}
