// The back buffer shown on the window: only the rows that changed since the last frame are
// sent, so a still screen costs the window almost nothing. On a window larger than the
// picture, each picture pixel becomes a block of window pixels (nearest neighbour), and the
// rows are still compared at the picture's own size.
#pragma once

#include <vector>

#include "shell/picture_place.h"

struct BITMAP;

// Makes `to` (a bitmap of the same size, the window's) hold what `from` holds, blitting only
// the runs of rows that differ (runs one row apart in one blit): a part of the screen
// already shown is not sent to the window again. Returns how many rows it blitted. Where `to`
// is not a 32-bit bitmap whose rows can be read, or `from` not a 32-bit memory bitmap, the
// whole of `from` is blitted.
int show_changed_rows(BITMAP* from, BITMAP* to);

// The largest 4:3 place for the picture on a window of `width` x `height`, centred: the whole
// window when it is a multiple of the picture, bars beside or above and below it otherwise.
// The place need not be a whole multiple: on a 1920 x 1080 screen the largest whole one is the
// picture's own size, a small picture in a wide black frame, where 1440 x 1080 fills the
// screen's height with blocks one pixel apart in size.
picture_place place_picture(int width, int height);

// What a window larger than the picture last showed, kept at the picture's size so that a
// frame is compared with it row by row, and the scaled rows the window is blitted from.
struct scaled_window {
    BITMAP* shown = nullptr;  // the picture as last sent
    BITMAP* scaled = nullptr;  // the picture at the window's size, where its runs are scaled
    picture_place place;
    std::vector<int> columns;  // the picture column each window column of the place shows
    bool stale = true;  // the window holds nothing of the picture: send it whole, bars too
};

// Frees the kept pictures; the next show sends everything.
void forget_window(scaled_window& window);

// Shows `from` on `to`. A window the picture's size takes the rows as show_changed_rows sends
// them. A larger one shows the picture at place_picture's place, black bars around it; only
// the runs of picture rows that differ from what it last showed are scaled and blitted.
// Returns how many picture rows were sent.
int show_on_window(scaled_window& window, BITMAP* from, BITMAP* to);
