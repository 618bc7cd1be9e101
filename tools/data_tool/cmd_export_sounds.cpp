// lumo-data export-sounds <episode dir> <rate> <out dir>: renders every sound of an episode as
// the game plays it and writes one WAV file per sound (sound01.wav, sound02.wav, ...).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data_tool/commands.h"
#include "episode_data/exe_format.h"
#include "episode_data/sound_format.h"
#include "startup/bytes.h"

namespace {

// Callback for read_sound_data: dir must point to the std::string that holds the directory. The
// result is null when the file can't be opened.
FILE* open_in(const char* name, void* dir) {
    return std::fopen((*static_cast<std::string*>(dir) + "/" + name).c_str(), "rb");
}

// The sound table of the episode in dir: SOUNDS.LM1 for episode 1, the copy inside LUMO2.EXE or
// LUMO3.EXE (packed or not) for the others.
bool find_sound_data(std::string dir, std::vector<uint8_t>& data, std::string& error) {
    // Episode 1 is tried first, and any failure here just moves on to the executables; the error
    // text it leaves is replaced on every failing path below. dir is a by-value copy because the
    // callback takes a non-const pointer.
    if (read_sound_data(EPISODE_1, open_in, &dir, nullptr, 0, data, error)) return true;
    for (int ep = EPISODE_2; ep <= EPISODE_3; ++ep) {
        const EpisodeInfo& info = episode_executables[ep];
        const std::string path = dir + "/" + info.exe_name;
        std::vector<uint8_t> file, module;
        // Only an executable that can't be read leads to the next episode. The first readable one
        // settles the result, so a damaged LUMO2.EXE is reported even if LUMO3.EXE is present.
        if (!read_whole_file(path.c_str(), file)) continue;
        switch (exe_load_module(file.data(), file.size(), info, module)) {
        case EXE_MODULE_OK:
            break;
        case EXE_MODULE_WRONG_SIZE:
            error = path + " is not a v1.31 executable";
            return false;
        default:
            error = path + " cannot be unpacked";
            return false;
        }
        // No file callback is needed here, as the table is taken from the unpacked module in
        // memory.
        if (read_sound_data(ep, nullptr, nullptr, module.data(), module.size(), data, error)) return true;
        error = path + ": " + error;
        return false;
    }
    error = "no SOUNDS.LM1, LUMO2.EXE or LUMO3.EXE in " + dir;
    return false;
}

// Writes the low byte first whatever the host's byte order, as WAV requires.
void put16(FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
// The low half goes first to keep the order little-endian: 0x00012345 becomes 45 23 01 00.
void put32(FILE* f, uint32_t v) {
    put16(f, uint16_t(v));
    put16(f, uint16_t(v >> 16));
}

// A minimal RIFF/WAVE file: 16-bit mono PCM.
bool write_wav(const std::string& path, int rate, const int16_t* samples, uint32_t count) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The sizes stand ahead of the samples in the file, so they are worked out from count up front
    // and no seeking back is needed.
    const uint32_t data_bytes = count * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 leading bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(f, 36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);                 // format chunk size
    put16(f, 1);                  // PCM
    put16(f, 1);                  // channels
    put32(f, uint32_t(rate));     // samples per second
    put32(f, uint32_t(rate) * 2); // bytes per second
    put16(f, 2);                  // bytes per sample frame
    put16(f, 16);                 // bits per sample
    std::fwrite("data", 1, 4, f);
    put32(f, data_bytes);
    for (uint32_t i = 0; i < count; ++i)
        put16(f, uint16_t(samples[i]));
    // Closing flushes what is still buffered, so a failure at this point must count as a failed
    // write.
    return std::fclose(f) == 0;
}

} // namespace

// Checks all of its arguments before touching any file and returns 2 for a bad one; unusable sound
// data or a failed write returns 1.
int cmd_export_sounds(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-data export-sounds <episode dir> <rate> <output dir>\n");
        return 2;
    }
    const std::string dir = argv[0];
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so a stale value would look
    // like a range error.
    errno = 0;
    const long rate_value = std::strtol(argv[1], &end, 10);
    // Refuses text without digits and text with anything after them, such as 48000Hz.
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "lumo-data: the rate \"%s\" is not a number (a rate in Hz, such as 48000)\n",
                     argv[1]);
        return 2;
    }
    // Where long is wider than int, a value can pass strtol and still not fit, so both limits are
    // checked before the cast.
    if (errno == ERANGE || rate_value > INT_MAX || rate_value < INT_MIN) {
        std::fprintf(stderr, "lumo-data: the rate \"%s\" is too large\n", argv[1]);
        return 2;
    }
    const int rate = int(rate_value);
    const std::string out = argv[2];
    // A rate too low to give even one sample per tick can't be rendered.
    if (samples_per_tick(rate) == 0) {
        std::fprintf(stderr, "lumo-data: the rate must be at least 146 Hz\n");
        return 2;
    }

    std::vector<uint8_t> data;
    std::string error;
    if (!find_sound_data(dir, data, error)) {
        std::fprintf(stderr, "lumo-data: %s\n", error.c_str());
        return 1;
    }
    // All sounds share this one buffer; each RenderedSound locates its part by first_sample and a
    // length in bytes.
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    DamagedSounds damaged;
    // A false result ends the command. Damage confined to single sounds is listed in damaged
    // instead, and the export goes on after a warning.
    if (!render_sound_data(data.data(), data.size(), rate, samples, sounds, error, &damaged)) {
        std::fprintf(stderr, "lumo-data: the sound table is damaged: %s\n", error.c_str());
        return 1;
    }
    if (!damaged.numbers.empty())
        std::fprintf(stderr, "lumo-data: warning: the sound table is damaged (%s); %s %s silent\n",
                     damaged.reason.c_str(), sound_numbers_text(damaged.numbers).c_str(),
                     damaged.numbers.size() == 1 ? "stays" : "stay");

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // Files and messages number the sounds from 1, while the vector starts at 0.
    for (size_t i = 0; i < sounds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/sound%02zu.wav", i + 1);
        // Halving the byte length gives the count of 16-bit samples: 96000 bytes are 48000
        // samples, printed below as 1.000 s at 48000 Hz.
        if (!write_wav(out + name, rate, samples.data() + sounds[i].first_sample, sounds[i].length / 2)) {
            std::fprintf(stderr, "lumo-data: cannot write %s%s\n", out.c_str(), name);
            return 1;
        }
        std::printf("sound %2zu: priority %3d, %6.3f s\n", i + 1, sounds[i].priority,
                    double(sounds[i].length / 2) / rate);
    }
    std::printf("wrote %zu sounds to %s\n", sounds.size(), out.c_str());
    return 0;
}
