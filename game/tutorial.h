// The scripted tutorial: instruction texts and the moves played for the player.
#pragma once

void tutorial_overlay();
