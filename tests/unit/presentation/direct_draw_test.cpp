#include "presentation/direct_draw.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/owned_bitmap.h"
#include "support/test_pictures.h"

namespace {

struct clip_rect {
    int x1, y1, x2, y2;  // inclusive, as set_clip_rect takes them
};

// Two bitmaps of the given depth and size, cleared alike and clipped alike: one for the
// library's drawing, one for ours.
struct drawn_and_expected {
    drawn_and_expected(int depth, int w, int h, clip_rect clip)
        : expected(create_bitmap_ex(depth, w, h)), drawn(create_bitmap_ex(depth, w, h))
    {
        for (BITMAP* b : {expected.get(), drawn.get()}) {
            clear_to_color(b, makecol_depth(depth, 1, 2, 3));
            set_clip_rect(b, clip.x1, clip.y1, clip.x2, clip.y2);
        }
    }
    int differing() const { return differing_pixels(expected.get(), drawn.get()); }

    owned_bitmap expected;
    owned_bitmap drawn;
};

struct picture_kind {
    int depth, w, h;
};

std::string described(const picture_kind& p)
{
    return std::to_string(p.w) + " x " + std::to_string(p.h) + " at " + std::to_string(p.depth) +
           " bits";
}

// The back buffer's 32 bits at the game's 40 x 40 and at every size that reaches past a
// picture when read as 40 x 40, or past a tile when drawn whole; and the other depths,
// which must never be read as 32-bit pixels.
const picture_kind odd_pictures[] = {
    {32, 40, 40}, {32, 1, 1},   {32, 7, 5},  {32, 30, 20}, {32, 20, 20}, {32, 39, 40}, {32, 40, 39},
    {32, 41, 40}, {32, 60, 60}, {8, 40, 40}, {15, 40, 40}, {16, 21, 17}, {24, 40, 40}, {24, 39, 40},
};

constexpr int BUFFER_W = 120;
constexpr int BUFFER_H = 90;
constexpr clip_rect WHOLE_BUFFER = {0, 0, BUFFER_W - 1, BUFFER_H - 1};

struct place {
    const char* name;
    int x, y;
    clip_rect clip;
};

// Where a picture lands: inside, at each of the buffer's edges, inside a clip rectangle
// smaller than most pictures, and wholly outside.
const place places[] = {
    {"inside", 5, 7, WHOLE_BUFFER},
    {"at the top-left corner", 0, 0, WHOLE_BUFFER},
    {"cut by the left and top edges", -17, -13, WHOLE_BUFFER},
    {"cut by the right and bottom edges", 101, 71, WHOLE_BUFFER},
    {"on the last pixel", BUFFER_W - 1, BUFFER_H - 1, WHOLE_BUFFER},
    {"cut by a clip rectangle on every side", -3, -2, {4, 3, 30, 24}},
    {"wholly outside", BUFFER_W + 10, 10, WHOLE_BUFFER},
};

}  // namespace

// A run of blocks must leave exactly what the library's blit of each block leaves, clipping
// included, wherever the run starts and however the clipping rectangle cuts it.
TEST(BlockRun, MatchesOneBlitABlockWhereverItIsClipped)
{
    owned_bitmap block(create_bitmap(40, 40));
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            putpixel(block.get(), x, y, makecol(x * 6, y * 6, (x * 7 + y * 3) % 256));
    struct run_case {
        const char* name;
        int x, y, count;
        clip_rect clip;
    };
    const run_case cases[] = {
        {"one block inside", 10, 10, 1, {0, 0, 199, 99}},
        {"a long run inside", 5, 20, 4, {0, 0, 199, 99}},
        {"cut by the left edge mid-block", -55, 0, 4, {0, 0, 199, 99}},
        {"cut by the right edge", 150, 30, 3, {0, 0, 199, 99}},
        {"cut by the top and the bottom", 0, -15, 2, {0, 0, 199, 30}},
        {"a clip narrower than a block, mid-block", 0, 0, 5, {47, 5, 55, 60}},
        {"a clip rectangle inside the run on every side", -20, 10, 6, {33, 20, 151, 39}},
        {"wholly off to the left", -200, 0, 3, {0, 0, 199, 99}},
        {"wholly below", 0, 100, 3, {0, 0, 199, 99}},
        {"no blocks", 10, 10, 0, {0, 0, 199, 99}},
    };
    for (const run_case& c : cases) {
        drawn_and_expected bitmaps(32, 200, 100, c.clip);
        for (int i = 0; i < c.count; i++)
            blit(block.get(), bitmaps.expected.get(), 0, 0, c.x + 40 * i, c.y, 40, 40);
        draw_block_run(bitmaps.drawn.get(), block.get(), c.x, c.y, c.count);
        EXPECT_EQ(bitmaps.differing(), 0) << c.name;
    }
}

// A block of any size or depth leaves what the library's blit of a tile's 40 x 40 from its
// top-left corner leaves: a smaller block only its own pixels, a bigger one its corner.
TEST(BlockRun, MatchesOneBlitABlockForBlocksOfAnySizeOrDepth)
{
    for (const picture_kind& p : odd_pictures) {
        const owned_bitmap block = patterned_picture(p.depth, p.w, p.h, false);
        for (const place& c : places) {
            drawn_and_expected bitmaps(32, BUFFER_W, BUFFER_H, c.clip);
            for (int i = 0; i < 3; i++)
                blit(block.get(), bitmaps.expected.get(), 0, 0, c.x + 40 * i, c.y, 40, 40);
            draw_block_run(bitmaps.drawn.get(), block.get(), c.x, c.y, 3);
            EXPECT_EQ(bitmaps.differing(), 0) << described(p) << ", " << c.name;
        }
    }
}

// A back buffer that is not 32-bit is never written as 32-bit pixels.
TEST(BlockRun, MatchesOneBlitABlockIntoABufferOfAnotherDepth)
{
    const owned_bitmap block = patterned_picture(32, 40, 40, false);
    for (int depth : {8, 15, 16, 24})
        for (const place& c : places) {
            drawn_and_expected bitmaps(depth, BUFFER_W, BUFFER_H, c.clip);
            for (int i = 0; i < 3; i++)
                blit(block.get(), bitmaps.expected.get(), 0, 0, c.x + 40 * i, c.y, 40, 40);
            draw_block_run(bitmaps.drawn.get(), block.get(), c.x, c.y, 3);
            EXPECT_EQ(bitmaps.differing(), 0) << depth << "-bit buffer, " << c.name;
        }
}

// A masked picture must leave exactly what the library's draw_sprite and its mirrored forms
// leave, wherever it is clipped, at any size and in any depth (drawn into a buffer of its
// own depth, as the library's mirrored forms require).
TEST(MaskedPicture, MatchesTheLibrarysSpriteDrawingInEveryMirrorSizeAndClip)
{
    const struct {
        mirror flip;
        void (*library)(BITMAP*, BITMAP*, int, int);
    } mirrors[] = {{mirror::none, draw_sprite},
                   {mirror::left_right, draw_sprite_h_flip},
                   {mirror::top_bottom, draw_sprite_v_flip}};
    for (const picture_kind& p : odd_pictures) {
        const owned_bitmap picture = patterned_picture(p.depth, p.w, p.h, true);
        for (const auto& m : mirrors)
            for (const place& c : places) {
                drawn_and_expected bitmaps(p.depth, BUFFER_W, BUFFER_H, c.clip);
                m.library(bitmaps.expected.get(), picture.get(), c.x, c.y);
                draw_masked(bitmaps.drawn.get(), picture.get(), c.x, c.y, m.flip);
                EXPECT_EQ(bitmaps.differing(), 0)
                    << described(p) << ", " << c.name << ", mirror " << static_cast<int>(m.flip);
            }
    }
}

// Clouds and the moon are drawn at twice their size: each pixel must become the same square
// of four that the library's stretch_sprite makes, clips that cut a pair included.
TEST(DoubledPicture, MatchesTheLibrarysStretchToTwiceTheSize)
{
    const owned_bitmap picture = patterned_picture(32, 15, 10, true);
    const place pair_places[] = {
        {"cut on the left and the top through a pair", -7, -5, WHOLE_BUFFER},
        {"cut on the left and the top between pairs", -8, -6, WHOLE_BUFFER},
        {"a clip rectangle starting inside a pair", 0, 0, {5, 3, 20, 12}},
    };
    for (const place& c : pair_places) {
        drawn_and_expected bitmaps(32, BUFFER_W, BUFFER_H, c.clip);
        stretch_sprite(bitmaps.expected.get(), picture.get(), c.x, c.y, 30, 20);
        draw_masked_doubled(bitmaps.drawn.get(), picture.get(), c.x, c.y);
        EXPECT_EQ(bitmaps.differing(), 0) << c.name;
    }
}

TEST(DoubledPicture, MatchesTheLibrarysStretchAtAnySizeOrDepth)
{
    for (const picture_kind& p : odd_pictures) {
        const owned_bitmap picture = patterned_picture(p.depth, p.w, p.h, true);
        for (const place& c : places) {
            drawn_and_expected bitmaps(p.depth, BUFFER_W, BUFFER_H, c.clip);
            stretch_sprite(bitmaps.expected.get(), picture.get(), c.x, c.y, 2 * p.w, 2 * p.h);
            draw_masked_doubled(bitmaps.drawn.get(), picture.get(), c.x, c.y);
            EXPECT_EQ(bitmaps.differing(), 0) << described(p) << ", " << c.name;
        }
    }
}

// A filled rectangle must leave exactly what the library's rectfill leaves: both corners
// included, in either order, widths that are and are not a multiple of eight, every clip,
// and in a bitmap of any depth, which must not be written as 32-bit pixels.
TEST(FilledRectangle, MatchesTheLibrarysRectfill)
{
    struct fill_case {
        const char* name;
        int x1, y1, x2, y2;
        clip_rect clip;
    };
    const fill_case cases[] = {
        {"inside, a multiple of eight wide", 8, 4, 23, 9, {0, 0, 99, 49}},
        {"inside, one pixel past a multiple of eight", 3, 3, 19, 7, {0, 0, 99, 49}},
        {"one pixel", 5, 5, 5, 5, {0, 0, 99, 49}},
        {"corners given the other way round", 40, 30, 10, 2, {0, 0, 99, 49}},
        {"past every edge", -20, -5, 150, 70, {0, 0, 99, 49}},
        {"cut by a clip rectangle on every side", 0, 0, 99, 49, {13, 7, 58, 31}},
        {"wholly outside the clip", 0, 0, 10, 10, {20, 20, 99, 49}},
        {"wholly below the bitmap", 0, 50, 99, 60, {0, 0, 99, 49}},
    };
    for (int depth : {32, 8, 15, 16, 24})
        for (const fill_case& c : cases) {
            drawn_and_expected bitmaps(depth, 100, 50, c.clip);
            const int colour = makecol_depth(depth, 200, 100, 50);
            rectfill(bitmaps.expected.get(), c.x1, c.y1, c.x2, c.y2, colour);
            fill_rectangle(bitmaps.drawn.get(), c.x1, c.y1, c.x2, c.y2, colour);
            EXPECT_EQ(bitmaps.differing(), 0) << depth << " bits, " << c.name;
        }
}
