// The back buffer shown on the window: only the rows that changed since the last frame are
// sent, so a still screen costs the window almost nothing.
#pragma once

struct BITMAP;

// Makes `to` (a bitmap of the same size, the window's) hold what `from` holds, blitting only
// the runs of rows that differ (runs one row apart in one blit): a part of the screen
// already shown is not sent to the window again. Returns how many rows it blitted. Where `to`
// is not a 32-bit bitmap whose rows can be read, or `from` not a 32-bit memory bitmap, the
// whole of `from` is blitted.
int show_changed_rows(BITMAP* from, BITMAP* to);
