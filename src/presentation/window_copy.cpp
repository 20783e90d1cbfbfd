#include "presentation/window_copy.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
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

// Calls send(first, last) for each run of rows among `rows` for which differs(y) holds, runs
// no more than JOINED_GAP apart joined into one.
template <typename Differs, typename Send>
void send_changed_runs(int rows, Differs differs, Send send)
{
    int first = -1;  // the run of changed rows gathered so far, both ends included
    int last = -1;
    for (int y = 0; y < rows; y++) {
        if (!differs(y))
            continue;
        if (first >= 0 && y - last > JOINED_GAP) {
            send(first, last);
            first = -1;
        }
        if (first < 0)
            first = y;
        last = y;
    }
    if (first >= 0)
        send(first, last);
}

using pixel = std::uint32_t;

pixel* row_of(BITMAP* b, int y)
{
    return reinterpret_cast<pixel*>(b->line[y]);
}

// The first row of the place that shows picture row `row` (the place's height for the row
// past the last): window row r shows picture row r * 600 / height, rounded down.
int first_window_row(const picture_place& place, int row)
{
    return static_cast<int>((static_cast<long long>(row) * place.height + SCREENHEIGHT - 1) /
                            SCREENHEIGHT);
}

template <int times>
void repeat_each_pixel(pixel* __restrict to, const pixel* __restrict from, int count)
{
    for (int x = 0; x < count; x++)
        for (int k = 0; k < times; k++)
            to[x * times + k] = from[x];
}

// One picture row across the place: a whole multiple repeats each pixel, any other width
// looks each column up.
void scale_row(const scaled_window& window, pixel* to, const pixel* from)
{
    const int width = window.place.width;
    if (width == 2 * SCREENWIDTH)
        repeat_each_pixel<2>(to, from, SCREENWIDTH);
    else if (width == 3 * SCREENWIDTH)
        repeat_each_pixel<3>(to, from, SCREENWIDTH);
    else if (width == 4 * SCREENWIDTH)
        repeat_each_pixel<4>(to, from, SCREENWIDTH);
    else
        for (int x = 0; x < width; x++)
            to[x] = from[window.columns[static_cast<std::size_t>(x)]];
}

// Scales picture rows first..last into `scaled`: each row once across, then copied down to
// the other window rows that show it.
void scale_rows(scaled_window& window, BITMAP* from, int first, int last)
{
    const std::size_t bytes = static_cast<std::size_t>(window.place.width) * sizeof(pixel);
    for (int row = first; row <= last; row++) {
        const int top = first_window_row(window.place, row);
        const int end = first_window_row(window.place, row + 1);
        scale_row(window, row_of(window.scaled, top), row_of(from, row));
        for (int r = top + 1; r < end; r++)
            std::memcpy(row_of(window.scaled, r), row_of(window.scaled, top), bytes);
    }
}

bool scalable(BITMAP* from)
{
    return is_memory_bitmap(from) && bitmap_color_depth(from) == 32 && from->w == SCREENWIDTH &&
           from->h == SCREENHEIGHT;
}

void make_ready_for(scaled_window& window, const picture_place& place)
{
    if (window.shown && window.scaled && window.place == place)
        return;
    forget_window(window);
    window.place = place;
    window.shown = create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT);
    window.scaled = create_bitmap_ex(32, place.width, place.height);
    window.columns.resize(static_cast<std::size_t>(place.width));
    for (int x = 0; x < place.width; x++)
        window.columns[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * SCREENWIDTH / place.width);
}

void paint_bars(BITMAP* to, const picture_place& p)
{
    const int right = p.left + p.width;
    const int bottom = p.top + p.height;
    if (p.top > 0)
        rectfill(to, 0, 0, to->w - 1, p.top - 1, 0);
    if (bottom < to->h)
        rectfill(to, 0, bottom, to->w - 1, to->h - 1, 0);
    if (p.left > 0)
        rectfill(to, 0, p.top, p.left - 1, bottom - 1, 0);
    if (right < to->w)
        rectfill(to, right, p.top, to->w - 1, bottom - 1, 0);
}

}  // namespace

int show_changed_rows(BITMAP* from, BITMAP* to)
{
    if (!rows_readable(from, to)) {
        blit(from, to, 0, 0, 0, 0, from->w, from->h);
        return from->h;
    }
    int blitted = 0;
    send_changed_runs(
        from->h, [&](int y) { return !same_row(from, to, y); },
        [&](int first, int last) {
            blit(from, to, 0, first, 0, first, from->w, last - first + 1);
            blitted += last - first + 1;
        });
    bmp_unwrite_line(to);
    return blitted;
}

picture_place place_picture(int width, int height)
{
    picture_place place;
    if (static_cast<long long>(width) * SCREENHEIGHT >= static_cast<long long>(height) * SCREENWIDTH) {
        place.height = height;
        place.width = static_cast<int>(static_cast<long long>(height) * SCREENWIDTH / SCREENHEIGHT);
    } else {
        place.width = width;
        place.height = static_cast<int>(static_cast<long long>(width) * SCREENHEIGHT / SCREENWIDTH);
    }
    place.left = (width - place.width) / 2;
    place.top = (height - place.height) / 2;
    return place;
}

void forget_window(scaled_window& window)
{
    if (window.shown)
        destroy_bitmap(window.shown);
    if (window.scaled)
        destroy_bitmap(window.scaled);
    window.shown = nullptr;
    window.scaled = nullptr;
    window.columns.clear();
    window.stale = true;
}

int show_on_window(scaled_window& window, BITMAP* from, BITMAP* to)
{
    if (to->w == from->w && to->h == from->h)
        return show_changed_rows(from, to);
    const picture_place place = place_picture(to->w, to->h);
    if (!scalable(from)) {
        paint_bars(to, place);
        stretch_blit(from, to, 0, 0, from->w, from->h, place.left, place.top, place.width,
                     place.height);
        window.stale = true;
        return from->h;
    }
    make_ready_for(window, place);
    if (window.stale)
        paint_bars(to, place);
    const bool whole = window.stale;
    const std::size_t bytes = static_cast<std::size_t>(SCREENWIDTH) * sizeof(pixel);
    int sent = 0;
    send_changed_runs(
        SCREENHEIGHT,
        [&](int y) { return whole || std::memcmp(row_of(from, y), row_of(window.shown, y), bytes) != 0; },
        [&](int first, int last) {
            scale_rows(window, from, first, last);
            for (int y = first; y <= last; y++)
                std::memcpy(row_of(window.shown, y), row_of(from, y), bytes);
            const int top = first_window_row(place, first);
            const int end = first_window_row(place, last + 1);
            blit(window.scaled, to, 0, top, place.left, place.top + top, place.width, end - top);
            sent += last - first + 1;
        });
    window.stale = false;
    return sent;
}
