// Screenshots of the emulated picture (Ctrl+F11): the 320x200 EGA picture as the game shows
// it, the text screen or the launcher's picture, written as numbered PNG files in the working
// directory.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScreenshotState {
    int next_number = 1; // the first number tried for the next file
};
extern ScreenshotState screenshot;

void screenshot_reset();

// The visible emulated picture as packed RGB triples; false (and nothing) when no video mode
// is open.
bool capture_emulated_picture(std::vector<uint8_t>& rgb, int& width, int& height);
// The name of screenshot n: "brambleby-lumo-0001.png" and so on.
void screenshot_file_name(int n, char* buffer, size_t size);
// Writes the picture to the first unused numbered name and reports the file on standard error;
// a failure is reported there too. Changes nothing the game sees.
void take_screenshot();
// The screenshot key for every event loop (the game's pump and the launcher's screens): when e
// is a press of Ctrl+F11, takes the screenshot and returns true, and the caller drops the event.
bool screenshot_key_taken(const SDL_Event& e);
