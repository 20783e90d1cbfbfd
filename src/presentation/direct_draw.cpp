#include "presentation/direct_draw.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "world/tile_map.h"

namespace {

void draw_masked_by_library(BITMAP* out, BITMAP* picture, int x, int y, mirror flip)
{
    switch (flip) {
    case mirror::none:
        draw_sprite(out, picture, x, y);
        break;
    case mirror::left_right:
        draw_sprite_h_flip(out, picture, x, y);
        break;
    case mirror::top_bottom:
        draw_sprite_v_flip(out, picture, x, y);
        break;
    }
}

constexpr std::uint32_t MASK = MASK_COLOR_32;

// The fast paths read and write whole 32-bit pixels through a bitmap's line pointers, which
// only a memory bitmap of 32 bits per pixel holds; any other is left to the library.
bool holds_32_bit_pixels(BITMAP* b)
{
    return is_memory_bitmap(b) && bitmap_color_depth(b) == 32;
}

// Only a block that covers a whole tile can be copied as whole tiles; a smaller one leaves
// the rest of its cell as it was.
bool copies_whole_tiles(BITMAP* out, BITMAP* block)
{
    return holds_32_bit_pixels(out) && holds_32_bit_pixels(block) && block->w >= TILE_SIZE &&
           block->h >= TILE_SIZE;
}

void blit_each_block(BITMAP* out, BITMAP* block, int x, int y, int count)
{
    for (int i = 0; i < count; i++)
        blit(block, out, 0, 0, x + i * TILE_SIZE, y, TILE_SIZE, TILE_SIZE);
}

// The fill and the masked pictures are built twice on x86-64, once for AVX2 and once for any
// processor; the better one for the machine is chosen when the game starts. The fill stores
// eight pixels at a time there; the masked loops keep four, in the shorter AVX encoding.
// Only gcc's clones are callable from other files: clang 14 names the chooser apart from the
// function, and calls from elsewhere find nothing to link to, so clang builds one version.
#if defined(__x86_64__) && !defined(__clang__)
#define BUILT_FOR_WIDER_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define BUILT_FOR_WIDER_VECTORS
#endif
// Inlined into each build of its callers, so that they use its wider vectors too.
#define ALWAYS_INLINED inline __attribute__((always_inline))

// Eight pixels in one vector: one store where the processor has AVX2, two where it has SSE2.
// Stored through a type that may sit at any pixel and alias the row: an address sanitizer
// then checks each store once, where a copy of the vector was checked a byte at a time.
using eight_pixels = std::uint32_t __attribute__((vector_size(32), aligned(4), may_alias));

ALWAYS_INLINED void fill_row(std::uint32_t* line, int count, std::uint32_t colour)
{
    const eight_pixels eight = {colour, colour, colour, colour, colour, colour, colour, colour};
    int i = 0;
    for (; i + 8 <= count; i += 8)
        *reinterpret_cast<eight_pixels*>(line + i) = eight;
    for (; i < count; i++)
        line[i] = colour;
}

// Four pixels, those of the mask colour left out; `step` is 1, or -1 to read `from` leftwards.
// A loop of a fixed four is one the compiler turns into a vector compare and blend.
template <int step>
ALWAYS_INLINED void copy_four_unmasked(std::uint32_t* __restrict to,
                                       const std::uint32_t* __restrict from)
{
    for (int k = 0; k < 4; k++) {
        const std::uint32_t colour = from[step * k];
        to[k] = colour == MASK ? to[k] : colour;
    }
}

// Copies `count` pixels, those of the mask colour left out, four at a time while it can: a
// tile's row costs a few vector instructions, not forty branches. Pixel i comes from
// from[step * i].
template <int step>
ALWAYS_INLINED void copy_unmasked(std::uint32_t* __restrict to,
                                  const std::uint32_t* __restrict from, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        copy_four_unmasked<step>(to + i, from + step * i);
    for (; i < count; i++) {
        const std::uint32_t colour = from[step * i];
        to[i] = colour == MASK ? to[i] : colour;
    }
}

// Pixel i of `to` comes from from[i / 2]: a row of a picture at twice its size, started on
// the first of a pair of pixels.
ALWAYS_INLINED void copy_doubled_unmasked(std::uint32_t* __restrict to,
                                          const std::uint32_t* __restrict from, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (int k = 0; k < 4; k++) {
            const std::uint32_t colour = from[(i + k) / 2];
            to[i + k] = colour == MASK ? to[i + k] : colour;
        }
    for (; i < count; i++) {
        const std::uint32_t colour = from[i / 2];
        to[i] = colour == MASK ? to[i] : colour;
    }
}

}  // namespace

BUILT_FOR_WIDER_VECTORS
void draw_masked(BITMAP* out, BITMAP* sprite, int x, int y, mirror flip)
{
    if (!holds_32_bit_pixels(sprite) || !holds_32_bit_pixels(out)) {
        draw_masked_by_library(out, sprite, x, y, flip);
        return;
    }
    const int x1 = std::max(x, out->cl);
    const int x2 = std::min(x + sprite->w, out->cr);
    const int y1 = std::max(y, out->ct);
    const int y2 = std::min(y + sprite->h, out->cb);
    for (int row = y1; row < y2; row++) {
        const int source_row = flip == mirror::top_bottom ? y + sprite->h - 1 - row : row - y;
        const auto* source = reinterpret_cast<const std::uint32_t*>(sprite->line[source_row]);
        auto* line = reinterpret_cast<std::uint32_t*>(out->line[row]);
        if (flip == mirror::left_right)
            copy_unmasked<-1>(line + x1, source + (x + sprite->w - 1 - x1), x2 - x1);
        else
            copy_unmasked<1>(line + x1, source + (x1 - x), x2 - x1);
    }
}

BUILT_FOR_WIDER_VECTORS
void draw_masked_doubled(BITMAP* out, BITMAP* sprite, int x, int y)
{
    if (!holds_32_bit_pixels(sprite) || !holds_32_bit_pixels(out)) {
        stretch_sprite(out, sprite, x, y, 2 * sprite->w, 2 * sprite->h);
        return;
    }
    const int x1 = std::max(x, out->cl);
    const int x2 = std::min(x + 2 * sprite->w, out->cr);
    const int y1 = std::max(y, out->ct);
    const int y2 = std::min(y + 2 * sprite->h, out->cb);
    if (x1 >= x2)
        return;
    for (int row = y1; row < y2; row++) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(sprite->line[(row - y) / 2]);
        auto* line = reinterpret_cast<std::uint32_t*>(out->line[row]);
        int column = x1;
        // A clip that cuts a pair in two leaves its second pixel alone at the start.
        if ((column - x) % 2 == 1) {
            const std::uint32_t colour = source[(column - x) / 2];
            if (colour != MASK)
                line[column] = colour;
            column++;
        }
        copy_doubled_unmasked(line + column, source + (column - x) / 2, x2 - column);
    }
}

BUILT_FOR_WIDER_VECTORS
void fill_rectangle(BITMAP* out, int x1, int y1, int x2, int y2, int colour)
{
    if (!holds_32_bit_pixels(out)) {
        rectfill(out, x1, y1, x2, y2, colour);
        return;
    }
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    x1 = std::max(x1, out->cl);
    y1 = std::max(y1, out->ct);
    x2 = std::min(x2, out->cr - 1);
    y2 = std::min(y2, out->cb - 1);
    for (int y = y1; y <= y2 && x1 <= x2; y++)
        fill_row(reinterpret_cast<std::uint32_t*>(out->line[y]) + x1, x2 - x1 + 1,
                 static_cast<std::uint32_t>(colour));
}

void draw_block_run(BITMAP* out, BITMAP* block, int x, int y, int count)
{
    const int x1 = std::max(x, out->cl);
    const int x2 = std::min(x + count * TILE_SIZE, out->cr);
    const int y1 = std::max(y, out->ct);
    const int y2 = std::min(y + TILE_SIZE, out->cb);
    // Most calls come with no blocks at all: they cost no more than this test.
    if (x1 >= x2 || y1 >= y2)
        return;
    if (!copies_whole_tiles(out, block)) {
        blit_each_block(out, block, x, y, count);
        return;
    }
    const int width = x2 - x1;
    // The block's column that lands on x1, and how many of its columns follow to its edge.
    const int phase = (x1 - x) % TILE_SIZE;
    const int to_edge = std::min(TILE_SIZE - phase, width);
    const int period = std::min(TILE_SIZE, width);
    for (int row = y1; row < y2; row++) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(block->line[row - y]);
        auto* line = reinterpret_cast<std::uint32_t*>(out->line[row]) + x1;
        std::memcpy(line, source + phase, to_edge * sizeof *line);
        std::memcpy(line + to_edge, source, (period - to_edge) * sizeof *line);
        // The line repeats every block: double what is written until the run is full.
        for (int done = period; done < width; done *= 2)
            std::memcpy(line + done, line, std::min(done, width - done) * sizeof *line);
    }
}
