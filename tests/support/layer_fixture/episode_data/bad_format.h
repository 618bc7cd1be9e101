// A format header with state and SDL: the layer check must refuse both.
#pragma once
#include <SDL.h>
extern int format_state;
