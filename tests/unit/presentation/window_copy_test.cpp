#include "presentation/window_copy.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/owned_bitmap.h"
#include "support/test_pictures.h"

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

// A frame that is not 32-bit has shorter rows than the window's: they are not compared.
TEST(ChangedRows, BlitTheWholeFrameOfAnotherDepth)
{
    const owned_bitmap frame = patterned_picture(16, 16, 8, false);
    owned_bitmap window(create_bitmap(16, 8));
    clear_to_color(window.get(), 0);
    owned_bitmap expected(create_bitmap(16, 8));
    blit(frame.get(), expected.get(), 0, 0, 0, 0, 16, 8);
    EXPECT_EQ(show_changed_rows(frame.get(), window.get()), 8);
    EXPECT_EQ(differing_pixels(expected.get(), window.get()), 0);
}
