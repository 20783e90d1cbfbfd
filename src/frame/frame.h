// One fixed 60 Hz step of play: controls, movement, camera, idle, drawing, pickups, the frame
// counters, and the back buffer shown on the display; and the frame loop that runs one
// such step for every tick that has passed.
#pragma once

#include "frame/game.h"

// Polls the pad, reads this frame's controls, then plays the frame with them.
void run_frame(game& g);

// The frame's steps after the controls are read, with the controls given: what a replay or a
// test feeds in place of the keyboard and the pad.
void play_frame(game& g, const controls& held);

// The frame-end counters, in their order; `tick` is the live 60 Hz count.
void advance_frame_counters(run_state& run, attempt_state& attempt, unsigned tick);

// Whether a tick of `tick` has passed that has no frame yet.
bool frame_due(unsigned tick);

// Catch-up keeps the game's speed on a slow machine; a stall longer than half a second (a
// stopped process, a laptop's sleep) is let pass instead of played at once.
constexpr int MAX_CATCH_UP_FRAMES = 30;

// The frame loop: one frame per tick that has passed (at most MAX_CATCH_UP_FRAMES of them),
// until the window is closed; returns how many ran.
int run_due_frames(game& g);

// Shows the back buffer on the display: only the rows that changed since the last frame go.
// A press of F11 first turns fullscreen on or off.
void show_screenbuffer(game& g);
