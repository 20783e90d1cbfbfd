// Pictures for the drawing tests, and how many pixels two bitmaps differ in.
#pragma once

#include <allegro.h>

#include "support/owned_bitmap.h"

inline int differing_pixels(BITMAP* a, BITMAP* b)
{
    int differing = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            differing += getpixel(a, x, y) != getpixel(b, x, y);
    return differing;
}

// A picture whose pixels all differ from their neighbours, so that a row or a column read
// from the wrong place shows; with `masked`, every third pixel is the mask colour.
inline owned_bitmap patterned_picture(int depth, int w, int h, bool masked)
{
    owned_bitmap picture(create_bitmap_ex(depth, w, h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int colour =
                depth == 8 ? 1 + (x * 7 + y * 13) % 254
                           : makecol_depth(depth, x * 6 % 256, y * 10 % 256, (x * 7 + y * 3) % 256);
            putpixel(picture.get(), x, y,
                     masked && (x + 2 * y) % 3 == 0 ? bitmap_mask_color(picture.get()) : colour);
        }
    return picture;
}
