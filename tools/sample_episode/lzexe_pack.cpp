// Our own compressor for the LZEXE stream format and the MZ wrappers of the sample executable.
#include <algorithm>
#include <cstring>

#include "sample_episode/exe_writer.h"
#include "startup/bytes.h"

// wrap_packed repeats this size as a plain 232 in its layout sums and its copy, so the two must
// change together.
extern const uint8_t lzexe_loader_090[232], lzexe_loader_091[232];

// Flag words stand ahead of the data bytes they describe, so room for the first is reserved here
// and filled in once its bits are known.
LzexeStreamWriter::LzexeStreamWriter() { out_.assign(2, 0); }

// Collects flag bits from the lowest bit up. The sixteenth writes the word, low byte first, into
// its reserved place and reserves the next at the current end.
void LzexeStreamWriter::bit(int b) {
    if (b) word_ |= static_cast<uint16_t>(1u << count_);
    if (++count_ == 16) {
        out_[word_pos_] = word_ & 0xFF;
        out_[word_pos_ + 1] = word_ >> 8;
        // The decoder loads the next flag word right after taking the last bit of this one.
        word_pos_ = out_.size();
        out_.push_back(0);
        out_.push_back(0);
        word_ = 0;
        count_ = 0;
    }
}

// The flag goes before the byte here and in the copies: if it fills the word, the next word's
// place must be reserved ahead of this byte.
void LzexeStreamWriter::literal(uint8_t b) {
    bit(1);
    out_.push_back(b);
}

// Takes lengths 2 to 5 and distances 1 to 256. Length 4 is sent as 4 - 2 = 2, bits 1 and 0;
// distance 1 becomes 0xFF and 256 becomes 0x00.
void LzexeStreamWriter::short_copy(int length, int distance) {
    bit(0);
    bit(0);
    bit((length - 2) >> 1);
    bit((length - 2) & 1);
    out_.push_back(static_cast<uint8_t>(0x100 - distance));
}

// Takes lengths 3 to 256 and distances up to 8192, sent as a negative 13-bit offset. Distance 300
// gives v = 0xFED4, so lo is 0xD4 and hi is 0xF0, with its low three bits free for the length.
void LzexeStreamWriter::long_copy(int length, int distance) {
    const uint16_t v = static_cast<uint16_t>(0x10000 - distance);
    const uint8_t lo = v & 0xFF;
    const uint8_t hi = (v >> 5) & 0xF8;
    // Lengths 3 to 9 fit those three bits as 1 to 7. Longer ones leave them zero and add a byte of
    // length - 1, which is 9 to 255.
    if (length <= 9)
        long_token(lo, static_cast<uint8_t>(hi | (length - 2)));
    else
        long_token(lo, hi, length - 1);
}

void LzexeStreamWriter::long_token(uint8_t lo, uint8_t hi, int m) {
    bit(0);
    bit(1);
    out_.push_back(lo);
    out_.push_back(hi);
    // Zero in the low three bits announces the extra byte; with any other value the length is
    // already complete.
    if ((hi & 7) == 0 && m >= 0) out_.push_back(static_cast<uint8_t>(m));
}

// Patches the unfinished flag word into a copy, so the writer itself is unchanged. Flag bits not
// yet used read as zero.
std::vector<uint8_t> LzexeStreamWriter::bytes() const {
    std::vector<uint8_t> b = out_;
    b[word_pos_] = word_ & 0xFF;
    b[word_pos_ + 1] = word_ >> 8;
    return b;
}

namespace {

// The farthest distance that the 13 bits in long_copy can express.
constexpr int window = 8192;
// The longest length whose length - 1 still fits one byte.
constexpr int max_length = 256;
// Bounds the candidates tried at each position, so repetitive input stays fast at the price of
// perhaps missing a longer match.
constexpr int chain_limit = 512;

struct Match {
    int length = 0;
    int distance = 0;
};

// Finds earlier copies through hash chains: head3_ has the newest position for a hash, and prev_,
// a ring of window entries, links to older ones. It keeps a reference, so the data must outlive
// it. Call find(pos) before insert(pos), or a position would match itself at distance 0.
class MatchFinder {
public:
    explicit MatchFinder(const std::vector<uint8_t>& d)
        : d_(d), head3_(1 << 16, -1), head2_(1 << 16, -1), prev_(window, -1) {}

    Match find(int pos) const {
        Match best;
        const int n = static_cast<int>(d_.size());
        const int limit = std::min(max_length, n - pos);
        if (limit >= 3) {
            int cand = head3_[hash3(pos)];
            for (int tries = 0; cand >= 0 && pos - cand <= window && tries < chain_limit; tries++) {
                int len = 0;
                // The match may run past pos into bytes it is itself producing, so a run of one
                // byte becomes a copy at distance 1.
                while (len < limit && d_[cand + len] == d_[pos + len])
                    len++;
                // The walk goes from newest to oldest, so demanding a strictly longer match keeps
                // the nearest of equal ones.
                if (len > best.length) {
                    best.length = len;
                    best.distance = pos - cand;
                    if (len == limit) break;
                }
                const int next = prev_[cand % window];
                // Links must lead to older positions; stopping at anything else keeps the walk
                // from looping.
                if (next >= cand) break;
                cand = next;
            }
        }
        // Two bytes can only be sent by short_copy, hence the limit of 256 here.
        if (best.length < 3 && limit >= 2) {
            const int cand = head2_[hash2(pos)];
            if (cand >= 0 && pos - cand <= 256 && d_[cand] == d_[pos] && d_[cand + 1] == d_[pos + 1]) {
                best.length = 2;
                best.distance = pos - cand;
            }
        }
        if (best.length < 2) best.length = 0;
        return best;
    }

    void insert(int pos) {
        const int n = static_cast<int>(d_.size());
        // These bounds keep the hashes from reading past the end, so the last positions enter
        // fewer tables or none.
        if (pos + 1 < n) head2_[hash2(pos)] = pos;
        if (pos + 2 < n) {
            const int h = hash3(pos);
            prev_[pos % window] = head3_[h];
            head3_[h] = pos;
        }
    }

private:
    int hash2(int p) const { return d_[p] | (d_[p + 1] << 8); }
    // Different triples can share a value, which is why find compares the bytes themselves.
    int hash3(int p) const {
        return ((d_[p] << 8) ^ (d_[p + 1] << 4) ^ d_[p + 2] ^ (d_[p + 2] << 11)) & 0xFFFF;
    }

    const std::vector<uint8_t>& d_;
    std::vector<int> head3_, head2_, prev_;
};

} // namespace

std::vector<uint8_t> lzexe_compress(const std::vector<uint8_t>& data, size_t segment_interval) {
    LzexeStreamWriter w;
    MatchFinder finder(data);
    const int n = static_cast<int>(data.size());
    size_t last_marker = 0;
    int pos = 0;
    while (pos < n) {
        // An interval of 0 turns markers off. They fall only between tokens, so a copy of 256
        // bytes can delay one by up to 255 bytes.
        if (segment_interval && static_cast<size_t>(pos) - last_marker >= segment_interval) {
            w.segment_marker();
            last_marker = static_cast<size_t>(pos);
        }
        Match m = finder.find(pos);
        int advance = 1;
        // The short form is tried first because it costs 12 bits against at least 18 for a long
        // copy.
        if (m.length >= 2 && m.length <= 5 && m.distance <= 256) {
            w.short_copy(m.length, m.distance);
            advance = m.length;
        } else if (m.length >= 3) {
            w.long_copy(m.length, m.distance);
            advance = m.length;
        } else {
            w.literal(data[static_cast<size_t>(pos)]);
        }
        // Positions inside a copy are entered too, in rising order, so later matches can start
        // there.
        for (int k = 0; k < advance; k++)
            finder.insert(pos + k);
        pos += advance;
    }
    w.end_mark();
    return w.bytes();
}

// On failure out is left alone and error says why. A file_size of 0 means just as large as needed;
// a larger one leaves zeros at the end.
bool wrap_packed(const std::vector<uint8_t>& stream, size_t module_size, int loader_version, size_t file_size,
                 std::vector<uint8_t>& out, std::string& error) {
    const uint8_t* loader = loader_version == 90 ? lzexe_loader_090 : lzexe_loader_091;
    constexpr size_t header_bytes = 32;
    const size_t paragraphs = (stream.size() + 15) / 16;
    if (paragraphs > 0xFFFF) {
        error = "compressed stream too large";
        return false;
    }
    // A stream of 1000 bytes takes 63 paragraphs, so the block starts at 32 + 1008 = 1040 and
    // needed is 1288.
    const size_t info_at = header_bytes + paragraphs * 16;
    constexpr uint16_t entry_ip = 16; // the loader code follows the 16-byte information block
    const size_t needed = info_at + entry_ip + 232;
    const size_t size = file_size ? file_size : needed;
    if (needed > size) {
        error = "compressed executable takes " + std::to_string(needed) + " bytes, more than the " +
                std::to_string(size) + " of the packed size";
        return false;
    }
    ByteWriter w;
    w.fill(0, size);
    const size_t module_paragraphs = (module_size + 15) / 16;
    // Extra memory the unpacked program needs beyond the packed one, as the loader expands in place.
    const size_t grow = module_paragraphs > paragraphs ? module_paragraphs - paragraphs + 32 : 32;
    w.put_u16(0, 0x5A4D);
    // Bytes in the last 512-byte page, then the page count rounded up: 1288 gives 264 and 3.
    w.put_u16(2, static_cast<uint16_t>(size % 512));
    w.put_u16(4, static_cast<uint16_t>((size + 511) / 512));
    w.put_u16(6, 0);                                                      // no relocations
    w.put_u16(8, header_bytes / 16);                                      // header paragraphs
    w.put_u16(10, static_cast<uint16_t>(std::min<size_t>(grow, 0xFFFF))); // minimum extra paragraphs
    w.put_u16(12, 0xFFFF);                                                // maximum extra paragraphs
    w.put_u16(14, static_cast<uint16_t>(paragraphs + 0x20));              // SS: past the loader
    w.put_u16(16, 0x0080);                                                // SP
    w.put_u16(20, entry_ip);
    w.put_u16(22, static_cast<uint16_t>(paragraphs)); // CS: the loader right after the stream
    w.put_u16(24, 28);                                // relocation table offset
    w.put_u16(26, 0);                                 // overlay
    std::memcpy(w.data.data() + header_bytes, stream.data(), stream.size());
    // Information block: unpacked IP, CS, SP, SS, compressed paragraphs, expansion, loader size, checksum.
    w.put_u16(info_at + 0, 0);
    w.put_u16(info_at + 2, 0);
    // SP is 0x0800 and SS the module's size in paragraphs, which puts a 2048-byte stack right
    // behind the unpacked program.
    w.put_u16(info_at + 4, 0x0800);
    w.put_u16(info_at + 6, static_cast<uint16_t>(std::min<size_t>(module_paragraphs, 0xFFFF)));
    w.put_u16(info_at + 8, static_cast<uint16_t>(paragraphs));
    w.put_u16(info_at + 10, static_cast<uint16_t>(std::min<size_t>(grow, 0xFFFF)));
    w.put_u16(info_at + 12, static_cast<uint16_t>(entry_ip + 232));
    w.put_u16(info_at + 14, 0);
    std::memcpy(w.data.data() + info_at + entry_ip, loader, 232);
    out = std::move(w.data);
    return true;
}

// The header needs at least 2 paragraphs, as its fields reach offset 27.
std::vector<uint8_t> wrap_unpacked(const std::vector<uint8_t>& module, int header_paragraphs) {
    const size_t header = static_cast<size_t>(header_paragraphs) * 16;
    const size_t size = header + module.size();
    ByteWriter w;
    w.fill(0, header);
    w.put_u16(0, 0x5A4D);
    w.put_u16(2, static_cast<uint16_t>(size % 512));
    w.put_u16(4, static_cast<uint16_t>((size + 511) / 512));
    w.put_u16(6, 0);
    w.put_u16(8, static_cast<uint16_t>(header_paragraphs));
    // 0x0400 paragraphs are 16 KiB beyond the module, enough to hold the 0x0800-byte stack that SS
    // places behind it.
    w.put_u16(10, 0x0400);
    w.put_u16(12, 0xFFFF);
    w.put_u16(14, static_cast<uint16_t>((module.size() + 15) / 16));
    w.put_u16(16, 0x0800);
    w.put_u16(20, 0);
    w.put_u16(22, 0);
    w.put_u16(24, 28);
    w.put_u16(26, 0);
    w.bytes(module.data(), module.size());
    // A member of a local isn't moved by a plain return, so std::move saves copying the whole
    // file.
    return std::move(w.data);
}
