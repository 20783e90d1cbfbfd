// The four callbacks the library calls from outside the main loop, and the game's own handling
// of an interrupt, a terminate and a hang-up. They touch only the four shared values of state.h
// (and the library's volume).
#pragma once

void exit_game();
// An interrupt (Ctrl+C), a terminate or a hang-up ends the game as the close button does.
// allegro_init installs handlers of its own for the first two, which shut the library down inside
// the signal while its threads still run: hold the signals before allegro_init; after it,
// end_game_on_interrupt_or_terminate replaces those handlers and lets the signals through.
void hold_interrupt_and_terminate();
void end_game_on_interrupt_or_terminate();
void timer_handler();
void pause_game();
void unpause_game();
