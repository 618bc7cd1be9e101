// Placeholder until the program entry module is written.
#include "startup/program.h"
#include <cstdlib>
int program_main(int, char**) { return 0; }
bool run_program() { return false; }
void start_episode(int) { std::exit(0); }
void boot_episode() { std::exit(0); }
void shutdown() {}
void exit_without_saving(int status) { std::exit(status); }
void wait_for_key() {}
void wait_key_then_exit() { std::exit(0); }
void show_usage() {}
