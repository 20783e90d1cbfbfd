// The pondrel left standing still: drowsy after 5 seconds, asleep after 10, snoring every
// 3 seconds; a click on it, or a lightning flash, wakes it back to drowsy.
#pragma once

#include "shell/assets.h"
#include "shell/controls.h"
#include "shell/state.h"

enum class idle_state { awake, drowsy, asleep };

// Which of the three a pondrel at rest is in, from its idle count alone.
idle_state idle_state_of(int idle_time);

// Once per frame, after the camera is placed and before anything is drawn: counts the still
// frames and pokes a sleeper clicked strictly inside the standing picture's screen rectangle.
void update_idle(attempt_state& attempt, const controls& held, int screenscroll_h,
                 const asset_catalogue& assets);

// A lightning flash: a sleeper wakes to drowsy, silently.
void wake_by_lightning(attempt_state& attempt, const asset_catalogue& assets);

// Called on every frame that shows the sleeping picture; snores on ticks that are a multiple
// of 180.
void snore_if_due(unsigned tick, const asset_catalogue& assets);
