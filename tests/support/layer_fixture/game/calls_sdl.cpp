// A game file that calls the host directly: the layer check must refuse its SDL include.
#include <SDL.h>
