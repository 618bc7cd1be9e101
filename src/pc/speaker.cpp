// PC-speaker playback. The DOS game reprogrammed the speaker from its timer interrupt; here the
// sounds are pre-rendered PCM and SDL's audio thread copies the playing one into its buffers.
#include "pc/speaker.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/timing.h"
#include "startup/host.h"
#include "startup/settings.h"

std::vector<int16_t> sound_samples;
std::vector<RenderedSound> rendered_sounds;

int16_t current_sound = -1;
uint32_t sound_pos;
uint8_t current_priority;
bool sound_enabled = true;

namespace {

constexpr int audio_buffer_samples = 1024;

// The callback sets current_sound to -1 on the audio thread, so the main thread reads it under
// the same lock.
int16_t playing_sound() {
    SDL_LockAudio();
    int16_t s = current_sound;
    SDL_UnlockAudio();
    return s;
}

} // namespace

void sound_play(int k) {
    if (settings.disablesndsystem) return;
    // No such sound in this episode's data (or beyond what current_sound can hold).
    if (k < 1 || k > 32768 || size_t(k) > rendered_sounds.size()) return;
    const int16_t i = int16_t(k - 1);
    const uint8_t priority = rendered_sounds[size_t(i)].priority;

    // The decision and the change are made under one lock, so that a sound ending on the audio
    // thread in between cannot make a request be refused by a sound that is already over.
    SDL_LockAudio();
    if (current_sound >= 0 && priority < current_priority) {
        SDL_UnlockAudio();
        return;
    }
    SDL_PauseAudio(1);
    current_sound = i;
    sound_pos = 0;
    current_priority = priority;
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
}

void sound_pause() {
    if (settings.disablesndsystem) return;
    if (SDL_GetAudioStatus() == SDL_AUDIO_PLAYING) SDL_PauseAudio(1);
}

void sound_resume() {
    if (settings.disablesndsystem) return;
    if (SDL_GetAudioStatus() == SDL_AUDIO_PAUSED) SDL_PauseAudio(0);
}

void sound_wait() {
    if (settings.disablesndsystem) return;
    // A sound only advances while the device plays; waiting on a paused or closed device would
    // never end.
    while (playing_sound() >= 0 && SDL_GetAudioStatus() == SDL_AUDIO_PLAYING)
        busy_wait_step();
}

void speaker_callback(void*, uint8_t* stream, int len) {
    if (current_sound < 0 || len <= 0) return; // SDL has filled the stream with silence
    if (size_t(current_sound) >= rendered_sounds.size()) {
        current_sound = -1;
        return;
    }
    const RenderedSound& s = rendered_sounds[size_t(current_sound)];
    const uint32_t rest = sound_pos < s.length ? s.length - sound_pos : 0;
    const uint32_t n = std::min(uint32_t(len), rest);
    if (sound_enabled && n > 0) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sound_samples.data() + s.first_sample);
        std::memcpy(stream, bytes + sound_pos, n);
    }
    sound_pos += n;
    if (sound_pos >= s.length) current_sound = -1;
}

void speaker_start(std::vector<int16_t>&& samples, std::vector<RenderedSound>&& sounds) {
    SDL_LockAudio();
    sound_samples = std::move(samples);
    rendered_sounds = std::move(sounds);
    current_sound = -1;
    sound_pos = 0;
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
}

void open_audio() {
    if (settings.disablesndsystem) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        host_log(LOG_ERROR, "Couldn't initialize audio subsystem: %s\n", SDL_GetError());
        SDL_CloseAudio();
        SDL_Quit();
        std::exit(1);
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = settings.audiorate;
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    want.samples = audio_buffer_samples;
    want.callback = speaker_callback;
    want.userdata = nullptr;
    // No obtained format is asked for: SDL converts to whatever the device needs.
    if (SDL_OpenAudio(&want, nullptr) < 0) {
        host_log(LOG_ERROR, "Couldn't open audio device: %s\n", SDL_GetError());
        SDL_CloseAudio();
        SDL_Quit();
        std::exit(1);
    }
}
