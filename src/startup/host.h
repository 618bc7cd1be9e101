// Host services: the log, the episode's data-file lookup and the little-endian file routines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

enum { LOG_INFO = 0, LOG_WARNING = 1, LOG_ERROR = 2 };

// Writes "Log: ", "Warning: " or "Error: " by level, then the formatted text, to standard error.
void host_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The directory part ("GAMEDATA/LUMOn/") of the data-file path buffer.
void set_data_dir(int episode);
// Opens a data file of the current episode for reading; the name is upper-cased.
FILE* open_data_file(const char* name);
// The path open_data_file would open for name (for messages).
const char* data_file_path(const char* name);

size_t file_read8(void* buffer, size_t n, FILE* f);
size_t file_read16(void* buffer, size_t n, FILE* f);
size_t file_read32(void* buffer, size_t n, FILE* f);
size_t file_write8(const void* buffer, size_t n, FILE* f);
size_t file_write16(const void* buffer, size_t n, FILE* f);
size_t file_write32(const void* buffer, size_t n, FILE* f);

// What runs at the orderly end before the settings are written, for a layer above that needs a
// step there without the host naming it. (The control panel is not written here: only the
// game's quit to DOS writes it.)
struct HostHooks {
    void (*before_quit)() = nullptr;
};
extern HostHooks host_hooks;
void host_hooks_reset();
void host_set_before_quit(void (*hook)());

// The orderly end of the program, for every layer: runs the before-quit hook, writes the
// settings file when asked, closes audio, quits SDL and exits the process with status.
[[noreturn]] void host_quit(int status, bool save_settings);
// Starts SDL's timer, video and joystick parts; on failure returns SDL's error text, else null.
const char* host_start_sdl();
// Closes audio and quits SDL without ending the process (failure paths that report and return).
void host_close_sdl();

// The writer of every user file (settings, mapper file, saved games, ...): writes the whole
// content to path + ".tmp" and renames it over the file, so a crash or a full disk never leaves
// a truncated file, and a write killed half way leaves only that name, which the next write
// reuses. A symbolic link is written through to its target, the replaced file's permissions are
// kept, and where the folder allows no new file but the file itself may be written, the file is
// written in place: the new bytes over the old from its start, then cut to the new length. A file
// that may not be written (read-only to its owner, or not writable by this process) is left as
// it is with one warning naming it (PROTECTED); FAILED when nothing could be written.
enum class UserFileWrite { WRITTEN, FAILED, PROTECTED };
UserFileWrite write_user_file(const char* path, const void* data, size_t size);
// write_user_file for callers that only need to know whether the file was written.
bool write_file_atomic(const char* path, const void* data, size_t size);
// Called by the writer after each user file it wrote: in a web page it has the page store the
// user's files (IndexedDB); natively it does nothing.
void host_user_file_written();

// Removes the temporary that write_user_file leaves for path when it is killed before its
// rename (beside the name and beside the file a link names), and nothing else: only a regular
// file of exactly that name goes.
void remove_stale_temp_file(const char* path);

// Reads at most layout_size bytes of a user file (a file longer than its layout is read for its
// layout's bytes). MISSING when there is no such file, UNREADABLE when it is there but cannot be
// opened or read (errno says why); out holds what was read.
enum class UserFileRead { MISSING, READ, UNREADABLE };
UserFileRead read_user_file(const char* path, size_t layout_size, std::vector<uint8_t>& out);

// Whether the SDL 1.2 library loaded at run time is sdl12-compat (SDL 1.2's interface over
// SDL2, numbered from 1.2.50 on) rather than classic SDL 1.2. The output code works around
// the few places where the two differ.
bool host_sdl_is_compat();
