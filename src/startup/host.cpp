// Placeholder until the host services module is written.
#include "startup/host.h"
void host_log(int, const char*, ...) {}
void set_data_dir(int) {}
FILE* open_data_file(const char*) { return nullptr; }
const char* data_file_path(const char* name) { return name; }
size_t file_read8(void* b, size_t n, FILE* f) { return fread(b, 1, n, f); }
size_t file_read16(void* b, size_t n, FILE* f) { return fread(b, 2, n, f); }
size_t file_read32(void* b, size_t n, FILE* f) { return fread(b, 4, n, f); }
size_t file_write8(const void* b, size_t n, FILE* f) { return fwrite(b, 1, n, f); }
size_t file_write16(const void* b, size_t n, FILE* f) { return fwrite(b, 2, n, f); }
size_t file_write32(const void* b, size_t n, FILE* f) { return fwrite(b, 4, n, f); }
bool write_file_atomic(const char*, const void*, size_t) { return false; }
