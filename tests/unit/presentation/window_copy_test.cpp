#include "presentation/window_copy.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "shell/state.h"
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

namespace {

// Every pixel of the 800 x 600 picture a colour of its own, far from its neighbours', so that a
// pixel taken from the wrong row or column shows, blended or not.
owned_bitmap numbered_picture()
{
    owned_bitmap picture(create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT));
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            putpixel(picture.get(), x, y,
                     makecol(x * 37 & 255, y * 53 & 255, (x >> 8) | (y >> 8) << 4));
    return picture;
}

// What the window should hold, worked out apart from the game's code: black around the place;
// inside it, on a window at least the picture's size, the picture made a whole factor larger
// (the factor at or above the place's) and averaged down over each window pixel's area; on a
// smaller one, the nearest picture pixel.
// Each window pixel's share of the picture pixels along one axis, by area.
std::vector<std::vector<std::pair<int, double>>> area_shares(int picture, int window)
{
    std::vector<std::vector<std::pair<int, double>>> shares(static_cast<std::size_t>(window));
    for (int t = 0; t < window; t++) {
        auto& share = shares[static_cast<std::size_t>(t)];
        if (window < picture) {
            share.emplace_back(static_cast<int>(static_cast<long long>(t) * picture / window), 1.0);
            continue;
        }
        const int factor = (window + picture - 1) / picture;
        const double span = static_cast<double>(factor) * picture / window;  // blocks per pixel
        const double from = t * span;
        for (int i = static_cast<int>(from / factor); i < picture && i * factor < from + span;
             i++) {
            const double overlap =
                std::min(from + span, (i + 1.0) * factor) - std::max(from, i * 1.0 * factor);
            if (overlap > 0)
                share.emplace_back(i, overlap / span);
        }
    }
    return shares;
}

owned_bitmap reference_window(BITMAP* frame, int width, int height)
{
    owned_bitmap expected(create_bitmap_ex(32, width, height));
    clear_to_color(expected.get(), makecol(0, 0, 0));
    const picture_place p = place_picture(width, height);
    const auto across = area_shares(SCREENWIDTH, p.width);
    const auto down = area_shares(SCREENHEIGHT, p.height);
    for (int v = 0; v < p.height; v++)
        for (int u = 0; u < p.width; u++) {
            double sum[3] = {};
            for (const auto& [y, wy] : down[static_cast<std::size_t>(v)])
                for (const auto& [x, wx] : across[static_cast<std::size_t>(u)]) {
                    const int c =
                        static_cast<int>(reinterpret_cast<std::uint32_t*>(frame->line[y])[x]);
                    sum[0] += wx * wy * getr32(c);
                    sum[1] += wx * wy * getg32(c);
                    sum[2] += wx * wy * getb32(c);
                }
            reinterpret_cast<std::uint32_t*>(expected.get()->line[p.top + v])[p.left + u] =
                static_cast<std::uint32_t>(makecol32(static_cast<int>(sum[0] + 0.5),
                                                     static_cast<int>(sum[1] + 0.5),
                                                     static_cast<int>(sum[2] + 0.5)));
        }
    return expected;
}

// Pixels whose colours differ by more than the rounding of two blends in any channel.
int pixels_apart(BITMAP* a, BITMAP* b)
{
    int apart = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) {
            const int p = static_cast<int>(reinterpret_cast<std::uint32_t*>(a->line[y])[x]);
            const int q = static_cast<int>(reinterpret_cast<std::uint32_t*>(b->line[y])[x]);
            apart += std::abs(getr32(p) - getr32(q)) > 2 || std::abs(getg32(p) - getg32(q)) > 2 ||
                     std::abs(getb32(p) - getb32(q)) > 2;
        }
    return apart;
}

struct window_size {
    int width;
    int height;
};

// Whole multiples, a wide screen (bars beside), a screen narrower than 4:3 (bars above and
// below) and one whose picture is a width the columns do not divide evenly.
const window_size SCALED_SIZES[] = {{1600, 1200}, {2400, 1800}, {3200, 2400},
                                    {1920, 1080}, {1280, 1024}, {1366, 768}};
// Screens smaller than the picture, on which fullscreen once wrote past the window's bitmap:
// a netbook, a small virtual machine, a projector, one pixel short either way.
const window_size SMALL_SIZES[] = {{640, 480}, {1024, 576}, {800, 480},
                                   {700, 700}, {799, 600},  {1280, 599}};
const window_size WINDOW_SIZES[] = {
    {800, 600}, {1600, 1200}, {2400, 1800}, {3200, 2400}, {1920, 1080}, {1280, 1024}, {1366, 768},
    {640, 480}, {1024, 576},  {800, 480},   {700, 700},   {799, 600},   {1280, 599}};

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

// The window holds the scaled frame, black around it, whatever was on it before, on windows
// larger and smaller than the picture; the first show sends every row.
TEST(ScaledWindow, ShowsTheScaledFrameWithBlackBars)
{
    const owned_bitmap frame = numbered_picture();
    for (const window_size& s : WINDOW_SIZES) {
        owned_bitmap window(create_bitmap_ex(32, s.width, s.height));
        clear_to_color(window.get(), makecol(255, 0, 255));
        scaled_window kept;
        EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), SCREENHEIGHT) << s.width;
        const owned_bitmap expected = reference_window(frame.get(), s.width, s.height);
        EXPECT_EQ(pixels_apart(expected.get(), window.get()), 0) << s.width << "x" << s.height;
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
            const int held = getpixel(window.get(), p.left, marked_y);
            putpixel(window.get(), p.left, marked_y, makecol(1, 2, 3));
            for (int y : c.changed_rows)
                putpixel(frame.get(), 799, y, getpixel(frame.get(), 799, y) ^ 0xffffff);
            EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), c.sent)
                << c.name << " at " << s.width << "x" << s.height;
            EXPECT_EQ(getpixel(window.get(), p.left, marked_y), makecol(1, 2, 3)) << c.name;
            putpixel(window.get(), p.left, marked_y, held);
            const owned_bitmap expected = reference_window(frame.get(), s.width, s.height);
            EXPECT_EQ(pixels_apart(expected.get(), window.get()), 0)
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
    const owned_bitmap expected = reference_window(frame.get(), 1920, 1080);
    EXPECT_EQ(pixels_apart(expected.get(), window.get()), 0);
    forget_window(kept);
}

// Back at the picture's size after another, the window may have been redrawn from what it
// showed at that size, while the bitmap behind it still holds the last picture: every row is
// sent once, however alike they look, then only the changed ones again.
TEST(ScaledWindow, SendsEveryRowOnceBackAtThePicturesSize)
{
    const owned_bitmap frame = numbered_picture();
    owned_bitmap window(create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT));
    blit(frame.get(), window.get(), 0, 0, 0, 0, SCREENWIDTH, SCREENHEIGHT);
    scaled_window kept;
    forget_window(kept);
    EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), SCREENHEIGHT);
    EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), 0);
    forget_window(kept);
}

// The pointer over any window pixel of the picture is read as the picture pixel shown there.
// (The pixels where two blocks meet are blends of two.)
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
                const bool blended =
                    !kept.columns.empty() &&
                    (kept.columns[static_cast<std::size_t>(wx - p.left)].weight < 256 ||
                     kept.rows[static_cast<std::size_t>(wy - p.top)].weight < 256);
                if (blended)  // where two picture pixels meet, the first of them is read
                    continue;
                ASSERT_EQ(getpixel(window.get(), wx, wy), getpixel(frame.get(), x, y))
                    << s.width << "x" << s.height << " at " << wx << "," << wy;
            }
        forget_window(kept);
    }
}

// Fullscreen on a 1920 x 1080 screen (1.8 times) and at whole multiples, every picture pixel
// is a block of the same size: a run of window pixels of its own colour, as many for each
// picture pixel, and at most one blended pixel where two meet. Nearest neighbour at 1.8 times
// drew one pixel in five narrower, so stripes and edges changed thickness as the view scrolled.
TEST(ScaledWindow, EveryPicturePixelIsABlockOfTheSameSize)
{
    const struct {
        int picture, window;
    } axes[] = {{800, 1440}, {600, 1080}, {800, 1600}, {600, 1200}, {800, 2400}, {600, 2400}};
    for (const auto& a : axes) {
        const std::vector<scale_tap> taps = scale_taps(a.picture, a.window);
        std::vector<int> own(static_cast<std::size_t>(a.picture));
        int blended_in_a_row = 0;
        for (const scale_tap& t : taps) {
            if (t.weight == 256) {
                own[static_cast<std::size_t>(t.from)]++;
                blended_in_a_row = 0;
            } else {
                EXPECT_LE(++blended_in_a_row, 1) << a.picture << " to " << a.window;
            }
        }
        const auto [fewest, most] = std::minmax_element(own.begin(), own.end());
        EXPECT_EQ(*fewest, *most) << a.picture << " to " << a.window;
        EXPECT_GE(*fewest, a.window / a.picture - 1) << a.picture << " to " << a.window;
    }
}

// Smaller than the picture, fullscreen shrinks it into the window, whatever was shown before
// and however many rows change.
TEST(ScaledWindow, ShrinksThePictureIntoAWindowSmallerThanIt)
{
    owned_bitmap frame = numbered_picture();
    for (const window_size& s : SMALL_SIZES) {
        owned_bitmap window(create_bitmap_ex(32, s.width, s.height));
        scaled_window kept;
        EXPECT_EQ(show_on_window(kept, frame.get(), window.get()), SCREENHEIGHT);
        for (int y : {0, 1, 300, 598, 599})
            putpixel(frame.get(), 799, y, getpixel(frame.get(), 799, y) ^ 0xffffff);
        show_on_window(kept, frame.get(), window.get());
        const owned_bitmap expected = reference_window(frame.get(), s.width, s.height);
        EXPECT_EQ(pixels_apart(expected.get(), window.get()), 0) << s.width << "x" << s.height;
        forget_window(kept);
    }
}
