// PC-speaker playback. The DOS game reprogrammed the speaker from its timer interrupt; here the
// sounds are pre-rendered PCM and the audio device's thread (pc/audio_device.h) copies the
// playing one into its buffers.
#include "pc/speaker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/audio_device.h"
#include "pc/timing.h"
#include "startup/host.h"
#include "startup/settings.h"

SpeakerState speaker;

namespace {

constexpr int audio_buffer_samples = 1024;

// The callback sets current_sound to -1 on the audio thread, so the main thread reads it under
// the same lock.
int16_t playing_sound() {
    audio_device_lock();
    int16_t s = speaker.current_sound;
    audio_device_unlock();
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
    audio_device_lock();
    if (speaker.current_sound >= 0 && priority < speaker.current_priority) {
        audio_device_unlock();
        return;
    }
    audio_device_pause(true);
    speaker.current_sound = i;
    speaker.sound_pos = 0;
    speaker.current_priority = priority;
    audio_device_unlock();
    audio_device_pause(false);
}

void sound_pause() {
    if (settings.disablesndsystem) return;
    if (audio_device_status() == AUDIO_DEVICE_PLAYING) audio_device_pause(true);
}

void sound_resume() {
    if (settings.disablesndsystem) return;
    if (audio_device_status() == AUDIO_DEVICE_PAUSED) audio_device_pause(false);
}

void sound_wait() {
    if (settings.disablesndsystem) return;
    // A sound only advances while the device plays; waiting on a paused or closed device would
    // never end.
    while (playing_sound() >= 0 && audio_device_status() == AUDIO_DEVICE_PLAYING)
        busy_wait_step();
}

void speaker_callback(void*, uint8_t* stream, int len) {
    if (speaker.current_sound < 0 || len <= 0) return; // the device has filled the stream with silence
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
    audio_device_lock();
    speaker.sound_samples = std::move(samples);
    speaker.rendered_sounds = std::move(sounds);
    speaker.current_sound = -1;
    speaker.sound_pos = 0;
    audio_device_unlock();
    audio_device_pause(false);
}

void speaker_reset() {
    audio_device_lock();
    speaker = SpeakerState{};
    audio_device_unlock();
}

int audio_output_rate() {
    const int rate = settings.audiorate;
    return rate >= AUDIO_RATE_MIN && rate <= AUDIO_RATE_MAX ? rate : AUDIO_RATE_FALLBACK;
}

void open_audio() {
    if (settings.disablesndsystem) return;
    if (const char* error = audio_device_start()) {
        host_log(LOG_ERROR, "Couldn't initialize audio subsystem: %s\n", error);
        host_quit(1, false);
    }
    // The audio thread sleeps a buffer's duration between buffers: at a rate of 1 Hz (or below
    // 0) that is beyond any wait, and the device could never be closed.
    const int rate = audio_output_rate();
    if (rate != settings.audiorate)
        host_log(LOG_WARNING, "audiorate=%d is outside %d to %d Hz; audio plays at %d Hz.\n",
                 settings.audiorate, AUDIO_RATE_MIN, AUDIO_RATE_MAX, rate);
    if (const char* error = audio_device_open(rate, audio_buffer_samples, speaker_callback)) {
        host_log(LOG_ERROR, "Couldn't open audio device: %s\n", error);
        host_quit(1, false);
    }
}

void sound_set_enabled(bool on) { speaker.sound_enabled = on; }
