// LZEXE unpacking: the generated executables of every episode with both loaders, hand-made
// streams for each kind of token, and damaged files, which must be refused without any read
// or write outside the buffers (the sanitizer build checks that part).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "episode_data/episode_image.h"
#include "sample_episode/exe_writer.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "support/no_file_override.h"

// A const array at namespace scope has internal linkage unless declared extern, so these
// declarations must stay at global scope, outside the unnamed namespace below. The size 232 is
// repeated in the checksum calls and must change with them.
extern const uint8_t lzexe_loader_090[232], lzexe_loader_091[232];

namespace {

// Works bit by bit without a table: start from all ones, fold in one byte at a time, complement at
// the end. With n = 0 the result is ~0xFFFFFFFF, which is 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        // The mask 0 - (c & 1) is all ones when the bit about to be shifted out is set and zero
        // otherwise, so the polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; k++)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Puts a bare token stream into an executable with the chosen loader, so that a test can decide on
// single tokens and still go through lzexe_unpack. The caller's stream must already contain its
// end mark if it is meant to have one.
std::vector<uint8_t> packed(const std::vector<uint8_t>& stream, int loader = 91) {
    std::vector<uint8_t> file;
    std::string error;
    // An ASSERT cannot be used here because it returns without a value. After a failure the test
    // goes on with whatever is in the file vector.
    EXPECT_TRUE(wrap_packed(stream, 0, loader, 0, file, error)) << error;
    return file;
}

// The output comes back as a string built from iterators, so zero bytes in it are kept and
// compared. Success is reported through ok; callers check it in a separate statement after the
// call.
std::string unpack_text(const std::vector<uint8_t>& file, bool& ok, LzexeStats* stats = nullptr) {
    std::vector<uint8_t> out;
    ok = lzexe_unpack(file.data(), file.size(), out, stats);
    return std::string(out.begin(), out.end());
}

} // namespace

TEST(LzexeLoader, EmbeddedSignaturesAreTheTwoLoaders) {
    // The checksums pin every byte of both loaders, so an accidental edit to either table is
    // noticed even if packing and unpacking still agree with each other.
    EXPECT_EQ(crc32(lzexe_loader_090, 232), 0x2CE51973u);
    EXPECT_EQ(crc32(lzexe_loader_091, 232), 0x76E4936Cu);
    // The two loaders share their first 20 bytes and part at index 20, so a comparison that stops
    // earlier cannot tell version 0.90 from 0.91.
    EXPECT_EQ(std::vector<uint8_t>(lzexe_loader_090, lzexe_loader_090 + 20),
              std::vector<uint8_t>(lzexe_loader_091, lzexe_loader_091 + 20));
    EXPECT_NE(lzexe_loader_090[20], lzexe_loader_091[20]);
}

TEST(LzexeUnpack, GeneratedExecutablesOfEveryEpisodeAndLoader) {
    // Both arrays are indexed by the zero-based episode number. The same sizes stand in the
    // EpisodeInfoRows test and must change together with these.
    const size_t packed_sizes[3] = {51190, 58335, 61599};
    const size_t unpacked_sizes[3] = {100484, 118672, 127616};
    for (int episode = EPISODE_1; episode < EPISODE_COUNT; episode++) {
        SCOPED_TRACE("episode " + std::to_string(episode + 1));
        std::vector<uint8_t> module;
        std::string error;
        // The load module is the reference for both kinds of executable: the packed one must
        // unpack to it, and the unpacked one must hold it right after its header.
        ASSERT_TRUE(build_load_module(episode, module, error)) << error;
        for (int loader : {90, 91}) {
            std::vector<uint8_t> exe, out;
            ASSERT_TRUE(build_episode_exe(episode, true, loader, exe, error)) << error;
            // The size is expected to be the same for both loaders, as the game accepts one packed
            // size per episode.
            EXPECT_EQ(exe.size(), packed_sizes[episode]);
            LzexeStats st;
            ASSERT_TRUE(lzexe_unpack(exe.data(), exe.size(), out, &st)) << st.error;
            EXPECT_EQ(st.loader_version, loader);
            // Comparing inside EXPECT_TRUE makes a failure print the two sizes instead of the
            // contents of two large vectors.
            EXPECT_TRUE(out == module) << "unpacked " << out.size() << " bytes, module " << module.size();
            // The compressor uses every kind of token, so the generated files exercise them all.
            EXPECT_GT(st.literals, 1000u);
            EXPECT_GT(st.short_copies, 100u);
            EXPECT_GT(st.long_copies, 100u);
            EXPECT_GT(st.long_copies_extended, 100u);
            EXPECT_GE(st.segment_markers, 10u);
        }
        std::vector<uint8_t> exe, out;
        ASSERT_TRUE(build_episode_exe(episode, false, 91, exe, error)) << error;
        EXPECT_EQ(exe.size(), unpacked_sizes[episode]);
        // The word at offset 8 gives the header length in paragraphs of 16 bytes, so a value of 2
        // would put the program at byte 32.
        const size_t header = get_u16(exe.data(), exe.size(), 8) * 16u;
        EXPECT_TRUE(std::vector<uint8_t>(exe.begin() + static_cast<long>(header), exe.end()) == module);
        // An unpacked executable has no loader at its entry point.
        LzexeStats st;
        EXPECT_FALSE(lzexe_unpack(exe.data(), exe.size(), out, &st));
        EXPECT_EQ(st.error, lzexe_error_loader);
    }
}

TEST(LzexeUnpack, HandMadeStreams) {
    // The build member is a plain function pointer, so the lambdas in the table cannot capture
    // anything. That is why they repeat the loops that make their data.
    struct Case {
        const char* what;
        void (*build)(LzexeStreamWriter&);
        std::string expected;
    };
    // All 256 byte values in order. This is just enough output for a copy from 256 back, and each
    // byte shows by its value which position it was copied from.
    const std::string ab256 = [] {
        std::string s;
        for (int i = 0; i < 256; i++)
            s += static_cast<char>(i);
        return s;
    }();
    // A short copy stores 256 minus the distance: distance 1 becomes 0xFF and distance 256 becomes
    // 0. Overlapping copies must go byte by byte, since they read what they have just written: X
    // plus five copies from 1 back gives six X, and abc plus ten from 3 back gives 13 characters.
    const Case cases[] = {
        {"literals only", [](LzexeStreamWriter& w) { w.literal('A'), w.literal('B'); }, "AB"},
        {"empty stream", [](LzexeStreamWriter&) {}, ""},
        {"overlapping short copy: X then distance byte 0xFF, length 5",
         [](LzexeStreamWriter& w) { w.literal('X'), w.short_copy(5, 1); }, "XXXXXX"},
        {"short copy of length 2 from 2 back",
         [](LzexeStreamWriter& w) { w.literal('a'), w.literal('b'), w.short_copy(2, 2); }, "abab"},
        {"short copy from 256 back (distance byte 0)",
         [](LzexeStreamWriter& w) {
             for (int i = 0; i < 256; i++)
                 w.literal(static_cast<uint8_t>(i));
             // The copy starts at the very first output byte and yields 0, 1, 2. The expected
             // string needs its explicit length of 3, because a C string would end at the leading
             // zero.
             w.short_copy(3, 256);
         },
         ab256 + std::string("\x00\x01\x02", 3)},
        {"long copy of length 9 in the distance word",
         [](LzexeStreamWriter& w) {
             for (int i = 0; i < 256; i++)
                 w.literal(static_cast<uint8_t>(i));
             // Nine is the longest copy whose length fits into the three length bits of the
             // distance word (7 + 2). From ten on, a separate length byte follows, as in the next
             // case.
             w.long_copy(9, 256);
         },
         ab256 + ab256.substr(0, 9)},
        {"long copy with a length byte, overlapping",
         [](LzexeStreamWriter& w) { w.literal('a'), w.literal('b'), w.literal('c'), w.long_copy(10, 3); },
         "abcabcabcabca"},
        {"long copy of 256 from 8192 back",
         [](LzexeStreamWriter& w) {
             // A copy from 8192 back needs 8192 bytes of output before it. With exactly that many,
             // the copy begins at output byte 0, the farthest valid place.
             for (int i = 0; i < 8192; i++)
                 w.literal(static_cast<uint8_t>(i * 7));
             w.long_copy(256, 8192);
         },
         [] {
             // Builds the same bytes as the stream's literals, i * 7 cut to eight bits: i = 37
             // gives 259, stored as 3. The copy then appends the first 256 of them again.
             std::string s;
             for (int i = 0; i < 8192; i++)
                 s += static_cast<char>(i * 7);
             return s + s.substr(0, 256);
         }()},
        {"segment marker (length byte 1) produces nothing",
         [](LzexeStreamWriter& w) { w.literal('A'), w.segment_marker(), w.segment_marker(), w.literal('B'); },
         "AB"},
        {"distance bytes of a segment marker do not matter",
         [](LzexeStreamWriter& w) { w.literal('A'), w.long_token(0x12, 0x30, 1), w.literal('B'); }, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LzexeStreamWriter w;
        c.build(w);
        // The end mark is added here for every case, so the builders hold only the tokens under
        // test and the empty stream consists of the end mark alone.
        w.end_mark();
        // The token format does not depend on the loader, so the same bytes must unpack to the
        // same text under both versions.
        for (int loader : {90, 91}) {
            bool ok;
            LzexeStats st;
            EXPECT_EQ(unpack_text(packed(w.bytes(), loader), ok, &st), c.expected);
            EXPECT_TRUE(ok) << st.error;
        }
    }
}

// The flag word is reloaded as soon as its last bit is taken, before the next plain byte: runs
// of literals of every length across several words come out right.
TEST(LzexeUnpack, FlagWordBoundaries) {
    // Each round moves the end mark along, so it falls at many different places in the flag words.
    // With n = 0 the end mark is the only token.
    for (int n = 0; n <= 50; n++) {
        LzexeStreamWriter w;
        std::string expected;
        for (int i = 0; i < n; i++) {
            w.literal(static_cast<uint8_t>('a' + i % 26));
            expected += static_cast<char>('a' + i % 26);
            // A literal takes one flag bit and a short copy four, so seven literals and one copy
            // take 11. As 11 and 16 have no common factor, the copies start at shifting places and
            // some straddle two flag words. At n = 50 the seven copies bring the total to 78 bits
            // before the end mark.
            if (i % 7 == 3) {
                w.short_copy(2, 1);
                // Both substr calls are evaluated before anything is appended, so each gives the
                // last byte as it was before the copy. After the literals abcd the text becomes
                // abcddd.
                expected += expected.substr(expected.size() - 1) + expected.substr(expected.size() - 1);
            }
        }
        w.end_mark();
        bool ok;
        EXPECT_EQ(unpack_text(packed(w.bytes()), ok), expected) << n << " literals";
        EXPECT_TRUE(ok);
    }
}

TEST(LzexeUnpack, CompressorRoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // The 70000 zeros go past 65536 bytes, so this case covers output larger than one 64 KB
    // segment as well as very long runs.
    std::vector<uint8_t> noise(20000), zeros(70000, 0), mixed;
    uint32_t s = 1;
    // A linear congruential generator with a fixed seed gives the same noise in every run. The top
    // byte is taken because the low bits of such a generator repeat after short periods. The first
    // byte is 1103527590 >> 24 = 65.
    for (auto& b : noise)
        b = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24);
    // Each stretch of 251 bytes begins with 50 bytes of noise and goes on with the slowly rising
    // value i / 300, so literals and runs alternate. For i = 600 the remainder is 98, which gives
    // the plain value 2.
    for (int i = 0; i < 30000; i++)
        mixed.push_back(static_cast<uint8_t>(i % 251 < 50 ? noise[i % 977] : i / 300));
    const Case cases[] = {
        {"empty", {}}, {"one byte", {42}}, {"noise", noise}, {"zeros", zeros}, {"mixed", mixed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out;
        // The second argument is the distance between segment markers in input bytes, here 4096.
        // The marker count expected below is worked out from it.
        const std::vector<uint8_t> file = packed(lzexe_compress(c.data, 0x1000));
        LzexeStats st;
        ASSERT_TRUE(lzexe_unpack(file.data(), file.size(), out, &st)) << st.error;
        EXPECT_TRUE(out == c.data);
        // A marker stands between blocks and none follows the last one: 70000 zeros give 69999 /
        // 4096 = 17, and exactly 4096 bytes would give 0. The empty case is separate because
        // size() - 1 would wrap round to a huge unsigned number.
        EXPECT_EQ(st.segment_markers, c.data.empty() ? 0u : (c.data.size() - 1) / 0x1000);
    }
}

TEST(LzexeUnpack, DamagedAndForeignFilesAreRefused) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(build_episode_exe(0, true, 91, good, error)) << error;
    // The code segment at offset 22 counts paragraphs from the end of the header, so adding the
    // header paragraphs gives its place in the file. The packer's information block starts there,
    // and the entry offset at 20 leads past it to the loader.
    const size_t loader_at =
        (get_u16(good.data(), good.size(), 8) + get_u16(good.data(), good.size(), 22)) * 16u;
    const size_t entry = loader_at + get_u16(good.data(), good.size(), 20);

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    };
    std::vector<Case> cases;
    // Works on a fresh copy of the good file, so each case has only one thing wrong. The value is
    // stored low byte first, as the header words are.
    auto patched = [&](const char* what, size_t at, uint16_t v, const char* why) {
        std::vector<uint8_t> f = good;
        f[at] = v & 0xFF;
        f[at + 1] = v >> 8;
        cases.push_back({what, f, why});
    };
    // Both bytes become M, so the first letter of the signature is still right and only the second
    // is wrong.
    patched("wrong signature", 0, 0x4D4D, lzexe_error_header);
    patched("relocation table at 30", 24, 30, lzexe_error_header);
    patched("overlay 1", 26, 1, lzexe_error_header);
    patched("entry point moved off the loader", 20, 17, lzexe_error_loader);
    // 0xF000 paragraphs are 983040 bytes, far beyond the end of the file. The position has to be
    // checked before any loader byte is compared.
    patched("code segment beyond the file", 22, 0xF000, lzexe_error_loader);
    // The word at offset 8 of the information block is the length of the packed data in
    // paragraphs. The stream start is found by counting back from the code segment, so this value
    // would put it before the file.
    patched("compressed size larger than the program", loader_at + 8, 0xFFFF, lzexe_error_header);
    {
        std::vector<uint8_t> f = good;
        // The changed byte lies 100 bytes into the loader, so the test fails if only the beginning
        // of the loader is compared.
        f[entry + 100] ^= 0x55;
        cases.push_back({"one loader byte changed", f, lzexe_error_loader});
    }
    {
        // Only 100 of the loader's 232 bytes are left, so the remaining length has to be checked
        // before the comparison.
        std::vector<uint8_t> f(good.begin(), good.begin() + static_cast<long>(entry + 100));
        cases.push_back({"file cut inside the loader", f, lzexe_error_loader});
    }
    // The header words used here reach up to offset 26, which takes 28 bytes. A file of 20 bytes
    // must be refused before they are read.
    cases.push_back({"too short for a header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
                     lzexe_error_header});
    {
        LzexeStreamWriter w;
        w.literal('a');
        // Only one byte has been written when the copy asks for distance 2, so its source lies one
        // byte before the output. This is the smallest possible overreach.
        w.short_copy(2, 2);
        w.end_mark();
        cases.push_back({"short copy from before the start", packed(w.bytes()), lzexe_error_distance});
    }
    {
        LzexeStreamWriter w;
        for (int i = 0; i < 100; i++)
            w.literal('a');
        // With 100 bytes of output, a distance of 8000 is valid as a token but reaches far before
        // the start. The long form needs its own case beside the short one.
        w.long_copy(20, 8000);
        w.end_mark();
        cases.push_back({"long copy from before the start", packed(w.bytes()), lzexe_error_distance});
    }
    {
        // Output that grows for ever: one literal, then copies of itself without an end mark.
        LzexeStreamWriter w;
        w.literal('a');
        // The tokens stand for 1 + 4200 * 256 = 1075201 bytes, a little over 1 MiB. The count must
        // stay above the unpacker's output limit; otherwise the stream would run out first and a
        // different error would be reported.
        for (int i = 0; i < 4200; i++)
            w.long_copy(256, 1);
        cases.push_back({"stream that never ends", packed(w.bytes()), lzexe_error_too_long});
    }
    {
        // A stream without an end mark, with enough output for any copy distance, runs through the
        // information block and the loader (taken as tokens) into the end of the file.
        LzexeStreamWriter w;
        w.literal('a');
        // This gives 1 + 40 * 256 = 10241 bytes of output, more than the largest distance of 8192.
        // Whatever the loader bytes mean as tokens, no copy can then fail for its distance and
        // hide the error being tested.
        for (int i = 0; i < 40; i++)
            w.long_copy(256, 1);
        for (int loader : {90, 91})
            cases.push_back(
                {"stream that runs off the file", packed(w.bytes(), loader), lzexe_error_truncated});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The vector starts with some contents to show that a refused file leaves it empty and not
        // with old or partly unpacked data.
        std::vector<uint8_t> out{1, 2, 3};
        LzexeStats st;
        EXPECT_FALSE(lzexe_unpack(c.file.data(), c.file.size(), out, &st));
        // Both sides are char pointers, so EXPECT_EQ compares addresses. The unpacker must hand
        // out the shared message constant itself; an equal text stored elsewhere would fail.
        EXPECT_EQ(st.error, c.error) << (st.error ? st.error : "(none)");
        EXPECT_TRUE(out.empty());
    }
}

namespace {

// Loading through the episode's data directory, GAMEDATA/LUMOn/ under a scratch working dir.
class EpisodeFiles : public ScratchDir {
protected:
    // The base class comes first, so the scratch directory is in place before the test body uses
    // relative paths. The rows must be filled in because without them no episode is found.
    void SetUp() override {
        ScratchDir::SetUp();
        fill_episode_info();
    }
    // The image and the rows are global, so they are reset before the directory is given up and
    // nothing leaks into the next test.
    void TearDown() override {
        episode_image_reset();
        ScratchDir::TearDown();
    }
    // Paths are relative to the scratch directory, so ep 0 becomes GAMEDATA/LUMO1/LUMO1.EXE.
    // Creating a directory that exists is no error, which lets a loop replace the file case after
    // case.
    static void put_exe(int ep, const std::vector<uint8_t>& data) {
        const std::string dir = "GAMEDATA/LUMO" + std::to_string(ep + 1);
        std::filesystem::create_directories(dir);
        write_file(dir + "/LUMO" + std::to_string(ep + 1) + ".EXE", std::string(data.begin(), data.end()));
    }
};

} // namespace

TEST_F(EpisodeFiles, EpisodeInfoRows) {
    const EpisodeInfo expected[3] = {
        {"LUMO1.EXE", 51190, 100484}, {"LUMO2.EXE", 58335, 118672}, {"LUMO3.EXE", 61599, 127616}};
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ep++) {
        // EXPECT_STREQ compares the characters of the names; EXPECT_EQ would compare the two
        // pointers.
        EXPECT_STREQ(episode_image.episode_info[ep].exe_name, expected[ep].exe_name);
        EXPECT_EQ(episode_image.episode_info[ep].packed_size, expected[ep].packed_size);
        EXPECT_EQ(episode_image.episode_info[ep].unpacked_size, expected[ep].unpacked_size);
    }
}

TEST_F(EpisodeFiles, ResetForgetsTheImageAndTheRowsAsAtProgramStart) {
    std::vector<uint8_t> exe;
    std::string error;
    ASSERT_TRUE(build_episode_exe(EPISODE_2, false, 91, exe, error)) << error;
    put_exe(EPISODE_2, exe);
    ASSERT_TRUE(load_episode_image(EPISODE_2));
    // The file stays on disk through the reset. The refusals below therefore come from the empty
    // row alone, and the last load succeeds without writing the file again.
    episode_image_reset();
    EXPECT_EQ(episode_image.EpisodeImage, nullptr);
    EXPECT_EQ(episode_image.episode_image_size, 0u);
    // Until start-up fills the rows in again, no episode is found.
    EXPECT_EQ(episode_image.episode_info[EPISODE_2].exe_name, nullptr);
    EXPECT_FALSE(episode_present(EPISODE_2));
    EXPECT_FALSE(load_episode_image(EPISODE_2));
    fill_episode_info();
    EXPECT_TRUE(load_episode_image(EPISODE_2));
}

TEST_F(EpisodeFiles, LoadsPackedAndUnpackedAndRefusesOtherFiles) {
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ep++) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        std::vector<uint8_t> module, packed_exe, unpacked_exe;
        std::string error;
        ASSERT_TRUE(build_load_module(ep, module, error)) << error;
        ASSERT_TRUE(build_episode_exe(ep, true, 90, packed_exe, error)) << error;
        ASSERT_TRUE(build_episode_exe(ep, false, 91, unpacked_exe, error)) << error;

        // Nothing has been written for this episode yet, so both calls see a missing file. These
        // checks must stay before the first put_exe.
        EXPECT_FALSE(episode_present(ep));
        EXPECT_FALSE(load_episode_image(ep)); // missing

        // A refused file is logged with its path and why (the screen only says none was found).
        struct Case {
            const char* what;
            std::vector<uint8_t> file;
            bool loads;
            std::string why; // after "<path> refused: "; empty: nothing logged
        };
        const EpisodeInfo& info = episode_image.episode_info[ep];
        const std::string path = "GAMEDATA/LUMO" + std::to_string(ep + 1) + "/" + info.exe_name;
        // Rebuilds the expected message from the row's own sizes. For episode 1 with one byte too
        // many it names 100485 against 51190 and 100484.
        auto sized_wrong = [&](size_t size) {
            return "it is " + std::to_string(size) + " bytes long, not the " +
                   std::to_string(info.packed_size) + " bytes of the packed or the " +
                   std::to_string(info.unpacked_size) + " of the unpacked v1.31 executable.";
        };
        // The size here is that of the program without its header, measured against the place
        // where the episode's tables end.
        auto too_short = [&](size_t size) {
            return "it holds only " + std::to_string(size) +
                   " bytes of program, too few for the game's tables (" +
                   std::to_string(episode_layouts[ep].tables_end) + ").";
        };
        std::vector<Case> cases = {{"packed", packed_exe, true, ""}, {"unpacked", unpacked_exe, true, ""}};
        std::vector<uint8_t> longer = unpacked_exe;
        // One byte more and, below, one byte less show that the size must match exactly in both
        // directions.
        longer.push_back(0);
        cases.push_back({"unpacked plus one byte", longer, false, sized_wrong(longer.size())});
        std::vector<uint8_t> shorter(packed_exe.begin(), packed_exe.end() - 1);
        cases.push_back({"packed minus one byte", shorter, false, sized_wrong(shorter.size())});
        cases.push_back({"empty", {}, false, sized_wrong(0)});
        std::vector<uint8_t> foreign = packed_exe;
        // Counts 32 bytes of header, 16 of information block and 40 into the loader. Flipping one
        // bit keeps the size, so the file passes the size check and is refused only by the
        // unpacker.
        foreign[get_u16(foreign.data(), foreign.size(), 22) * 16 + 32 + 16 + 40] ^= 1; // inside the loader
        cases.push_back(
            {"packed size, not an LZEXE loader", foreign, false,
             "it has the packed size, but unpacking it failed: no LZEXE 0.90 or 0.91 loader at the "
             "entry point."});
        std::vector<uint8_t> cut_stream = packed_exe;
        // The packed data ends where the code segment begins, so its start is header plus code
        // segment minus packed length, all in paragraphs. If the last two were equal, a header of
        // 2 paragraphs would put the stream at byte 32.
        const size_t stream = (get_u16(cut_stream.data(), cut_stream.size(), 8) +
                               get_u16(cut_stream.data(), cut_stream.size(), 22) -
                               get_u16(cut_stream.data(), cut_stream.size(),
                                       (get_u16(cut_stream.data(), cut_stream.size(), 8) +
                                        get_u16(cut_stream.data(), cut_stream.size(), 22)) *
                                               16 +
                                           8)) *
                              16;
        // A flag word of zero starts with a short copy of length 2, and a distance byte of zero
        // means 256 back. Nothing has been written at that point, so the very first token fails.
        std::fill(cut_stream.begin() + long(stream), cut_stream.begin() + long(stream) + 64, 0x00);
        cases.push_back(
            {"packed size, a copy from before the output", cut_stream, false,
             "it has the packed size, but unpacking it failed: a copy reaches before the start of the "
             "output."});
        // Accepted sizes whose program is too short for the game's tables.
        std::vector<uint8_t> big_header = unpacked_exe;
        // 1000 is 0x03E8, stored low byte first. The header then claims 16000 bytes of an
        // otherwise unchanged file, which leaves 100484 - 16000 = 84484 bytes of program in
        // episode 1.
        big_header[8] = 0xE8; // 1000 header paragraphs
        big_header[9] = 0x03;
        cases.push_back({"unpacked size, header of 1000 paragraphs", big_header, false,
                         too_short(unpacked_exe.size() - 16000)});
        std::vector<uint8_t> short_program;
        // A valid packed file with only the first 50000 bytes of the module, brought to the
        // accepted packed size. Size check and unpacking both succeed, so only the check against
        // the tables can refuse it.
        std::vector<uint8_t> part(module.begin(), module.begin() + 50000);
        ASSERT_TRUE(
            wrap_packed(lzexe_compress(part), part.size(), 91, packed_exe.size(), short_program, error));
        cases.push_back({"packed size, unpacks to 50000 bytes", short_program, false, too_short(50000)});

        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            put_exe(ep, c.file);
            // For a readable file, presence depends on the size alone. Files damaged inside still
            // count as present and are refused only when they are loaded.
            const bool sized = c.file.size() == packed_exe.size() || c.file.size() == unpacked_exe.size();
            EXPECT_EQ(episode_present(ep), sized);
            testing::internal::CaptureStderr();
            EXPECT_EQ(load_episode_image(ep), c.loads);
            // The whole error output is compared, so one extra line would fail the test. A
            // successful load must print nothing.
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      c.why.empty() ? "" : "Warning: " + path + " refused: " + c.why + "\n");
            if (c.loads) {
                ASSERT_EQ(episode_image.episode_image_size, module.size());
                EXPECT_EQ(std::memcmp(episode_image.EpisodeImage, module.data(), module.size()), 0);
                // The image is a block from the C heap, so it is released with free. Pointer and
                // size are cleared to let the next case start without an image.
                std::free(episode_image.EpisodeImage);
                episode_image.EpisodeImage = nullptr;
                episode_image.episode_image_size = 0;
            }
        }
        std::filesystem::remove_all("GAMEDATA");
    }
}

// An executable that is there but cannot be read is refused like a damaged one, and the log says
// why; only a missing one says nothing.
TEST_F(EpisodeFiles, UnreadableExecutablesAreRefusedWithTheReason) {
    // Opening a directory for reading works and only the read fails, hence "read" in one message
    // and "opened" in the others. The link's target is relative to the link's own directory, so it
    // points to itself. The texts in parentheses are the system's error strings.
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* why;
    } cases[] = {
        {"missing", [](const std::string&) {}, nullptr},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "it cannot be read (Is a directory)."},
        {"no read permission",
         [](const std::string& p) {
             // The file has the exact packed size of episode 1, so its size cannot be the reason
             // for the refusal. The temporary stream closes at the end of the statement, before
             // the permissions are changed.
             std::ofstream(p) << std::string(51190, 'x');
             std::filesystem::permissions(p, std::filesystem::perms::owner_write);
         },
         "it cannot be opened (Permission denied)."},
        {"a symbolic link loop",
         [](const std::string& p) { std::filesystem::create_symlink("LUMO1.EXE", p); },
         "it cannot be opened (Too many levels of symbolic links)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("GAMEDATA");
        std::filesystem::create_directories("GAMEDATA/LUMO1");
        c.make("GAMEDATA/LUMO1/LUMO1.EXE");
        WITHOUT_FILE_OVERRIDE(no_override); // root reads any file otherwise
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_episode_image(EPISODE_1));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.why ? std::string("Warning: GAMEDATA/LUMO1/LUMO1.EXE refused: ") + c.why + "\n" : "");
        // This holds for the file without read permission too, although its size is right: a file
        // that cannot be read does not count as present.
        EXPECT_FALSE(episode_present(EPISODE_1));
    }
}
