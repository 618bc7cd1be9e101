// Host services: the log, the episode's data-file lookup and the little-endian file routines.
#include "startup/host.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// "GAMEDATA/LUMOn/" followed by an 8.3 name: 15 + 12 characters and the terminator.
constexpr size_t dir_len = 15;
constexpr size_t max_name = 12;
char data_path[28] = "GAMEDATA/LUMO1/";

// Fills path with the directory part and the upper-cased name. Names are 8.3 (at most 12
// characters); a longer one is cut there so that the path always stays terminated.
void build_path(char* path, const char* name) {
    std::memcpy(path, data_path, dir_len);
    size_t i = 0;
    for (; i < max_name && name[i]; i++) {
        char c = name[i];
        path[dir_len + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    path[dir_len + i] = '\0';
}

} // namespace

void host_log(int level, const char* format, ...) {
    static const char* const prefixes[] = {"Log: ", "Warning: ", "Error: "};
    if (level >= 0 && level <= 2) std::fputs(prefixes[level], stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void set_data_dir(int episode) {
    // Only the digit changes; the directory part keeps its 15 characters.
    data_path[13] =
        static_cast<char>('1' + (episode >= EPISODE_1 && episode <= EPISODE_3 ? episode : EPISODE_1));
}

FILE* open_data_file(const char* name) {
    build_path(data_path, name);
    return std::fopen(data_path, "rb");
}

const char* data_file_path(const char* name) {
    static char path[sizeof data_path];
    build_path(path, name);
    return path;
}

// The data files are little-endian, like the host, so units are copied unchanged.
size_t file_read8(void* buffer, size_t n, FILE* f) { return std::fread(buffer, 1, n, f); }
size_t file_read16(void* buffer, size_t n, FILE* f) { return std::fread(buffer, 2, n, f); }
size_t file_read32(void* buffer, size_t n, FILE* f) { return std::fread(buffer, 4, n, f); }
size_t file_write8(const void* buffer, size_t n, FILE* f) { return std::fwrite(buffer, 1, n, f); }
size_t file_write16(const void* buffer, size_t n, FILE* f) { return std::fwrite(buffer, 2, n, f); }
size_t file_write32(const void* buffer, size_t n, FILE* f) { return std::fwrite(buffer, 4, n, f); }

void host_quit(int status, bool write_settings) {
    if (write_settings) save_settings();
    SDL_CloseAudio();
    SDL_Quit();
    std::exit(status);
}

bool write_file_atomic(const char* path, const void* data, size_t size) {
    std::string temp = std::string(path) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
