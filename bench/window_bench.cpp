// What showing a frame costs on windows of each size, every row changed (play with the camera
// moving) or one band of rows (the pondrel standing): the picture's own size, twice and four
// times it, and the 1440 x 1080 picture of a 1920 x 1080 screen. Memory bitmaps stand in for
// the window, so this is the game's own part of the copy, not the X server's.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "presentation/window_copy.h"

namespace {

void fill_rows(BITMAP* frame, int shift, int first_row, int last_row)
{
    for (int y = first_row; y <= last_row; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            reinterpret_cast<unsigned*>(frame->line[y])[x] =
                static_cast<unsigned>(x * 3 + y * 7 + shift);
}

// Shows two frames in turn, which differ in `rows_changed` rows about the middle.
void show_frames(benchmark::State& state, int rows_changed)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    BITMAP* frames[2] = {create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT),
                         create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT)};
    const int first = (SCREENHEIGHT - rows_changed) / 2;
    for (int i = 0; i < 2; i++) {
        fill_rows(frames[i], 0, 0, SCREENHEIGHT - 1);
        fill_rows(frames[i], i, first, first + rows_changed - 1);
    }
    BITMAP* window = create_bitmap_ex(32, width, height);
    scaled_window kept;
    show_on_window(kept, frames[0], window);
    int next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(show_on_window(kept, frames[next], window));
        next = 1 - next;
    }
    forget_window(kept);
    destroy_bitmap(window);
    destroy_bitmap(frames[0]);
    destroy_bitmap(frames[1]);
}

void every_row(benchmark::State& state)
{
    show_frames(state, SCREENHEIGHT);
}

void pondrel_band(benchmark::State& state)
{
    show_frames(state, 60);
}

}  // namespace

BENCHMARK(every_row)->Args({800, 600})->Args({1600, 1200})->Args({3200, 2400})->Args({1920, 1080});
BENCHMARK(pondrel_band)->Args({800, 600})->Args({1600, 1200})->Args({1920, 1080});
