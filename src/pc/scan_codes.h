// PC keyboard scan codes (set 1, make codes) of the keys the game's code refers to by name.
#pragma once

#include <cstdint>

// With bit 7 clear, each value indexes input.key_down directly, while a press appears in
// input.last_key with bit 7 set, so 0x01 is read there as 0x81.
constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_A = 0x1E;
constexpr uint8_t SCAN_D = 0x20;
constexpr uint8_t SCAN_LSHIFT = 0x2A;
constexpr uint8_t SCAN_ALT = 0x38;
constexpr uint8_t SCAN_SPACE = 0x39;
// F1 to F10 run without a gap, so a function key's number is its code minus 0x3A.
constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_F2 = 0x3C;
constexpr uint8_t SCAN_F3 = 0x3D;
constexpr uint8_t SCAN_F4 = 0x3E;
constexpr uint8_t SCAN_F5 = 0x3F;
constexpr uint8_t SCAN_F6 = 0x40;
constexpr uint8_t SCAN_F7 = 0x41;
constexpr uint8_t SCAN_F8 = 0x42;
constexpr uint8_t SCAN_F9 = 0x43;
constexpr uint8_t SCAN_F10 = 0x44;
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_PGUP = 0x49;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_PGDN = 0x51;
