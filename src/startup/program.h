// Program entry, the episode start-up sequence and the orderly ends.
#pragma once

int program_main(int argc, char** argv);
bool run_program();
[[noreturn]] void start_episode(int episode);
[[noreturn]] void boot_episode();
// Writes the settings file, closes audio and quits SDL; the caller exits with status 0.
void shutdown();
// Closes audio, quits SDL and exits the process with the status (no settings written).
[[noreturn]] void exit_without_saving(int status);
void wait_for_key();
[[noreturn]] void wait_key_then_exit();
void show_usage();
