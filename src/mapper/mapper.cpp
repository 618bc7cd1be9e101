// Placeholder until the mapper module is written.
#include "mapper/mapper.h"
void mapper_start() {}
bool load_mapping() { return false; }
void save_mapping() {}
void default_mapping() {}
