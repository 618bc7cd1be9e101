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

SpeakerState speaker;

namespace {

constexpr int audio_buffer_samples = 1024;

// The callback sets current_sound to -1 on the audio thread, so the main thread reads it under
// the same lock.
int16_t playing_sound() {
    SDL_LockAudio();
    int16_t s = speaker.current_sound;
    SDL_UnlockAudio();
    return s;
}

} // namespace

void sound_play(int k) {
    if (settings.disablesndsystem) return;
    // No such sound in this episode's data (or beyond what current_sound can hold).
    if (k < 1 || k > 32768 || size_t(k) > speaker.rendered_sounds.size()) return;
    const int16_t i = int16_t(k - 1);
    const uint8_t priority = speaker.rendered_sounds[size_t(i)].priority;

    // The decision and the change are made under one lock, so that a sound ending on the audio
    // thread in between cannot make a request be refused by a sound that is already over.
    SDL_LockAudio();
    if (speaker.current_sound >= 0 && priority < speaker.current_priority) {
        SDL_UnlockAudio();
        return;
    }
    SDL_PauseAudio(1);
    speaker.current_sound = i;
    speaker.sound_pos = 0;
    speaker.current_priority = priority;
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
    if (speaker.current_sound < 0 || len <= 0) return; // SDL has filled the stream with silence
    if (size_t(speaker.current_sound) >= speaker.rendered_sounds.size()) {
        speaker.current_sound = -1;
        return;
    }
    const RenderedSound& s = speaker.rendered_sounds[size_t(speaker.current_sound)];
    const uint32_t rest = speaker.sound_pos < s.length ? s.length - speaker.sound_pos : 0;
    const uint32_t n = std::min(uint32_t(len), rest);
    if (speaker.sound_enabled && n > 0) {
        const uint8_t* bytes =
            reinterpret_cast<const uint8_t*>(speaker.sound_samples.data() + s.first_sample);
        std::memcpy(stream, bytes + speaker.sound_pos, n);
    }
    speaker.sound_pos += n;
    if (speaker.sound_pos >= s.length) speaker.current_sound = -1;
}

void speaker_start(std::vector<int16_t>&& samples, std::vector<RenderedSound>&& sounds) {
    SDL_LockAudio();
    speaker.sound_samples = std::move(samples);
    speaker.rendered_sounds = std::move(sounds);
    speaker.current_sound = -1;
    speaker.sound_pos = 0;
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
}

void speaker_reset() {
    SDL_LockAudio();
    speaker = SpeakerState{};
    SDL_UnlockAudio();
}

int audio_output_rate() {
    const int rate = settings.audiorate;
    return rate >= AUDIO_RATE_MIN && rate <= AUDIO_RATE_MAX ? rate : AUDIO_RATE_FALLBACK;
}

void open_audio() {
    if (settings.disablesndsystem) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        host_log(LOG_ERROR, "Couldn't initialize audio subsystem: %s\n", SDL_GetError());
        host_quit(1, false);
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    // The audio thread sleeps a buffer's duration between buffers: at a rate of 1 Hz (or below
    // 0) that is beyond any wait, and the device could never be closed.
    want.freq = audio_output_rate();
    if (want.freq != settings.audiorate)
        host_log(LOG_WARNING, "audiorate=%d is outside %d to %d Hz; audio plays at %d Hz.\n",
                 settings.audiorate, AUDIO_RATE_MIN, AUDIO_RATE_MAX, want.freq);
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    want.samples = audio_buffer_samples;
    want.callback = speaker_callback;
    want.userdata = nullptr;
    // No obtained format is asked for: SDL converts to whatever the device needs.
    if (SDL_OpenAudio(&want, nullptr) < 0) {
        host_log(LOG_ERROR, "Couldn't open audio device: %s\n", SDL_GetError());
        host_quit(1, false);
    }
}

void sound_set_enabled(bool on) { speaker.sound_enabled = on; }
