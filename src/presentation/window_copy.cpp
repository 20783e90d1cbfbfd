#include "presentation/window_copy.h"

#include <allegro.h>

#include <cstddef>
#include <cstring>

namespace {

// Changed rows this close are sent in one blit, the unchanged row between them too: each blit
// to the window is a request of its own, which costs more than a row.
constexpr int JOINED_GAP = 2;

bool rows_readable(BITMAP* from, BITMAP* to)
{
    return is_memory_bitmap(from) && bitmap_color_depth(from) == 32 && is_linear_bitmap(to) &&
           bitmap_color_depth(to) == 32 && to->w == from->w && to->h == from->h;
}

bool same_row(BITMAP* from, BITMAP* to, int y)
{
    const auto* shown = reinterpret_cast<const void*>(bmp_read_line(to, y));
    return std::memcmp(from->line[y], shown, static_cast<std::size_t>(from->w) * 4) == 0;
}

}  // namespace

int show_changed_rows(BITMAP* from, BITMAP* to)
{
    if (!rows_readable(from, to)) {
        blit(from, to, 0, 0, 0, 0, from->w, from->h);
        return from->h;
    }
    int blitted = 0;
    int first = -1;  // the run of changed rows gathered so far, both ends included
    int last = -1;
    const auto show_run = [&] {
        blit(from, to, 0, first, 0, first, from->w, last - first + 1);
        blitted += last - first + 1;
    };
    for (int y = 0; y < from->h; y++) {
        if (same_row(from, to, y))
            continue;
        if (first >= 0 && y - last > JOINED_GAP) {
            show_run();
            first = -1;
        }
        if (first < 0)
            first = y;
        last = y;
    }
    if (first >= 0)
        show_run();
    bmp_unwrite_line(to);
    return blitted;
}
