/*
 * Drives window_to_picture through a table of placements and window pixels, checking both its
 * answer, whether the pixel lies on the picture, and the picture coordinates it writes back into
 * the two variables it was given.
 */
#include "shell/picture_place.h"

#include <gtest/gtest.h>

// A window pixel maps to the picture pixel drawn there; on a bar or off the window there is
// none.
TEST(PicturePlace, MapsWindowPixelsIntoThePictureAndNothingElse)
{
    const picture_place own_size{};
    const picture_place doubled{0, 0, 1600, 1200};
    // Scale 1.8 with a 240-pixel bar on each side: the middle (960, 540) becomes ((960 - 240) /
    // 1.8, 540 / 1.8) = (400, 300), and column 1680 = 240 + 1440 is the first column of the right
    // bar.
    const picture_place wide_screen{240, 0, 1440, 1080};
    const picture_place tall_screen{0, 32, 1280, 960};
    const struct {
        const char* name;
        picture_place place;
        int x, y;
        bool inside;
        int picture_x, picture_y;
    } cases[] = {
        {"own size, corner", own_size, 0, 0, true, 0, 0},
        {"own size, far corner", own_size, 799, 599, true, 799, 599},
        {"own size, past the right edge", own_size, 800, 10, false, -1, -1},
        {"own size, above the top", own_size, 10, -1, false, -1, -1},
        {"doubled, second pixel of the first block", doubled, 1, 1, true, 0, 0},
        {"doubled, first pixel of the second block", doubled, 2, 3, true, 1, 1},
        {"doubled, far corner", doubled, 1599, 1199, true, 799, 599},
        {"doubled, past the bottom", doubled, 5, 1200, false, -1, -1},
        {"wide screen, left bar", wide_screen, 239, 500, false, -1, -1},
        {"wide screen, first picture column", wide_screen, 240, 0, true, 0, 0},
        {"wide screen, middle", wide_screen, 960, 540, true, 400, 300},
        {"wide screen, last picture pixel", wide_screen, 1679, 1079, true, 799, 599},
        {"wide screen, right bar", wide_screen, 1680, 10, false, -1, -1},
        {"tall screen, top bar", tall_screen, 640, 31, false, -1, -1},
        {"tall screen, first picture row", tall_screen, 640, 32, true, 400, 0},
        {"tall screen, bottom bar", tall_screen, 640, 992, false, -1, -1},
    };
    for (const auto& c : cases) {
        int x = c.x;
        int y = c.y;
        // Off the picture the call must answer false and set both coordinates to -1.
        EXPECT_EQ(window_to_picture(c.place, x, y), c.inside) << c.name;
        EXPECT_EQ(x, c.picture_x) << c.name;
        EXPECT_EQ(y, c.picture_y) << c.name;
    }
}
