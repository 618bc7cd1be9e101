// Placeholder until the generator is written.
#include "sample_episode/sample_episode.h"
bool write_sample_episode(int, const std::string&, std::string& error) { error = "not written yet"; return false; }
