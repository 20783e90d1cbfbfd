// The game's one X window, seen from X: what taskbars read of it (name, process, machine,
// icon), the requests that resize it or ask the window manager to let it cover the screen,
// and the size it really got. Allegro opens the window once at the picture's size and runs
// its event loop; this unit watches that loop for the window's size and judges its focus
// events (see focus_judge.h) before Allegro sees them.
#pragma once

struct window_extent {
    int width = 0;
    int height = 0;
};

// Once the window is open: its name, process id, machine and icon (an XPM picture) for
// taskbars and docks, and the watch on its events.
void describe_window(const char* name, const char* const* icon_xpm);

// The screen's size, and the part of it a window may take (the desktop's work area, less its
// panels), the screen where the window manager says nothing of it.
window_extent screen_extent();
window_extent work_area_extent();

// Whether a window manager runs (it answers the standard check).
bool window_manager_runs();

// Asks for a window of the given size, which the window manager keeps at it.
void ask_window_size(int width, int height);

// Asks the window manager to let the window cover the screen, undecorated, or to take it back;
// without one, the window is moved and sized to cover the screen itself.
void ask_to_cover_the_screen(bool cover, window_extent windowed);

// The size the window got, once it changed since the last look (false when it did not); and
// whether the screen's size changed since the last look.
bool window_size_changed(window_extent& got);
bool screen_size_changed();

// The window's drawing area takes the size the window got.
void fit_drawing_area(window_extent got);
