// One run of the five levels: three lives (thirty once the code was typed), an intro card and
// the level's tune before every attempt, the attempts themselves, and the game-over or ending
// card that waits for the start control.
#pragma once

#include "frame/game.h"
#include "player/hazards.h"

// Run start, attempts while lives and levels remain, then the end of the run.
void play_run(game& g);

// Every run field takes its starting value; 30 lives once the secret code was typed.
void start_run(run_state& run, const flow_state& flow);

// Start position, pondrel, notice, the intro card and its rest, the level tune, and a frame
// clock with exactly one frame due.
void start_attempt(game& g);

// Frames, the between-frame tests and the pause test, until a death, the exit or closing.
attempt_outcome play_attempt(game& g);

// The game-over card, the ending card or, when the window was closed, nothing; then the wait
// for a fresh start press that leads back to the title.
void end_run(game& g);
