// PC-speaker playback: one pre-rendered sound at a time, by priority, through SDL audio.
#pragma once
#include <cstdint>
#include <vector>

#include "episode_data/sound_format.h"

// All sounds back to back as signed 16-bit mono PCM at settings.audiorate, and one entry per
// sound index (sound number k is index k - 1). Replaced only through speaker_start.
extern std::vector<int16_t> sound_samples;
extern std::vector<RenderedSound> rendered_sounds;

// The playing sound, shared with the audio callback: changed only under SDL's audio lock.
extern int16_t current_sound; // index, -1 when none plays
extern uint32_t sound_pos;    // bytes already delivered
extern uint8_t current_priority;
extern bool sound_enabled; // the game's sound switch; off keeps sounds running silently

void sound_play(int k);
void sound_pause();
void sound_resume();
void sound_wait();
void speaker_callback(void* userdata, uint8_t* stream, int len);

// Installs a new set of rendered sounds, marks that none plays and unpauses the audio device.
void speaker_start(std::vector<int16_t>&& samples, std::vector<RenderedSound>&& sounds);

// Opens the audio device as the episode start does; exits with status 1 on failure.
void open_audio();
