// The back buffer shown on the window: only the rows that changed since the last frame are
// sent, so a still screen costs the window almost nothing. On a window larger than the
// picture, each picture pixel becomes an even block of window pixels (see `scale_taps`); on a
// smaller one (a netbook's screen) the picture is shrunk to fit. The rows are still compared
// at the picture's own size.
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

// Where one window column (or row) of the place takes its colour from: picture pixel `from`,
// blended with `from + 1` where `weight` is below 256 (of 256).
struct scale_tap {
    int from = 0;
    int weight = 256;
};

// The taps of `window` window pixels showing `picture` picture pixels. Larger than the
// picture, each picture pixel is first made a block by the whole factor at or above the
// window's, and that is blended down to the window's size: every picture pixel keeps the same
// width, and only the one window pixel where two blocks meet mixes them. (Nearest neighbour at
// 1.8 times would draw one pixel in five a window pixel narrower: brick mortar and letter
// strokes would change thickness as the view scrolls.) A whole multiple blends nothing.
// Smaller than the picture, each window pixel shows the nearest picture pixel.
std::vector<scale_tap> scale_taps(int picture, int window);

// What a window other than the picture's size last showed, kept at the picture's size so that
// a frame is compared with it row by row, and the scaled rows the window is blitted from.
struct scaled_window {
    BITMAP* shown = nullptr;   // the picture as last sent
    BITMAP* across = nullptr;  // each picture row scaled across the place's width
    BITMAP* scaled = nullptr;  // the picture at the place's size, where its runs are scaled:
                               // the window's own pixels where they can be written directly
    BITMAP* target = nullptr;  // the window `scaled` is part of, if it is
    bool in_place = false;
    picture_place place;
    std::vector<scale_tap> columns;
    std::vector<scale_tap> rows;
    bool stale = true;    // the window holds nothing of the picture: send it whole, bars too
    int written_top = 0;  // the band of window rows the last show wrote, bars included
    int written_end = 0;
};

// Frees the kept pictures; the next show sends everything.
void forget_window(scaled_window& window);

// Shows `from` on `to`. A window the picture's size takes the rows as show_changed_rows sends
// them. Any other shows the picture at place_picture's place, black bars around it; only the
// runs of picture rows that differ from what it last showed are scaled and blitted. Returns
// how many picture rows were sent.
int show_on_window(scaled_window& window, BITMAP* from, BITMAP* to);
