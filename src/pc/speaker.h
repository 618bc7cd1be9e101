// PC-speaker playback: one pre-rendered sound at a time, by priority, through the audio device.
#pragma once
#include <cstdint>
#include <vector>

#include "episode_data/sound_format.h"

struct SpeakerState {
    // All sounds back to back as signed 16-bit mono PCM at audio_output_rate, and one entry per
    // sound index (sound number k is index k - 1). Replaced only through speaker_start.
    std::vector<int16_t> sound_samples;
    std::vector<RenderedSound> rendered_sounds;
    // The playing sound, shared with the audio callback: changed only under the audio device's
    // lock.
    int16_t current_sound = -1; // index, -1 when none plays
    uint32_t sound_pos = 0;     // bytes already delivered
    uint8_t current_priority = 0;
    bool sound_enabled = true; // the game's sound switch; off keeps sounds running silently
};
extern SpeakerState speaker;

// Puts the speaker back as at program start: no sounds, none playing, the sound switch on.
void speaker_reset();

void sound_play(int k);
void sound_pause();
void sound_resume();
// The game's sound switch (the F2 prompt).
void sound_set_enabled(bool on);
void sound_wait();
void speaker_callback(void* userdata, uint8_t* stream, int len);

// Installs a new set of rendered sounds, marks that none plays and unpauses the audio device.
void speaker_start(std::vector<int16_t>&& samples, std::vector<RenderedSound>&& sounds);

// The rate the audio device plays at and the sounds are rendered at: audiorate when the audio
// thread can serve it (4000 to 192000 Hz), else 48000. The setting keeps what the user wrote.
constexpr int AUDIO_RATE_MIN = 4000;
constexpr int AUDIO_RATE_MAX = 192000;
constexpr int AUDIO_RATE_FALLBACK = 48000;
int audio_output_rate();

// Opens the audio device as the episode start does, at audio_output_rate (with a warning when
// that is not audiorate); exits with status 1 on failure.
void open_audio();
