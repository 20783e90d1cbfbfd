// The picture of a window other than the picture's own size, drawn by the game itself: an
// image in memory shared with the X server, as large as the window, and the Allegro bitmap
// over it that the scaled picture is drawn into. Allegro's own screen stays 800 x 600 and is
// shown only when the window is that size; while a surface is up, the window's exposures are
// redrawn from it.
#pragma once

struct BITMAP;

// A surface of the given size (none at the picture's own size); false where the display
// cannot give one, and the window then shows Allegro's screen.
bool make_window_surface(int width, int height);
void drop_window_surface();

// The bitmap to draw into while a surface is up, else nullptr.
BITMAP* window_surface();

// Sends rows top..end-1 of the surface to the window.
void put_surface_rows(int top, int end);
