// The four callbacks the library calls from outside the main loop. They touch only the four
// shared values of state.h (and the library's volume), unless the focus is handed to a recorded
// game; an interrupt, a terminate and a hang-up end the game as the close button does (see
// ending_watch.h).
#pragma once

void exit_game();
void timer_handler();
void pause_game();
void unpause_game();

// While a game is recorded or played back, the focus going and coming goes to `lost` and
// `back` instead, wherever pause_game and unpause_game are installed (F11 installs them anew).
void hand_focus_changes_to(void (*lost)(), void (*back)());
