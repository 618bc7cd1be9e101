// An emulated-PC file that reaches up into the game: the layer check must refuse it.
#include "game/player.h"
