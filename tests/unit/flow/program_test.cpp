/*
 * Checks that run_program has the title on the display before any tune is read. A recording seam
 * copies the display at its first tune_read and sets exit_request, which ends the program. The
 * test then compares that copy, pixel by pixel, with a title freshly drawn into the screen buffer.
 */
#include "flow/program.h"

#include <gtest/gtest.h>

#include "presentation/screens.h"
#include "support/game_stage.h"

namespace {

// Keeps a copy of the display as it stands when the first tune is read, then closes the window.
class first_read_watch : public recording_seam {
public:
    explicit first_read_watch(const game& g) : g(g) {}
    ~first_read_watch() override
    {
        if (at_first_read)
            destroy_bitmap(at_first_read);
    }
    void tune_read(const void* tune, int size) override
    {
        // Every read is still recorded; only the first one takes the copy.
        recording_seam::tune_read(tune, size);
        if (at_first_read)
            return;
        at_first_read = create_bitmap(g.display->w, g.display->h);
        blit(g.display, at_first_read, 0, 0, 0, 0, g.display->w, g.display->h);
        exit_request = 1;
    }
    BITMAP* at_first_read = nullptr;

private:
    const game& g;
};

// Reads b over a's size, so b must be at least as large as a.
bool same_pixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

}  // namespace

TEST(RunProgram, TheTitleIsOnTheWindowBeforeTheFirstTuneIsRead)
{
    game_stage stage;
    first_read_watch watch(*stage.g);
    run_program(*stage.g);
    ASSERT_NE(watch.at_first_read, nullptr) << "no tune was read";
    draw_title_screen(stage.g->assets);
    EXPECT_TRUE(same_pixels(watch.at_first_read, stage.g->assets.screenbuffer));
}
