// Program entry, the episode start-up sequence and the orderly ends.
#pragma once

int program_main(int argc, char** argv);
bool run_program();
[[noreturn]] void start_episode(int episode);
[[noreturn]] void boot_episode();
void show_usage();
