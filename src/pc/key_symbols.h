// Host key values as classic SDL 1.2 numbers (SDLK_UP 273, SDLK_F1 282, ...), the numbers that
// the mapper's key lists and its file's "key N" use. Natively SDL's key values are those numbers.
// Emscripten's SDL has the later SDL's values for the keys outside ASCII (the key's scan code
// with bit 10 set): those are translated where a key value is used as a number, and back again
// where SDL is asked for a key's name.
#pragma once
#include <SDL.h>

#ifdef __EMSCRIPTEN__
namespace key_symbols_detail {
struct KeyPair {
    int host;
    int classic;
};
// The keys outside ASCII that classic SDL 1.2 numbers from 256 on (and Pause, 19).
constexpr KeyPair pairs[] = {
    {SDLK_KP0, 256},         {SDLK_KP1, 257},      {SDLK_KP2, 258},         {SDLK_KP3, 259},
    {SDLK_KP4, 260},         {SDLK_KP5, 261},      {SDLK_KP6, 262},         {SDLK_KP7, 263},
    {SDLK_KP8, 264},         {SDLK_KP9, 265},      {SDLK_KP_PERIOD, 266},   {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268}, {SDLK_KP_MINUS, 269}, {SDLK_KP_PLUS, 270},     {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},   {SDLK_UP, 273},       {SDLK_DOWN, 274},        {SDLK_RIGHT, 275},
    {SDLK_LEFT, 276},        {SDLK_INSERT, 277},   {SDLK_HOME, 278},        {SDLK_END, 279},
    {SDLK_PAGEUP, 280},      {SDLK_PAGEDOWN, 281}, {SDLK_F1, 282},          {SDLK_F2, 283},
    {SDLK_F3, 284},          {SDLK_F4, 285},       {SDLK_F5, 286},          {SDLK_F6, 287},
    {SDLK_F7, 288},          {SDLK_F8, 289},       {SDLK_F9, 290},          {SDLK_F10, 291},
    {SDLK_F11, 292},         {SDLK_F12, 293},      {SDLK_F13, 294},         {SDLK_F14, 295},
    {SDLK_F15, 296},         {SDLK_NUMLOCK, 300},  {SDLK_CAPSLOCK, 301},    {SDLK_SCROLLOCK, 302},
    {SDLK_RSHIFT, 303},      {SDLK_LSHIFT, 304},   {SDLK_RCTRL, 305},       {SDLK_LCTRL, 306},
    {SDLK_RALT, 307},        {SDLK_LALT, 308},     {SDLK_RGUI, 312},        {SDLK_LGUI, 311},
    {SDLK_MODE, 313},        {SDLK_HELP, 315},     {SDLK_PRINTSCREEN, 316}, {SDLK_SYSREQ, 317},
    {SDLK_APPLICATION, 319}, {SDLK_POWER, 320},    {SDLK_UNDO, 322},        {SDLK_PAUSE, 19},
};
} // namespace key_symbols_detail

// The classic SDL 1.2 number of a host key value; a key that classic SDL does not number gives
// its own value, past the mapper's lists.
constexpr int classic_key(int host) {
    if (host < 256) return host;
    for (const auto& p : key_symbols_detail::pairs)
        if (p.host == host) return p.classic;
    return host;
}

// The host key value of a classic SDL 1.2 number (for SDL_GetKeyName).
constexpr int host_key(int classic) {
    for (const auto& p : key_symbols_detail::pairs)
        if (p.classic == classic) return p.host;
    return classic;
}
#else
constexpr int classic_key(int host) { return host; }
constexpr int host_key(int classic) { return classic; }
#endif
