// Unpacks an executable packed with LZEXE 0.90 or 0.91 to the load module it expands to.
#include "episode_data/lzexe.h"

#include <cstring>

#include "startup/bytes.h"

namespace {

constexpr size_t loader_signature_size = 232;

// The compressed stream: 16-bit words of flag bits interleaved with plain bytes, in the order
// in which the decoder takes them. Every read is bounds-checked; running off the end of the
// file marks the stream as failed.
class StreamReader {
public:
    StreamReader(const uint8_t* data, size_t size, size_t start) : data_(data), size_(size), pos_(start) {
        word_ = next_word();
        count_ = 16;
    }
    bool failed() const { return failed_; }
    int bit() {
        if (word_failed_) failed_ = true;
        const int b = word_ & 1;
        // LZEXE reloads the bit word as soon as the last bit is taken, before any plain byte.
        if (--count_ == 0) {
            word_ = next_word();
            count_ = 16;
        } else {
            word_ >>= 1;
        }
        return b;
    }
    uint8_t byte() {
        if (pos_ >= size_) {
            failed_ = true;
            return 0;
        }
        return data_[pos_++];
    }

private:
    // A reload past the end is only an error once one of its bits is needed: a genuine stream
    // may end right after the word boundary.
    uint16_t next_word() {
        if (pos_ + 2 > size_) {
            pos_ = size_;
            word_failed_ = true;
            return 0;
        }
        const uint16_t w = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return w;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_;
    uint16_t word_ = 0;
    int count_ = 0;
    bool failed_ = false;
    bool word_failed_ = false;
};

} // namespace

bool lzexe_unpack(const uint8_t* file, size_t size, std::vector<uint8_t>& out, LzexeStats* stats) {
    out.clear();
    LzexeStats local;
    LzexeStats& st = stats ? *stats : local;
    st = LzexeStats();
    auto refuse = [&](const char* why) {
        st.error = why;
        out.clear();
        return false;
    };
    if (size < 28) return refuse(lzexe_error_header);

    const uint16_t signature = get_u16(file, size, 0);
    const uint16_t header_paragraphs = get_u16(file, size, 8);
    const uint16_t ip = get_u16(file, size, 20);
    const uint16_t cs = get_u16(file, size, 22);
    if (signature != 0x5A4D && signature != 0x4D5A) return refuse(lzexe_error_header);
    if (get_u16(file, size, 24) != 28 || get_u16(file, size, 26) != 0) return refuse(lzexe_error_header);

    // The loader's code segment starts with the information block; its entry point holds the
    // decompression loader, whose first 232 bytes identify the LZEXE version.
    const size_t loader = (static_cast<size_t>(header_paragraphs) + cs) * 16;
    if (loader + 16 > size || loader + ip + loader_signature_size > size) return refuse(lzexe_error_loader);
    const uint8_t* entry = file + loader + ip;
    if (std::memcmp(entry, lzexe_loader_091, loader_signature_size) == 0)
        st.loader_version = 91;
    else if (std::memcmp(entry, lzexe_loader_090, loader_signature_size) == 0)
        st.loader_version = 90;
    else
        return refuse(lzexe_error_loader);

    const uint16_t compressed_paragraphs = get_u16(file, size, loader + 8);
    if (compressed_paragraphs > static_cast<size_t>(header_paragraphs) + cs)
        return refuse(lzexe_error_header);
    const size_t start = (static_cast<size_t>(header_paragraphs) + cs - compressed_paragraphs) * 16;

    StreamReader in(file, size, start);
    out.reserve(size * 3 < lzexe_max_output ? size * 3 : lzexe_max_output);
    for (;;) {
        if (in.bit()) {
            const uint8_t b = in.byte();
            if (in.failed()) return refuse(lzexe_error_truncated);
            if (out.size() >= lzexe_max_output) return refuse(lzexe_error_too_long);
            out.push_back(b);
            st.literals++;
            continue;
        }
        int distance; // negative
        size_t length;
        if (in.bit() == 0) {
            const int b1 = in.bit();
            const int b0 = in.bit();
            length = static_cast<size_t>(b1 * 2 + b0 + 2);
            distance = static_cast<int16_t>(0xFF00 | in.byte());
            if (in.failed()) return refuse(lzexe_error_truncated);
            st.short_copies++;
        } else {
            const uint8_t lo = in.byte();
            const uint8_t hi = in.byte();
            distance = static_cast<int16_t>(0xE000 | ((hi & 0xF8) << 5) | lo);
            length = static_cast<size_t>((hi & 7) + 2);
            if (length == 2) {
                const uint8_t m = in.byte();
                if (in.failed()) return refuse(lzexe_error_truncated);
                if (m == 0) break; // end mark
                if (m == 1) {      // segment marker: the loader renormalises its pointers
                    st.segment_markers++;
                    continue;
                }
                length = static_cast<size_t>(m) + 1;
                st.long_copies_extended++;
            } else {
                st.long_copies++;
            }
            if (in.failed()) return refuse(lzexe_error_truncated);
        }
        const size_t back = static_cast<size_t>(-distance);
        if (back > out.size()) return refuse(lzexe_error_distance);
        if (out.size() + length > lzexe_max_output) return refuse(lzexe_error_too_long);
        // One byte at a time: the source may overlap the bytes being written.
        for (size_t k = 0; k < length; k++)
            out.push_back(out[out.size() - back]);
    }
    return true;
}
