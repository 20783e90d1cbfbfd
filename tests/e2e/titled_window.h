// Finding a program's top-level window by its title, for the test and timing tools that talk
// to the X server directly.
#pragma once

#include <X11/Xlib.h>

// The first window under `parent` (itself included, depth first) whose name is `title`, or 0.
Window find_titled(Display* display, Window parent, const char* title);
