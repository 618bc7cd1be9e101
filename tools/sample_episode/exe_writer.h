// The sample episode's executable: its load module (our own content with every game table at
// its fixed offset) and the two file forms, unpacked (MZ header + load module) and packed with
// our own LZEXE-format compressor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes an LZEXE stream token by token: 16-bit words of flag bits interleaved with plain
// bytes in the order the decoder takes them (a new flag word is reserved as soon as the
// previous one is full).
class LzexeStreamWriter {
public:
    LzexeStreamWriter();
    void literal(uint8_t b);
    void short_copy(int length, int distance); // length 2..5, distance 1..256 back
    void long_copy(int length, int distance);  // length 3..256, distance 1..8192 back
    // A long-copy token with the given distance bytes and, when the length bits of hi are 0,
    // the length byte m (0 ends the stream, 1 is a segment marker).
    void long_token(uint8_t lo, uint8_t hi, int m = -1);
    void segment_marker() { long_token(0, 0, 1); }
    void end_mark() { long_token(0, 0, 0); }
    // The stream so far, with the current flag word flushed.
    std::vector<uint8_t> bytes() const;

private:
    void bit(int b);
    std::vector<uint8_t> out_;
    size_t word_pos_ = 0;
    uint16_t word_ = 0;
    int count_ = 0;
};

// Compresses data into a complete stream (with the end mark), with a segment marker whenever
// the output has grown by segment_interval bytes since the last one.
std::vector<uint8_t> lzexe_compress(const std::vector<uint8_t>& data, size_t segment_interval = 0x2000);

// A packed executable around stream: MZ header of 2 paragraphs (relocation table at 28,
// overlay 0), the stream padded to whole paragraphs, the 8-word information block, the loader
// signature of loader_version (90 or 91) at the entry point, then zero padding up to
// file_size (0: no padding). module_size is the unpacked load module's size, for the header's
// memory fields. False when the pieces do not fit file_size.
bool wrap_packed(const std::vector<uint8_t>& stream, size_t module_size, int loader_version, size_t file_size,
                 std::vector<uint8_t>& out, std::string& error);

// An unpacked executable: an MZ header of header_paragraphs, then the load module.
std::vector<uint8_t> wrap_unpacked(const std::vector<uint8_t>& module, int header_paragraphs = 32);

// The load module of our sample executable for episode (0..2), of the size that makes the
// unpacked executable exactly its v1.31 size. False when a piece does not fit its place.
bool build_load_module(int episode, std::vector<uint8_t>& module, std::string& error);

// The whole executable, packed or unpacked, at its exact v1.31 size.
bool build_episode_exe(int episode, bool packed, int loader_version, std::vector<uint8_t>& out,
                       std::string& error);

// The 7-byte header and 4000 bytes of text cells of the exit screen shown when quitting.
std::vector<uint8_t> sample_exit_screen(int episode);
