// Loads the running episode's sounds at boot: reads the sound data, renders it at the audio
// rate and hands it to the speaker.
#include "episode_data/sounds.h"

#include <utility>

#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "pc/speaker.h"
#include "startup/host.h"
#include "startup/settings.h"

// Turns the running episode's sound data into samples in one pass: load_sounds picks the source,
// reads its bytes, renders them and moves the result into the speaker. One text, empty while all
// goes well, carries a failure of either step to a single warning. sound_load keeps the source's
// name and the silenced sounds after the local buffers are gone.
SoundLoadState sound_load;

void sound_load_reset() { sound_load = SoundLoadState{}; }

namespace {

FILE* open_engine_file(const char* name, void*) { return open_data_file(name); }

void warn_silent(const std::string& source, const std::string& why) {
    host_log(LOG_WARNING, "%s: %s; the game runs without sound\n", source.c_str(), why.c_str());
}

} // namespace

void load_sounds() {
    if (settings.disablesndsystem) return;

    std::string& source = sound_load.sound_source;
    if (startup.episode != EPISODE_2 && startup.episode != EPISODE_3) {
        source = data_file_path(sound_file_name);
    } else {
        const char* exe = episode_image.episode_info[startup.episode].exe_name;
        source = std::string(exe ? data_file_path(exe) : "the episode executable") + " (sound table)";
    }
    std::vector<uint8_t> data;
    std::string why;
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    DamagedSounds damaged;
    // A failed read skips the rendering, so why keeps the reader's own reason; only a rendering
    // failure gets the "damaged" wrapping.
    if (read_sound_data(startup.episode, open_engine_file, nullptr, episode_image.EpisodeImage,
                        episode_image.episode_image_size, data, why) &&
        !render_sound_data(data.data(), data.size(), audio_output_rate(), samples, sounds, why, &damaged))
        why = "damaged (" + why + ")";
    if (!why.empty()) {
        warn_silent(source, why);
        // There is no early return here: speaker_start below runs after a failure too, and must
        // then receive no sounds.
        samples.clear();
        sounds.clear();
    } else if (!damaged.numbers.empty()) {
        const std::string which = sound_numbers_text(damaged.numbers);
        host_log(LOG_WARNING, "%s: damaged (%s); %s %s silent\n", source.c_str(), damaged.reason.c_str(),
                 which.c_str(), damaged.numbers.size() == 1 ? "stays" : "stay");
    }
    sound_load.silenced_sounds = damaged.numbers;
    speaker_start(std::move(samples), std::move(sounds));
}
