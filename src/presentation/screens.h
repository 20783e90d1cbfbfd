// The screens outside play, composed in the back buffer on grey in white text: the title, the
// level's intro card, the game-over and ending cards, and the pause box over the frozen frame.
#pragma once

#include <string>

#include "shell/assets.h"

// The title picture and the prompt.
void draw_title_screen(const asset_catalogue& assets);

// The prompt onto `target` in `colour`: grey hides it, white shows it again.
void draw_title_prompt(const asset_catalogue& assets, BITMAP* target, int colour);

// The pondrel with the lives left, and "LEVEL n" at twice its size.
void draw_intro_card(const asset_catalogue& assets, int lives, int level);

// "GAME OVER" at twice its size, over what is in the back buffer.
void draw_game_over_card(const asset_catalogue& assets);

// The thanks, the play time and the credits, over what is in the back buffer.
void draw_ending_card(const asset_catalogue& assets, int score_timer);

// The box with "GAME PAUSED" drawn over the last frame.
void draw_pause_box(const asset_catalogue& assets);

// Clears the back buffer to the grey of every screen outside play.
void clear_to_grey(const asset_catalogue& assets);

// The play time of a run, from its frames at 60 a second; frames short of a second are dropped.
struct play_time {
    int hours;
    int minutes;
    int seconds;
};
play_time play_time_of(int score_timer);
std::string play_time_text(int score_timer);
