// The game's window: 800 x 600 times the player's scale, or covering the whole screen, and
// the F11 key that switches between the two at any moment. It is one X window for the game's
// life, resized by the window manager; the picture stays 800 x 600 and is laid out for the
// size the window really got (see window_copy.h).
#pragma once

#include <string>

#include "presentation/window_copy.h"
#include "shell/settings.h"

struct BITMAP;

struct game_window {
    window_settings chosen;
    bool open = false;  // a real window on the X display, never in the headless tests
    bool fullscreen = false;
    int scale = 1;            // the windowed scale, once fitted to the desktop
    int width = SCREENWIDTH;  // the size the window got
    int height = SCREENHEIGHT;
    scaled_window copy;
};

constexpr int LARGEST_SCALE = 4;
constexpr int LEAST_DEPTH = 15;  // bits per pixel the game's colours need

// The scale `chosen` asks for, 1 to 4; with auto_scale the largest whose window fits within
// 90 % of the desktop's width and height, and 1 where none does.
int window_scale(const window_settings& chosen, int desktop_width, int desktop_height);

// The largest whole scale up to `asked` whose window fits a work area of the given size;
// 1 where none does.
int scale_that_fits(int asked, int work_width, int work_height);

// Opens the window as `window.chosen` asks, with `title` and the icon (an XPM picture); `why`
// says what failed. A display of fewer than LEAST_DEPTH bits is refused.
bool open_game_window(game_window& window, const char* title, const char* const* icon,
                      std::string& why);

// Whether F11 went down since the last look, however short the press.
bool fullscreen_key_pressed();

// A press of F11 asks for fullscreen on or off; a window whose size changed (by the window
// manager, or the screen's) gets the picture laid out anew, and `display` then names the
// bitmap to show it on.
void tend_game_window(game_window& window, BITMAP*& display);

// Shows `picture` on `display` (see show_on_window), and sends what changed to the window.
void show_game_window(game_window& window, BITMAP* picture, BITMAP* display);
