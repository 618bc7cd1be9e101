// The game's top-level loop, entered once after the boot; it never returns.
#pragma once

#include "game/title_loop.h"
