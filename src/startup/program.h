// Program entry, the episode start-up sequence and the orderly ends.
#pragma once

int program_main(int argc, char** argv);
bool run_program();
// Prepares the episode (or, with none chosen, the first one present) and runs the game.
[[noreturn]] void start_episode(int episode);
// The start of an episode up to its game loop: the executable, the text console, the binding,
// audio, emulated time, then boot_episode. False (nothing else done) when the episode's
// executable is missing.
bool prepare_episode(int episode);
// The loading lines, graphics, sounds, tile animation and the game's first reset.
void boot_episode();
void show_usage();
