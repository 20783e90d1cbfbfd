// Drawing straight into the 32-bit memory back buffer, for what fills most of a frame: filled
// rectangles, runs of opaque blocks and masked pictures. Each leaves exactly the pixels the
// library's rectfill, blit or draw_sprite would, clipped to the buffer's clipping rectangle.
#pragma once

struct BITMAP;

enum class mirror { none, left_right, top_bottom };

// A rectangle filled with `colour` as the library's rectfill fills it: both corners included,
// in either order. The sky and the ground strips cover the whole buffer every frame; written
// a vector of eight pixels at a time, they cost half what a row copied down does. A bitmap
// that is not 32-bit is filled by the library.
void fill_rectangle(BITMAP* out, int x1, int y1, int x2, int y2, int colour);

// A picture drawn as the library's draw_sprite (or its mirrored forms) draws it, pixels of the
// mask colour left out, clipped to `out`'s clipping rectangle; a 32-bit picture is copied
// straight into the 32-bit back buffer `out`, without the library's call and line set-up per
// row, which cost more than a tile's 40 pixels. Pictures of other depths are drawn by the
// library, which wants them at `out`'s depth (or 8-bit, unmirrored).
void draw_masked(BITMAP* out, BITMAP* sprite, int x, int y, mirror flip);

// A picture at twice its size, as the library's stretch_sprite draws it to twice its width and
// height, mask colour left out, clipped to `out`'s clipping rectangle. Pictures of other depths
// are stretched by the library, which wants them at `out`'s depth.
void draw_masked_doubled(BITMAP* out, BITMAP* sprite, int x, int y);

// `count` blocks side by side from (x, y), each a tile's 40 x 40 taken from the top-left of
// `block` and copied opaque into `out`, clipped to its clipping rectangle, as the library's
// blit of each leaves them: a block smaller than a tile leaves the rest of its cell as it was.
// Blocks fill most of a level: a run of 32-bit blocks of at least a tile costs a few copies a
// line instead of one library blit a block; any other is blitted by the library.
void draw_block_run(BITMAP* out, BITMAP* block, int x, int y, int count);
