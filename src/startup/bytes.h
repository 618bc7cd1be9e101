// Bounds-checked little-endian byte reading and writing for the game's file formats, shared by
// the loaders and the sample-episode generator, and the one reader of whole files.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

// Reads from a fixed buffer. A read past the end yields 0 and sets failed; nothing outside the
// buffer is ever touched.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool failed() const { return failed_; }
    bool seek(size_t p) {
        if (p > size_) {
            failed_ = true;
            return false;
        }
        pos_ = p;
        return true;
    }
    uint8_t u8() {
        if (pos_ >= size_) {
            failed_ = true;
            return 0;
        }
        return data_[pos_++];
    }
    uint16_t u16() {
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    bool bytes(void* out, size_t n) {
        if (n > remaining()) {
            failed_ = true;
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Little-endian accessors on a buffer with a bounds check; out-of-range reads give 0.
inline uint16_t get_u16(const uint8_t* p, size_t size, size_t at) {
    return at + 2 <= size ? static_cast<uint16_t>(p[at] | (p[at + 1] << 8)) : 0;
}
inline uint32_t get_u32(const uint8_t* p, size_t size, size_t at) {
    return at + 4 <= size ? get_u16(p, size, at) | (static_cast<uint32_t>(get_u16(p, size, at + 2)) << 16)
                          : 0;
}

// Appends little-endian values to a growing buffer, or stores them at a position.
class ByteWriter {
public:
    std::vector<uint8_t> data;
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    void fill(uint8_t v, size_t n) { data.insert(data.end(), n, v); }
    size_t size() const { return data.size(); }
    void put_u16(size_t at, uint16_t v) {
        if (at + 2 > data.size()) data.resize(at + 2);
        data[at] = v & 0xFF;
        data[at + 1] = v >> 8;
    }
    void put_u32(size_t at, uint32_t v) {
        put_u16(at, v & 0xFFFF);
        put_u16(at + 2, v >> 16);
    }
};

// ---- Whole files ----

// No file of the game comes near this size; a larger one is refused rather than read into memory.
constexpr size_t max_file_bytes = size_t(64) << 20;

// The size of an open file, taken only from a regular file: a directory's or a device's "size"
// is no count of bytes to read. False otherwise, with errno EISDIR for a directory and ENODEV
// for any other kind of file (see file_error_text). A stream without a descriptor (one held in
// memory) is sized by seeking to its end and back.
inline bool regular_file_size(FILE* f, size_t& size) {
    const int fd = fileno(f);
    if (fd < 0) {
        const long at = std::ftell(f);
        if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
        const long end = std::ftell(f);
        if (std::fseek(f, at, SEEK_SET) != 0 || end < 0) return false;
        size = static_cast<size_t>(end);
        return true;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return false;
    }
    size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

// Why a file could not be read, for messages: the system's text for errno, except that ENODEV
// (as regular_file_size sets it) says what it means here.
inline std::string file_error_text(int err) {
    return err == ENODEV ? "not a regular file" : std::strerror(err);
}

// Reads the rest of an open file into out (replacing its content), up to its end: nothing is sized
// first, so a pipe reads as well as a file. False when the file cannot be read (a directory, a read
// error), holds more than limit bytes or does not fit in memory; errno then says why (EFBIG for
// the limit, ENOMEM for memory), and out holds what was read.
inline bool read_whole_file(FILE* f, std::vector<uint8_t>& out, size_t limit = max_file_bytes) {
    out.clear();
    errno = 0;
    try {
        uint8_t chunk[16384];
        for (;;) {
            const size_t n = std::fread(chunk, 1, sizeof chunk, f);
            if (n > limit - out.size()) {
                errno = EFBIG;
                return false;
            }
            out.insert(out.end(), chunk, chunk + n);
            if (n < sizeof chunk) break;
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    if (std::ferror(f)) {
        if (errno == 0) errno = EIO;
        return false;
    }
    return true;
}

// Reads the whole file at path; false when it cannot be opened or read, with errno saying why.
inline bool read_whole_file(const char* path, std::vector<uint8_t>& out, size_t limit = max_file_bytes) {
    out.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    const bool ok = read_whole_file(f, out, limit);
    const int why = errno;
    std::fclose(f);
    errno = why;
    return ok;
}

// Opens a file of a set (an episode's data directory, files held in memory) by its name for
// reading; null when it is missing. context is the opener's own.
typedef FILE* (*FileOpener)(const char* name, void* context);
