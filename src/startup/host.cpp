// Host services: the log, the episode's data-file lookup and the little-endian file routines.
#include "startup/host.h"

#include <SDL.h>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

const char* host_start_sdl() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) return SDL_GetError();
    return nullptr;
}

void host_close_sdl() {
    SDL_CloseAudio();
    SDL_Quit();
}

bool host_sdl_is_compat() {
    const SDL_version* v = SDL_Linked_Version();
    return v && v->major == 1 && v->minor == 2 && v->patch >= 50;
}

HostHooks host_hooks;

void host_hooks_reset() { host_hooks = HostHooks{}; }

void host_set_before_quit(void (*hook)()) { host_hooks.before_quit = hook; }

void host_quit(int status, bool write_settings) {
    // Taken off first, so that a hook that itself ends the program runs only once.
    if (void (*hook)() = host_hooks.before_quit) {
        host_hooks.before_quit = nullptr;
        hook();
    }
    if (write_settings) save_settings();
    host_close_sdl();
    std::exit(status);
}

namespace {

// The file a path finally names: symbolic links followed (relative targets from the link's own
// folder), so that a user's link to a settings file elsewhere stays a link.
std::string resolve_links(const char* path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(p.c_str(), target.data(), target.size() - 1);
        if (n < 0) break;
        const std::string t(target.data(), static_cast<size_t>(n));
        const size_t slash = p.rfind('/');
        p = (t.empty() || t[0] == '/' || slash == std::string::npos) ? t : p.substr(0, slash + 1) + t;
    }
    return p;
}

bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the whole content to an open descriptor, flushes it to the disk and closes it.
bool write_and_close(int fd, const void* data, size_t size) {
    bool ok = write_all(fd, data, size);
#ifndef __EMSCRIPTEN__ // a page's files are in memory: host_user_file_written stores them
    ok = fsync(fd) == 0 && ok;
#endif
    return close(fd) == 0 && ok;
}

// A file that may not be written is left as it is: one its owner has made read-only, or one this
// process may not write. (A rename would replace either: it asks only the folder's permission.)
bool write_protected(const char* path, const struct stat& st) {
    if (!(st.st_mode & S_IWUSR)) return true;
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Writes over the old content from its start and only then cuts the file to the new length, so
// that a kill at any moment leaves the old bytes or the new ones in every byte the two share.
bool write_in_place(const std::string& target, const void* data, size_t size) {
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    off_t at = 0;
    bool ok = true;
    while (ok && size_t(at) < size) {
        const ssize_t n = pwrite(fd, p + at, size - size_t(at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            at += n;
    }
    ok = ok && ftruncate(fd, off_t(size)) == 0;
#ifndef __EMSCRIPTEN__ // as in write_and_close
    ok = fsync(fd) == 0 && ok;
#endif
    return close(fd) == 0 && ok;
}

} // namespace

UserFileWrite write_user_file(const char* path, const void* data, size_t size) {
    const std::string target = resolve_links(path);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // A name that is there but cannot be looked at (a loop of links, a folder it may not
    // search) is not taken for a new file.
    if (!exists && errno != ENOENT) return UserFileWrite::FAILED;
    if (exists && write_protected(target.c_str(), st)) {
        host_log(LOG_WARNING, "%s is read-only; it is left as it is.\n", path);
        return UserFileWrite::PROTECTED;
    }
    // One fixed name beside the file: a write that was killed before its rename leaves this
    // name, which the next write reuses and the next start removes.
    const std::string temp = target + ".tmp";
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(temp.c_str(), flags, 0666);
    if (fd < 0 && errno == ELOOP && unlink(temp.c_str()) == 0) fd = open(temp.c_str(), flags, 0666);
    if (fd < 0) {
        // A folder that allows no new file, with a file in it that may be written: write in place.
        if (!exists || (errno != EACCES && errno != EPERM && errno != EROFS)) return UserFileWrite::FAILED;
        if (!write_in_place(target, data, size)) return UserFileWrite::FAILED;
        host_user_file_written();
        return UserFileWrite::WRITTEN;
    }
    // The replacement keeps the permissions of the file it replaces.
    bool ok = !exists || fchmod(fd, st.st_mode & 07777) == 0;
    ok = write_and_close(fd, data, size) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    if (ok) host_user_file_written();
    return ok ? UserFileWrite::WRITTEN : UserFileWrite::FAILED;
}

bool write_file_atomic(const char* path, const void* data, size_t size) {
    return write_user_file(path, data, size) == UserFileWrite::WRITTEN;
}

void remove_stale_temp_file(const char* path) {
    struct stat st;
    for (const std::string& name : {std::string(path), resolve_links(path)}) {
        const std::string temp = name + ".tmp";
        if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(temp.c_str());
    }
}

UserFileRead read_user_file(const char* path, size_t layout_size, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) return errno == ENOENT ? UserFileRead::MISSING : UserFileRead::UNREADABLE;
    // The layout's bytes and no more: whatever follows them is not part of the file's record.
    out.resize(layout_size);
    const size_t got = std::fread(out.data(), 1, layout_size, f);
    const bool failed = std::ferror(f) != 0;
    const int why = errno;
    std::fclose(f);
    out.resize(got);
    if (failed) {
        errno = why ? why : EIO;
        return UserFileRead::UNREADABLE;
    }
    return UserFileRead::READ;
}

#ifdef __EMSCRIPTEN__
// A page that is closed, reloaded or hidden may be at the program's end: the page calls this
// then, and the files that host_quit would write are written. The program runs on (a hidden
// page comes back), so the hook stays for the next time.
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_page_closing() {
    if (host_hooks.before_quit) host_hooks.before_quit();
    save_settings();
}
#endif

void host_user_file_written() {
#ifdef __EMSCRIPTEN__
    // The page keeps the user's files in IndexedDB: it copies the working folder there.
    EM_ASM({
        if (Module.lumoUserFilesWritten) Module.lumoUserFilesWritten();
    });
#endif
}
