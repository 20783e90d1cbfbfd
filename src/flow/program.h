// The program loop: the title screen, then a run, until the window's close button is pressed.
#pragma once

#include "frame/game.h"

void run_program(game& g);
