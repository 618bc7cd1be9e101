// PC-speaker playback: one pre-rendered sound at a time, by priority, through SDL audio.
#pragma once
#include <cstdint>

extern int16_t current_sound;
extern uint32_t sound_pos;
extern uint8_t current_priority;
extern bool sound_enabled;

void sound_play(int k);
void sound_pause();
void sound_resume();
void sound_wait();
void speaker_callback(void* userdata, uint8_t* stream, int len);
// Opens the audio device as the episode start does; exits with status 1 on failure.
void open_audio();
