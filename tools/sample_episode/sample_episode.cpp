// Puts a sample episode directory together: the executable, the sound file of episode 1 and
// the graphics, each written by its own module.
#include "sample_episode/sample_episode.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "sample_episode/exe_writer.h"
#include "sample_episode/levels.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char above 127 can have.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Searching backwards from position 0 can match only at index 0, so the rest of the string is not
// scanned.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// LUMO?.EXE, EGAHEAD.*, SOUNDS.*, LEVEL*.*: the files of a copy of the game.
bool is_game_file(const std::string& name) {
    const std::string n = upper(name);
    // Nine characters are LUMO, one character of any kind, and .EXE from index 5: lumo2.exe
    // matches, LUMO10.EXE does not.
    if (n.size() == 9 && starts_with(n, "LUMO") && n.compare(5, 4, ".EXE") == 0) return true;
    if (starts_with(n, "EGAHEAD.") || starts_with(n, "SOUNDS.")) return true;
    return starts_with(n, "LEVEL") && n.find('.') != std::string::npos;
}

bool write_file(const fs::path& path, const std::vector<uint8_t>& data, std::string& error) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) {
        error = "cannot create " + path.string();
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // reports errors from flushing buffered data.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

// Matching ignores case, but the name comes back as spelled on disk, for use in the caller's
// message.
std::string find_game_file(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_game_file(name)) return name;
    }
    return "";
}

bool write_sample_episode(int episode, const std::string& dir, std::string& error) {
    return write_sample_episode(episode, dir, SampleOptions(), error);
}

bool write_sample_episode(int episode, const std::string& dir, const SampleOptions& options,
                          std::string& error) {
    if (episode < EPISODE_1 || episode > EPISODE_3) {
        error = "episode must be 1, 2 or 3";
        return false;
    }
    if (options.loader_version != 90 && options.loader_version != 91) {
        error = "the LZEXE loader version must be 0.90 or 0.91";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create the folder " + dir;
        return false;
    }
    // This check must precede the first write. A second run into the same folder is refused too,
    // since the first left a LUMO?.EXE there.
    const std::string found = find_game_file(dir);
    if (!found.empty()) {
        error = dir + " already holds game files (" + found + "); nothing was written";
        return false;
    }

    const fs::path base(dir);
    std::vector<uint8_t> exe;
    // The executable is built in memory first, so a failed build creates no file.
    if (!build_episode_exe(episode, options.packed, options.loader_version, exe, error)) return false;
    // Episodes count from 0 but file names from 1: episode 0 gives LUMO1.EXE.
    if (!write_file(base / ("LUMO" + std::to_string(episode + 1) + ".EXE"), exe, error)) return false;

    if (episode == EPISODE_1) {
        const std::vector<uint8_t> sounds = sample_sound_data(0);
        // Empty sound data skips the file and is not an error.
        if (!sounds.empty() && !write_file(base / "SOUNDS.LM1", sounds, error)) return false;
    }
    // The first failing writer ends the run, and files already written stay in the folder.
    if (!write_sample_levels(episode, dir, error)) return false;
    if (!write_sample_texts(episode, dir, error)) return false;
    if (!write_sample_finale(episode, dir, error)) return false;
    return write_sample_graphics(episode, dir, options.compressed_graphics, error, options.labelled_art);
}
