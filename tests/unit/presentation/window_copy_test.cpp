#include "presentation/window_copy.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/owned_bitmap.h"
#include "support/test_pictures.h"
#include "shell/state.h"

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

namespace {

// Every pixel of the 800 x 600 picture a colour of its own, so that a pixel taken from the
// wrong row or column shows.
owned_bitmap numbered_picture()
{
    owned_bitmap picture(create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT));
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            putpixel(picture.get(), x, y, makecol(x & 255, y & 255, (x >> 8) | (y >> 8) << 4));
    return picture;
}

// What the window should hold: black, and the picture stretched by the library to its place.
owned_bitmap stretched_reference(BITMAP* frame, int width, int height)
{
    owned_bitmap expected(create_bitmap_ex(32, width, height));
    clear_to_color(expected.get(), makecol(0, 0, 0));
    const picture_place p = place_picture(width, height);
    stretch_blit(frame, expected.get(), 0, 0, frame->w, frame->h, p.left, p.top, p.width, p.height);
    return expected;
}

struct window_size {
    int width;
    int height;
};

// Whole multiples, a wide screen (bars beside), a screen narrower than 4:3 (bars above and
// below) and one whose picture is a width the columns do not divide evenly.
const window_size SCALED_SIZES[] = {{1600, 1200}, {2400, 1800}, {3200, 2400},
                                    {1920, 1080}, {1280, 1024}, {1366, 768}};
const window_size WINDOW_SIZES[] = {{800, 600},   {1600, 1200}, {2400, 1800}, {3200, 2400},
                                    {1920, 1080}, {1280, 1024}, {1366, 768}};

}  // namespace

TEST(PicturePlace, FillsTheWindowsHeightOrWidthKeepingTheShapeCentred)
{
    const struct {
        int width, height;
        picture_place place;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},       {1600, 1200, {0, 0, 1600, 1200}},
        {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
        {1366, 768, {171, 0, 1024, 768}},   {1024, 768, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        const picture_place p = place_picture(c.width, c.height);
        EXPECT_TRUE(p == c.place) << c.width << "x" << c.height << ": " << p.left << "," << p.top
                                  << " " << p.width << "x" << p.height;
    }
}

// The window holds exactly the library's nearest-neighbour stretch of the frame, black
// around it, whatever was on it before; the first show sends every row.
TEST(ScaledWindow, ShowsTheLibrarysStretchOfTheFrameWithBlackBars)
{
    const owned_bitmap frame = numbered_picture();
    for (const window_size& s : WINDOW_SIZES) {
        owned_bitmap window(create_bitmap_ex(32, s.width, s.height));
        clear_to_color(window.get(), makecol(255, 0, 255));
        scaled_window kept;
        EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), SCREENHEIGHT) << s.width;
        const owned_bitmap expected = stretched_reference(frame.get(), s.width, s.height);
        EXPECT_EQ(differing_pixels(expected.get(), window.get()), 0) << s.width << "x" << s.height;
        forget_window(kept);
    }
}

// Later frames send only the runs of picture rows that changed (a lone unchanged row between
// two changed ones with them); a row not sent keeps whatever the window held there.
TEST(ScaledWindow, SendsOnlyTheScaledRowsOfTheChangedRuns)
{
    const struct {
        const char* name;
        std::vector<int> changed_rows;
        int sent;
    } cases[] = {
        {"nothing changed", {}, 0},
        {"the first row", {0}, 1},
        {"the last row", {599}, 1},
        {"two rows with one between, and one further on", {100, 102, 300}, 4},
    };
    constexpr int UNTOUCHED_ROW = 450;
    for (const window_size& s : SCALED_SIZES) {
        owned_bitmap frame = numbered_picture();
        owned_bitmap window(create_bitmap_ex(32, s.width, s.height));
        scaled_window kept;
        show_on_window(kept, frame.get(), window.get());
        const picture_place p = place_picture(s.width, s.height);
        const int marked_y = p.top + UNTOUCHED_ROW * p.height / SCREENHEIGHT;
        for (const auto& c : cases) {
            putpixel(window.get(), p.left, marked_y, makecol(1, 2, 3));
            for (int y : c.changed_rows)
                putpixel(frame.get(), 799, y, getpixel(frame.get(), 799, y) ^ 0xffffff);
            EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), c.sent)
                << c.name << " at " << s.width << "x" << s.height;
            EXPECT_EQ(getpixel(window.get(), p.left, marked_y), makecol(1, 2, 3)) << c.name;
            putpixel(window.get(), p.left, marked_y, getpixel(frame.get(), 0, UNTOUCHED_ROW));
            const owned_bitmap expected = stretched_reference(frame.get(), s.width, s.height);
            EXPECT_EQ(differing_pixels(expected.get(), window.get()), 0)
                << c.name << " at " << s.width << "x" << s.height;
        }
        forget_window(kept);
    }
}

// A window made anew (fullscreen on or off) holds none of the picture: it gets all of it.
TEST(ScaledWindow, SendsEverythingAgainOnceTheWindowIsForgotten)
{
    const owned_bitmap frame = numbered_picture();
    owned_bitmap window(create_bitmap_ex(32, 1920, 1080));
    scaled_window kept;
    show_on_window(kept, frame.get(), window.get());
    clear_to_color(window.get(), makecol(255, 255, 255));
    forget_window(kept);
    EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), SCREENHEIGHT);
    const owned_bitmap expected = stretched_reference(frame.get(), 1920, 1080);
    EXPECT_EQ(differing_pixels(expected.get(), window.get()), 0);
    forget_window(kept);
}

// The pointer over any window pixel of the picture is read as the picture pixel shown there.
TEST(ScaledWindow, ThePointerLandsOnThePicturePixelTheWindowShows)
{
    const owned_bitmap frame = numbered_picture();
    for (const window_size& s : WINDOW_SIZES) {
        owned_bitmap window(create_bitmap_ex(32, s.width, s.height));
        scaled_window kept;
        show_on_window(kept, frame.get(), window.get());
        const picture_place p = place_picture(s.width, s.height);
        for (int wy = p.top; wy < p.top + p.height; wy += 7)
            for (int wx = p.left; wx < p.left + p.width; wx += 3) {
                int x = wx;
                int y = wy;
                ASSERT_TRUE(window_to_picture(p, x, y)) << wx << "," << wy;
                ASSERT_EQ(getpixel(window.get(), wx, wy), getpixel(frame.get(), x, y))
                    << s.width << "x" << s.height << " at " << wx << "," << wy;
            }
        forget_window(kept);
    }
}
