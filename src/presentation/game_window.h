// The game's window: 800 x 600 times the player's scale, or covering the whole screen, and
// the F11 key that switches between the two at any moment. The picture stays 800 x 600 in
// both; the window shows it scaled (see window_copy.h).
#pragma once

#include <string>

#include "presentation/window_copy.h"
#include "shell/settings.h"

struct BITMAP;

struct game_window {
    window_settings chosen;
    bool open = false;  // a real window on the X display, never in the headless tests
    bool fullscreen = false;
    scaled_window copy;
};

constexpr int LARGEST_SCALE = 4;

// The scale `chosen` asks for, 1 to 4; with auto_scale the largest whose window fits within
// 90 % of the desktop's width and height, and 1 where none does.
int window_scale(const window_settings& chosen, int desktop_width, int desktop_height);

// Opens the window as `window.chosen` asks, with `title`; `why` says what failed. Where the
// whole screen cannot be had, the window opens at its scale.
bool open_game_window(game_window& window, const char* title, std::string& why);

// Whether F11 went down since the last look, however short the press.
bool fullscreen_key_pressed();

// A press of F11 turns fullscreen on or off; `display` then names the new screen.
void tend_game_window(game_window& window, BITMAP*& display);

// Fullscreen on or off; `display` then names the new screen. Where the whole screen cannot be
// had, the window stays at its scale.
void set_fullscreen(game_window& window, bool on, BITMAP*& display);
