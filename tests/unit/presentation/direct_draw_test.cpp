#include "presentation/direct_draw.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/owned_bitmap.h"

namespace {

int differing_pixels(BITMAP* a, BITMAP* b)
{
    int differing = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            differing += getpixel(a, x, y) != getpixel(b, x, y);
    return differing;
}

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
        int clip_x1, clip_y1, clip_x2, clip_y2;  // inclusive, as set_clip_rect takes them
    };
    const run_case cases[] = {
        {"one block inside", 10, 10, 1, 0, 0, 199, 99},
        {"a long run inside", 5, 20, 4, 0, 0, 199, 99},
        {"cut by the left edge mid-block", -55, 0, 4, 0, 0, 199, 99},
        {"cut by the right edge", 150, 30, 3, 0, 0, 199, 99},
        {"cut by the top and the bottom", 0, -15, 2, 0, 0, 199, 30},
        {"a clip narrower than a block, mid-block", 0, 0, 5, 47, 5, 55, 60},
        {"a clip rectangle inside the run on every side", -20, 10, 6, 33, 20, 151, 39},
        {"wholly off to the left", -200, 0, 3, 0, 0, 199, 99},
        {"wholly below", 0, 100, 3, 0, 0, 199, 99},
        {"no blocks", 10, 10, 0, 0, 0, 199, 99},
    };
    for (const run_case& c : cases) {
        owned_bitmap expected(create_bitmap(200, 100));
        owned_bitmap drawn(create_bitmap(200, 100));
        for (BITMAP* b : {expected.get(), drawn.get()}) {
            clear_to_color(b, makecol(1, 2, 3));
            set_clip_rect(b, c.clip_x1, c.clip_y1, c.clip_x2, c.clip_y2);
        }
        for (int i = 0; i < c.count; i++)
            blit(block.get(), expected.get(), 0, 0, c.x + 40 * i, c.y, 40, 40);
        draw_block_run(drawn.get(), block.get(), c.x, c.y, c.count);
        EXPECT_EQ(differing_pixels(expected.get(), drawn.get()), 0) << c.name;
    }
}

// A masked picture must leave exactly what the library's draw_sprite and its mirrored forms
// leave, wherever it is clipped; the picture is wider than tall, so rows and columns cannot
// be mixed up, and every third pixel is the mask colour.
TEST(MaskedPicture, MatchesTheLibrarysSpriteDrawingInEveryMirrorAndClip)
{
    owned_bitmap picture(create_bitmap(30, 20));
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++)
            putpixel(picture.get(), x, y,
                     (x + 2 * y) % 3 == 0 ? bitmap_mask_color(picture.get())
                                          : makecol(x * 8, y * 12, 200 - x - y));
    struct place_case {
        const char* name;
        int x, y;
        int clip_x1, clip_y1, clip_x2, clip_y2;  // inclusive, as set_clip_rect takes them
    };
    const place_case places[] = {
        {"inside", 10, 10, 0, 0, 99, 59},
        {"cut on the left and the top", -7, -5, 0, 0, 99, 59},
        {"cut on the right and the bottom", 85, 50, 0, 0, 99, 59},
        {"a clip rectangle inside the picture", 0, 0, 4, 3, 20, 12},
        {"wholly outside", 120, 10, 0, 0, 99, 59},
    };
    const struct {
        mirror flip;
        void (*library)(BITMAP*, BITMAP*, int, int);
    } mirrors[] = {{mirror::none, draw_sprite},
                   {mirror::left_right, draw_sprite_h_flip},
                   {mirror::top_bottom, draw_sprite_v_flip}};
    for (const auto& m : mirrors)
        for (const place_case& c : places) {
            owned_bitmap expected(create_bitmap(100, 60));
            owned_bitmap drawn(create_bitmap(100, 60));
            for (BITMAP* b : {expected.get(), drawn.get()}) {
                clear_to_color(b, makecol(1, 2, 3));
                set_clip_rect(b, c.clip_x1, c.clip_y1, c.clip_x2, c.clip_y2);
            }
            m.library(expected.get(), picture.get(), c.x, c.y);
            draw_masked(drawn.get(), picture.get(), c.x, c.y, m.flip);
            EXPECT_EQ(differing_pixels(expected.get(), drawn.get()), 0)
                << c.name << ", mirror " << static_cast<int>(m.flip);
        }
}

// Clouds and the moon are drawn at twice their size: each pixel must become the same square
// of four that the library's stretch_sprite makes, clips that cut a pair included.
TEST(DoubledPicture, MatchesTheLibrarysStretchToTwiceTheSize)
{
    owned_bitmap picture(create_bitmap(15, 10));
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 15; x++)
            putpixel(picture.get(), x, y,
                     (x + y) % 4 == 0 ? bitmap_mask_color(picture.get())
                                      : makecol(x * 16, y * 24, 100 + x + y));
    struct place_case {
        const char* name;
        int x, y;
        int clip_x1, clip_y1, clip_x2, clip_y2;  // inclusive, as set_clip_rect takes them
    };
    const place_case places[] = {
        {"inside", 10, 10, 0, 0, 99, 59},
        {"cut on the left and the top through a pair", -7, -5, 0, 0, 99, 59},
        {"cut on the left and the top between pairs", -8, -6, 0, 0, 99, 59},
        {"cut on the right and the bottom", 85, 50, 0, 0, 99, 59},
        {"a clip rectangle inside the picture", 0, 0, 5, 3, 20, 12},
        {"wholly outside", -40, 10, 0, 0, 99, 59},
    };
    for (const place_case& c : places) {
        owned_bitmap expected(create_bitmap(100, 60));
        owned_bitmap drawn(create_bitmap(100, 60));
        for (BITMAP* b : {expected.get(), drawn.get()}) {
            clear_to_color(b, makecol(1, 2, 3));
            set_clip_rect(b, c.clip_x1, c.clip_y1, c.clip_x2, c.clip_y2);
        }
        stretch_sprite(expected.get(), picture.get(), c.x, c.y, 30, 20);
        draw_masked_doubled(drawn.get(), picture.get(), c.x, c.y);
        EXPECT_EQ(differing_pixels(expected.get(), drawn.get()), 0) << c.name;
    }
}

// A filled rectangle must leave exactly what the library's rectfill leaves: both corners
// included, in either order, widths that are and are not a multiple of eight, and every clip.
TEST(FilledRectangle, MatchesTheLibrarysRectfill)
{
    struct fill_case {
        const char* name;
        int x1, y1, x2, y2;
        int clip_x1, clip_y1, clip_x2, clip_y2;  // inclusive, as set_clip_rect takes them
    };
    const fill_case cases[] = {
        {"inside, a multiple of eight wide", 8, 4, 23, 9, 0, 0, 99, 49},
        {"inside, one pixel past a multiple of eight", 3, 3, 19, 7, 0, 0, 99, 49},
        {"one pixel", 5, 5, 5, 5, 0, 0, 99, 49},
        {"corners given the other way round", 40, 30, 10, 2, 0, 0, 99, 49},
        {"past every edge", -20, -5, 150, 70, 0, 0, 99, 49},
        {"cut by a clip rectangle on every side", 0, 0, 99, 49, 13, 7, 58, 31},
        {"wholly outside the clip", 0, 0, 10, 10, 20, 20, 99, 49},
        {"wholly below the bitmap", 0, 50, 99, 60, 0, 0, 99, 49},
    };
    for (const fill_case& c : cases) {
        owned_bitmap expected(create_bitmap(100, 50));
        owned_bitmap drawn(create_bitmap(100, 50));
        for (BITMAP* b : {expected.get(), drawn.get()}) {
            clear_to_color(b, makecol(1, 2, 3));
            set_clip_rect(b, c.clip_x1, c.clip_y1, c.clip_x2, c.clip_y2);
        }
        rectfill(expected.get(), c.x1, c.y1, c.x2, c.y2, makecol(200, 100, 50));
        fill_rectangle(drawn.get(), c.x1, c.y1, c.x2, c.y2, makecol(200, 100, 50));
        EXPECT_EQ(differing_pixels(expected.get(), drawn.get()), 0) << c.name;
    }
}

// Showing a frame leaves the window's bitmap holding exactly the frame, and sends it only the
// rows that differ (and a lone unchanged row between two changed ones), however they lie.
TEST(ChangedRows, LeaveTheFrameShownAndBlitOnlyTheRowsThatDiffer)
{
    struct show_case {
        const char* name;
        std::vector<int> changed_rows;  // pixel (last column, row) differs on the window
        int blitted;
    };
    const show_case cases[] = {
        {"nothing changed", {}, 0},
        {"the first row, at its last pixel", {0}, 1},
        {"the last row", {49}, 1},
        {"one run in the middle", {10, 11, 12}, 3},
        {"runs apart, the first and last rows among them", {0, 1, 20, 30, 31, 49}, 6},
        {"two rows with one between, sent with it; one further on alone", {5, 7, 12}, 4},
    };
    owned_bitmap frame(create_bitmap(64, 50));
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 64; x++)
            putpixel(frame.get(), x, y, makecol(x * 4, y * 5, 77));
    for (const show_case& c : cases) {
        owned_bitmap window(create_bitmap(64, 50));
        blit(frame.get(), window.get(), 0, 0, 0, 0, 64, 50);
        for (int y : c.changed_rows)
            putpixel(window.get(), 63, y, makecol(255, 255, 255));
        EXPECT_EQ(show_changed_rows(frame.get(), window.get()), c.blitted) << c.name;
        EXPECT_EQ(differing_pixels(frame.get(), window.get()), 0) << c.name;
    }
}

// A window that is not 32-bit cannot be compared row by row: the whole frame is blitted.
TEST(ChangedRows, BlitTheWholeFrameToAWindowOfAnotherDepth)
{
    owned_bitmap frame(create_bitmap(16, 8));
    clear_to_color(frame.get(), makecol(10, 200, 30));
    owned_bitmap window(create_bitmap_ex(16, 16, 8));
    clear_to_color(window.get(), 0);
    EXPECT_EQ(show_changed_rows(frame.get(), window.get()), 8);
    EXPECT_NE(getpixel(window.get(), 15, 7), 0);
}
