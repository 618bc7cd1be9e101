// Placeholder until the speaker module is written.
#include "pc/speaker.h"
int16_t current_sound = -1;
uint32_t sound_pos;
uint8_t current_priority;
bool sound_enabled = true;
void sound_play(int) {}
void sound_pause() {}
void sound_resume() {}
void sound_wait() {}
void speaker_callback(void*, uint8_t*, int) {}
void open_audio() {}
