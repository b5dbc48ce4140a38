// The scripted tutorial.
#include "game/tutorial.h"

void tutorial_overlay() {}
