// What the player's modules share among themselves: the numbers of the sounds he makes.
#pragma once

enum PlayerSound {
    SND_FOOTSTEP_A = 4,
    SND_BUMP = 5,
    SND_JUMP = 6, // also a pogo bounce
    SND_LAND = 7,
    SND_DEATH = 8,
    SND_POINTS = 9,
    SND_ITEM = 10, // ammunition, the pogo stick, episode 3's single shot
    SND_SHIP_PART = 11,
    SND_SHOT = 12,
    SND_EXIT = 15,
    SND_HEAD = 21, // head hits a ceiling
    SND_SWITCH = 25,
    SND_FALL = 27, // off a ledge, or out of the level
    SND_EXTRA_LIFE = 28,
    SND_PUSHED = 29,
    SND_FOOTSTEP_B = 30,
    SND_STOMP = 31,
    SND_KEY = 32,
    SND_DOOR = 33,
    SND_NO_AMMO = 36,
    SND_SHOT_EXPLODES = 37,
    SND_FROZEN = 40,
    SND_INVINCIBLE = 42,
};
