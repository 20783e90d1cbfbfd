// Where the game's 800 x 600 picture lies on its window: the whole window at the picture's own
// size, a whole multiple of it, or a fullscreen window with black bars beside it. The window
// step records the place whenever the window changes; the mouse is read through it, so the
// game always sees the pointer in the picture's own pixels.
#pragma once

#include "shell/state.h"

struct picture_place {
    int left = 0;  // the picture's top-left pixel on the window
    int top = 0;
    int width = SCREENWIDTH;  // its size there
    int height = SCREENHEIGHT;
};

bool operator==(const picture_place& a, const picture_place& b);

// Maps a window pixel to the picture pixel drawn there, in place: window column x shows
// picture column (x - left) * 800 / width, rounded down, as a nearest-neighbour stretch does.
// Outside the picture (on a bar, or off the window) it returns false and leaves -1, -1.
bool window_to_picture(const picture_place& place, int& x, int& y);

// The place the window shows the picture at now.
const picture_place& current_picture_place();
void set_current_picture_place(const picture_place& place);

// The pointer's window position mapped into the picture through the current place.
bool pointer_to_picture(int& x, int& y);
