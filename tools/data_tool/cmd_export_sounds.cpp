// lumo-data export-sounds <episode dir> <rate> <out dir>: renders every sound of an episode as
// the game plays it and writes one WAV file per sound (sound01.wav, sound02.wav, ...).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data_tool/commands.h"
#include "episode_data/episode_image.h"
#include "episode_data/sounds.h"
#include "startup/bytes.h"

namespace {

bool read_whole(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The sound table of the episode in dir: SOUNDS.LM1 for episode 1, the copy inside LUMO2.EXE or
// LUMO3.EXE (packed or not) for the others.
bool find_sound_data(const std::string& dir, std::vector<uint8_t>& data, std::string& error) {
    if (read_whole(dir + "/SOUNDS.LM1", data)) return true;
    fill_episode_info();
    const size_t offsets[3] = {0, sound_data_offset_ep2, sound_data_offset_ep3};
    for (int ep = 1; ep <= 2; ++ep) {
        std::vector<uint8_t> file;
        const std::string path = dir + "/" + episode_info[ep].exe_name;
        if (!read_whole(path, file)) continue;
        std::vector<uint8_t> image;
        if (file.size() == episode_info[ep].packed_size) {
            if (!lzexe_unpack(file.data(), file.size(), image)) {
                error = path + " cannot be unpacked";
                return false;
            }
        } else if (file.size() == episode_info[ep].unpacked_size) {
            const size_t header = size_t(get_u16(file.data(), file.size(), 8)) * 16;
            if (header < file.size()) image.assign(file.begin() + long(header), file.end());
        } else {
            error = path + " is not a v1.31 executable";
            return false;
        }
        const size_t at = offsets[ep];
        if (image.size() < at + 6) {
            error = path + " is too short for its sound table";
            return false;
        }
        const size_t size = get_u16(image.data(), image.size(), at + 4);
        if (size > image.size() - at) {
            error = path + ": the sound table runs past the end";
            return false;
        }
        data.assign(image.begin() + long(at), image.begin() + long(at + size));
        return true;
    }
    error = "no SOUNDS.LM1, LUMO2.EXE or LUMO3.EXE in " + dir;
    return false;
}

void put16(FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(FILE* f, uint32_t v) {
    put16(f, uint16_t(v));
    put16(f, uint16_t(v >> 16));
}

// A minimal RIFF/WAVE file: 16-bit mono PCM.
bool write_wav(const std::string& path, int rate, const int16_t* samples, uint32_t count) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t data_bytes = count * 2;
    std::fwrite("RIFF", 1, 4, f);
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
    return std::fclose(f) == 0;
}

} // namespace

int cmd_export_sounds(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-data export-sounds <episode dir> <rate> <output dir>\n");
        return 2;
    }
    const std::string dir = argv[0];
    const int rate = std::atoi(argv[1]);
    const std::string out = argv[2];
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
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    if (!render_sound_data(data.data(), data.size(), rate, samples, sounds, error)) {
        std::fprintf(stderr, "lumo-data: the sound table is damaged: %s\n", error.c_str());
        return 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (size_t i = 0; i < sounds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/sound%02zu.wav", i + 1);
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
