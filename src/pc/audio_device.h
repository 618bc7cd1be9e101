// The host's audio device behind a seam, as the host clock is: the speaker calls these, never
// SDL. Normally they are SDL's device; with the null device installed (tests) nothing reaches
// the host and the test pulls the device's buffers by hand.
#pragma once
#include <cstdint>

// Fills len bytes of stream, which the device has filled with silence first.
using AudioCallback = void (*)(void* userdata, uint8_t* stream, int len);

enum AudioStatus { AUDIO_DEVICE_STOPPED, AUDIO_DEVICE_PLAYING, AUDIO_DEVICE_PAUSED };

// Starts the host's audio subsystem; null on success, else the host's error text.
const char* audio_device_start();
// Opens the device, paused, for signed 16-bit mono at rate with buffers of buffer_samples,
// filled by callback on the device's own thread; null on success, else the error text.
const char* audio_device_open(int rate, int buffer_samples, AudioCallback callback);
// While locked the callback does not run.
void audio_device_lock();
void audio_device_unlock();
void audio_device_pause(bool paused);
AudioStatus audio_device_status();

// Test seam: with the null device installed, the operations above act on it: it opens and
// pauses as SDL's device does, locking does nothing, and its callback runs only in
// null_audio_pull.
void null_audio_install();
void null_audio_remove();
// One buffer as the device's thread takes it: silence, then the callback while the device is
// open and playing. Returns whether the callback ran.
bool null_audio_pull(uint8_t* stream, int len);
// The rate and buffer size the null device was last opened with (0 before).
int null_audio_rate();
int null_audio_buffer_samples();
// As at program start: the null device removed and closed.
void audio_device_reset();
