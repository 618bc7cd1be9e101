// The host's audio device: SDL's, or the null device of the tests in its place when installed.
#include "pc/audio_device.h"

#include <SDL.h>

#include <cstring>

namespace {

// Sends start, open, lock, pause and status calls to SDL or, while installed is set, to one shared
// record that merely remembers what it was told. A pull reaches the callback only after install,
// open and unpause, in that order: installing wipes the record, and opening pauses it again.
struct NullAudio {
    bool installed = false;
    bool open = false;
    bool paused = true;
    int rate = 0;
    int buffer_samples = 0;
    AudioCallback callback = nullptr;
};
NullAudio null_audio;

} // namespace

const char* audio_device_start() {
    if (null_audio.installed) return nullptr;
    // The text lives in SDL's own error buffer, so a later SDL error can overwrite it.
    return SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 ? SDL_GetError() : nullptr;
}

const char* audio_device_open(int rate, int buffer_samples, AudioCallback callback) {
    if (null_audio.installed) {
        null_audio.open = true;
        null_audio.paused = true;
        null_audio.rate = rate;
        null_audio.buffer_samples = buffer_samples;
        null_audio.callback = callback;
        return nullptr;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = rate;
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    // Counted in samples, not bytes: in 16-bit mono, 512 gives the callback a len of 1024.
    want.samples = static_cast<Uint16>(buffer_samples);
    want.callback = callback;
    want.userdata = nullptr;
    // No obtained format is asked for: SDL converts to whatever the device needs.
    return SDL_OpenAudio(&want, nullptr) < 0 ? SDL_GetError() : nullptr;
}

void audio_device_lock() {
    if (!null_audio.installed) SDL_LockAudio();
}

void audio_device_unlock() {
    if (!null_audio.installed) SDL_UnlockAudio();
}

void audio_device_pause(bool paused) {
    if (!null_audio.installed) {
        SDL_PauseAudio(paused ? 1 : 0);
    } else if (null_audio.open) {
        null_audio.paused = paused;
    }
}

AudioStatus audio_device_status() {
    if (null_audio.installed) {
        // Tested before paused, which starts out true and would make an unopened device report as
        // paused.
        if (!null_audio.open) return AUDIO_DEVICE_STOPPED;
        return null_audio.paused ? AUDIO_DEVICE_PAUSED : AUDIO_DEVICE_PLAYING;
    }
    switch (SDL_GetAudioStatus()) {
    case SDL_AUDIO_PLAYING:
        return AUDIO_DEVICE_PLAYING;
    case SDL_AUDIO_PAUSED:
        return AUDIO_DEVICE_PAUSED;
    default:
        return AUDIO_DEVICE_STOPPED;
    }
}

void null_audio_install() {
    null_audio = NullAudio{};
    null_audio.installed = true;
}

void null_audio_remove() { null_audio = NullAudio{}; }

bool null_audio_pull(uint8_t* stream, int len) {
    // Zero is silence for signed samples. Filling before the checks leaves silence even when false
    // is returned; a negative len would become a huge size_t.
    if (len > 0) std::memset(stream, 0, static_cast<size_t>(len));
    if (!null_audio.installed || !null_audio.open || null_audio.paused || !null_audio.callback) return false;
    null_audio.callback(nullptr, stream, len);
    return true;
}

int null_audio_rate() { return null_audio.rate; }
int null_audio_buffer_samples() { return null_audio.buffer_samples; }

void audio_device_reset() { null_audio = NullAudio{}; }
