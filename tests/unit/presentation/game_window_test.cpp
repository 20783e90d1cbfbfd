#include "presentation/game_window.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "shell/press_latch.h"

TEST(WindowScale, TheChosenScaleWithinOneToFourOrTheLargestThatFitsTheDesktop)
{
    const struct {
        const char* name;
        window_settings chosen;
        int desktop_width, desktop_height;
        int scale;
    } cases[] = {
        {"the default", {}, 1920, 1080, 1},
        {"two, whatever the desktop", {2, false, false}, 1024, 768, 2},
        {"below one", {0, false, false}, 1920, 1080, 1},
        {"above four", {9, false, false}, 1920, 1080, 4},
        {"auto on 1920 x 1080: 1200 rows pass 90 % of 1080", {1, true, false}, 1920, 1080, 1},
        {"auto on 2560 x 1440", {1, true, false}, 2560, 1440, 2},
        {"auto on 3840 x 2160: four is too tall", {1, true, false}, 3840, 2160, 3},
        {"auto where width decides", {1, true, false}, 1800, 2400, 2},
        {"auto with three exactly at 90 % of the height", {1, true, false}, 4000, 2000, 3},
        {"auto a row short of that", {1, true, false}, 4000, 1999, 2},
        {"auto on a desktop smaller than one", {3, true, false}, 640, 480, 1},
        {"auto on a huge desktop", {1, true, false}, 8000, 6000, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_scale(c.chosen, c.desktop_width, c.desktop_height), c.scale) << c.name;
}

// A scale asked for whose window the desktop's work area cannot hold gives the largest that
// it can (a 1920 x 1080 screen less a panel cannot hold 1600 x 1200).
TEST(WindowScale, AnAskedScaleIsLoweredToTheLargestThatFitsTheWorkArea)
{
    const struct {
        int asked, work_width, work_height, scale;
    } cases[] = {
        {2, 1920, 1080, 1}, {2, 1920, 1040, 1}, {2, 1600, 1200, 2},
        {3, 2560, 1440, 2}, {4, 3840, 2160, 3}, {4, 3200, 2400, 4},
        {3, 1599, 1800, 1}, {1, 640, 480, 1},   {9, 8000, 6000, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scale_that_fits(c.asked, c.work_width, c.work_height), c.scale)
            << c.asked << " on " << c.work_width << "x" << c.work_height;
}

// F11 acts once per press however long it is held, and a tap between two looks still acts;
// only a release arms the next press.
TEST(FullscreenKey, APressActsOnceAndTheReleaseArmsTheNext)
{
    const struct {
        bool down;
        bool up;  // released again before the look
        bool pressed;
    } looks[] = {{false, false, false}, {true, false, true}, {false, false, false},
                 {false, true, false},  {true, true, true},  {false, false, false}};
    fullscreen_key_pressed();
    unsigned tick = 0;
    for (std::size_t i = 0; i < std::size(looks); i++) {
        if (looks[i].down)
            device_presses().note_key(KEY_F11, false, tick);
        if (looks[i].up)
            device_presses().note_key(KEY_F11, true, tick);
        EXPECT_EQ(fullscreen_key_pressed(), looks[i].pressed) << "look " << i;
        tick++;
    }
    device_presses().note_key(KEY_F11, true, tick);
}
