// Drawing straight into the 32-bit memory back buffer, for what fills most of a frame: runs
// of opaque blocks and masked pictures. Each leaves exactly the pixels the library's blit or
// draw_sprite would, clipped to the buffer's clipping rectangle.
#pragma once

struct BITMAP;

enum class mirror { none, left_right, top_bottom };

// A picture drawn as the library's draw_sprite (or its mirrored forms) draws it, pixels of the
// mask colour left out, clipped to `out`'s clipping rectangle; a 32-bit picture is copied
// straight into the 32-bit back buffer `out`, without the library's call and line set-up per
// row, which cost more than a tile's 40 pixels.
void draw_masked(BITMAP* out, BITMAP* sprite, int x, int y, mirror flip);

// A picture at twice its size, as the library's stretch_sprite draws it to twice its width and
// height, mask colour left out, clipped to `out`'s clipping rectangle.
void draw_masked_doubled(BITMAP* out, BITMAP* sprite, int x, int y);

// `count` blocks side by side from (x, y), copied opaque into the 32-bit back buffer `out`,
// clipped to its clipping rectangle. Blocks fill most of a level: a run of them costs a few
// copies a line instead of one library blit a block.
void draw_block_run(BITMAP* out, const BITMAP* block, int x, int y, int count);
