// Host input -> emulated input bindings and the mapper file.
#pragma once
#include <cstdint>

struct Binding {
    uint8_t kind;
    int16_t value;
    uint8_t mods;
};

void mapper_start();
bool load_mapping();
void save_mapping();
void default_mapping();
