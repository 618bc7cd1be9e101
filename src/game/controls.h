// Control input (keyboard, mouse, joysticks), demo recording and playback, random numbers.
#pragma once
#include <cstdint>

struct ControlState {
    uint16_t direction; // 0 north, clockwise in 45-degree steps, 8 none
    uint16_t button1;
    uint16_t button2;
};

enum { DEVICE_KEYBOARD = 0, DEVICE_MOUSE = 1, DEVICE_JOY1 = 2, DEVICE_JOY2 = 3 };

extern int16_t abort_game;
extern int16_t demo_mode; // 0 none, 1 playing, 2 recording

void read_control(ControlState& state, int player);
uint8_t random_byte();
void seed_random_byte(bool from_clock);
void random_seed(bool from_clock);
uint16_t random_next(uint16_t range);
