/*
 * Checks the camera against the pondrel's x: the offset stays 0 up to x 400, is 400 minus x past
 * it (1000 gives -600), and stops at -1600. Visible columns run from the scrolled pixels over 40
 * to twenty more, held at 59, so -40 shows 1 to 21.
 */
#include <gtest/gtest.h>

#include "presentation/camera.h"

TEST(Camera, FollowsThePondrelWithinTheLevel)
{
    const struct {
        int pondrel_x;
        int expected;
    } cases[] = {
        {-50, 0},      {0, 0},        {400, 0},      {401, -1},     {1000, -600},
        {1999, -1599}, {2000, -1600}, {2360, -1600}, {5000, -1600},
    };
    for (const auto& c : cases) {
        attempt_state attempt;
        attempt.pondrel_x = c.pondrel_x;
        // Starts far from every expected value, so a camera left unwritten fails.
        int screenscroll_h = 12345;
        update_camera(screenscroll_h, attempt);
        EXPECT_EQ(screenscroll_h, c.expected) << "pondrel_x " << c.pondrel_x;
    }
}

TEST(Camera, VisibleColumnsNeverLeaveTheMap)
{
    const struct {
        int screenscroll_h;
        int first;
        int last;
    } cases[] = {
        {0, 0, 20},     {-1, 0, 20},     {-39, 0, 20},    {-40, 1, 21},
        {-600, 15, 35}, {-1560, 39, 59}, {-1599, 39, 59}, {-1600, 40, 59},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_visible_column(c.screenscroll_h), c.first) << "camera " << c.screenscroll_h;
        EXPECT_EQ(last_visible_column(c.screenscroll_h), c.last) << "camera " << c.screenscroll_h;
    }
}
