// Actor types. The player is 1 in every episode; the other numbers are each episode's own, and
// the shared code names them where it tests them (the player's contact handlers, the shots, the
// range rules).
#pragma once
#include <cstdint>

enum : uint16_t { TYPE_PLAYER = 1 };

enum : uint16_t {
    EP1_HOPPER = 2, // harmless: stomped by the player, shoves him from the side
    EP1_RUNNER = 3,
    EP1_BIG_ALIEN = 4,
    EP1_WALKER = 5, // cannot be killed; shoves the player
    EP1_GUNNER = 6, // cannot be killed; fires enemy shots and shoves the player
    EP1_TARGET = 8,
    EP1_PLAYER_SHOT = 10,
    EP1_ENEMY_SHOT = 11,
    EP1_ICE_SHARD = 12,
    EP1_EXPLOSION = 13,
    EP1_DEAD = 14,
    EP1_ICE_BLOCK = 15,
};

enum : uint16_t {
    EP2_BIG_ALIEN = 2,
    EP2_HOPPER = 3, // stuns the player
    EP2_JUMPER = 4,
    EP2_CRAWLER = 5, // can be stood on
    EP2_FLYER = 6,
    EP2_PLATFORM = 7, // can be stood on; thinks wherever it is
    EP2_TARGET = 8,
    EP2_PLAYER_SHOT = 10,
    EP2_ENEMY_SHOT = 11,
    EP2_EXPLOSION = 12,
    EP2_DEAD = 13,
};

enum : uint16_t {
    EP3_BIG_ALIEN = 2,
    EP3_HOPPER = 3,  // stuns the player
    EP3_THROWER = 4, // shoves the player
    EP3_SHOOTER = 5, // shoves the player
    EP3_JUMPER = 6,
    EP3_RUNNER = 7,
    EP3_BLOCK = 8, // can be stood on
    EP3_HAZARD = 9,
    EP3_PLATFORM = 10, // can be stood on; thinks wherever it is
    EP3_SECOND_TARGET = 12,
    EP3_FIRST_TARGET = 13,
    EP3_PLAYER_SHOT = 15,
    EP3_CREATURE_SHOT = 16,
    EP3_SHOOTER_SHOT = 17, // the shooter's shot, which passes through walls
    EP3_EXPLOSION = 18,
    EP3_DEAD = 19,
};

// Effect kinds of the creatures' map changes (1 and 2, doors and bridges, are the player's).
enum : int16_t {
    EP1_EFFECT_ICE_CANNON = 3,
    EP1_EFFECT_CONSTRUCTION = 4,
    EP1_EFFECT_BORDER_FLASH = 5,
    EP23_EFFECT_BORDER_FLASH = 4, // episodes 2 and 3
    EP2_EFFECT_DEMOLITION = 5,
    EP3_EFFECT_CANNON = 5,
    EP3_EFFECT_LIFT = 6,
    EP3_EFFECT_SLIDING_PLATFORM = 7,
    EP3_EFFECT_CLOSING = 8, // after the sixth first-kind target
    EP3_EFFECT_FINAL = 9,   // after the second-kind target: wins the level
};
