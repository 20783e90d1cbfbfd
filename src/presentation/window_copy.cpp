#include "presentation/window_copy.h"

#include <allegro.h>

#include <algorithm>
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

// `weight` 256ths of a and the rest of b, red and blue worked out side by side in one word.
pixel blend(pixel a, pixel b, int weight)
{
    const auto w = static_cast<pixel>(weight);
    const pixel red_blue =
        ((a & 0xff00ff) * w + (b & 0xff00ff) * (256 - w) + 0x800080) >> 8 & 0xff00ff;
    const pixel green =
        ((a & 0x00ff00) * w + (b & 0x00ff00) * (256 - w) + 0x008000) >> 8 & 0x00ff00;
    return red_blue | green;
}

template <int times>
void repeat_each_pixel(pixel* __restrict to, const pixel* __restrict from, int count)
{
    for (int x = 0; x < count; x++)
        for (int k = 0; k < times; k++)
            to[x * times + k] = from[x];
}

// One picture row across the place: a whole multiple repeats each pixel, any other width
// follows the column taps.
void scale_row(const scaled_window& window, pixel* __restrict to, const pixel* __restrict from)
{
    const int width = window.place.width;
    if (width == 2 * SCREENWIDTH)
        repeat_each_pixel<2>(to, from, SCREENWIDTH);
    else if (width == 3 * SCREENWIDTH)
        repeat_each_pixel<3>(to, from, SCREENWIDTH);
    else if (width == 4 * SCREENWIDTH)
        repeat_each_pixel<4>(to, from, SCREENWIDTH);
    else
        for (int x = 0; x < width; x++) {
            // A whole tap blends its pixel with itself: no branch in the loop.
            const scale_tap& tap = window.columns[static_cast<std::size_t>(x)];
            to[x] = blend(from[tap.from], from[tap.from + (tap.weight < 256 ? 1 : 0)], tap.weight);
        }
}

// One place row between two scaled rows.
void blend_rows(pixel* __restrict to, const pixel* __restrict upper, const pixel* __restrict lower,
                int width, int weight)
{
    for (int x = 0; x < width; x++)
        to[x] = blend(upper[x], lower[x], weight);
}

// The band of place rows that show any of picture rows first..last.
int first_place_row(const scaled_window& window, int first)
{
    const auto& rows = window.rows;
    const auto at = std::partition_point(rows.begin(), rows.end(), [&](const scale_tap& t) {
        return t.from + (t.weight < 256 ? 1 : 0) < first;
    });
    return static_cast<int>(at - rows.begin());
}

int end_place_row(const scaled_window& window, int last)
{
    const auto& rows = window.rows;
    const auto at = std::partition_point(rows.begin(), rows.end(),
                                         [&](const scale_tap& t) { return t.from <= last; });
    return static_cast<int>(at - rows.begin());
}

// Scales picture rows first..last across, then makes place rows top..end-1 from them.
void scale_rows(scaled_window& window, BITMAP* from, int first, int last, int top, int end)
{
    for (int row = first; row <= last; row++)
        scale_row(window, row_of(window.across, row), row_of(from, row));
    const int width = window.place.width;
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(pixel);
    for (int y = top; y < end; y++) {
        const scale_tap& tap = window.rows[static_cast<std::size_t>(y)];
        pixel* to = row_of(window.scaled, y);
        const pixel* upper = row_of(window.across, tap.from);
        if (tap.weight == 256) {
            std::memcpy(to, upper, bytes);
            continue;
        }
        blend_rows(to, upper, row_of(window.across, tap.from + 1), width, tap.weight);
    }
}

bool scalable(BITMAP* from)
{
    return is_memory_bitmap(from) && bitmap_color_depth(from) == 32 && from->w == SCREENWIDTH &&
           from->h == SCREENHEIGHT;
}

// A window in memory (the game's own picture of a scaled window) has the scaled rows written
// straight into it; any other gets them through a bitmap of its own and a blit.
void make_ready_for(scaled_window& window, const picture_place& place, BITMAP* to)
{
    if (window.shown && window.scaled && window.place == place && window.target == to)
        return;
    forget_window(window);
    window.place = place;
    window.target = to;
    window.in_place = is_memory_bitmap(to) && bitmap_color_depth(to) == 32;
    window.shown = create_bitmap_ex(32, SCREENWIDTH, SCREENHEIGHT);
    window.across = create_bitmap_ex(32, place.width, SCREENHEIGHT);
    window.scaled = window.in_place
                        ? create_sub_bitmap(to, place.left, place.top, place.width, place.height)
                        : create_bitmap_ex(32, place.width, place.height);
    window.columns = scale_taps(SCREENWIDTH, place.width);
    window.rows = scale_taps(SCREENHEIGHT, place.height);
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

std::vector<scale_tap> scale_taps(int picture, int window)
{
    std::vector<scale_tap> taps(static_cast<std::size_t>(std::max(window, 0)));
    if (window < picture) {
        for (int t = 0; t < window; t++)
            taps[static_cast<std::size_t>(t)].from =
                static_cast<int>(static_cast<long long>(t) * picture / window);
        return taps;
    }
    // In units of 1/window of a block pixel: window pixel t spans [t * blocks, (t + 1) * blocks)
    // of the picture made `factor` times larger, and picture pixel p spans `factor` of those.
    const long long factor = (window + picture - 1) / picture;
    const long long blocks = factor * picture;
    const long long pixel_span = factor * window;
    for (int t = 0; t < window; t++) {
        const long long start = t * blocks;
        const long long end = start + blocks;
        scale_tap& tap = taps[static_cast<std::size_t>(t)];
        tap.from = static_cast<int>(start / pixel_span);
        const long long edge = (tap.from + 1LL) * pixel_span;
        if (end > edge)
            tap.weight = static_cast<int>(((edge - start) * 256 + blocks / 2) / blocks);
    }
    return taps;
}

picture_place place_picture(int width, int height)
{
    picture_place place;
    if (static_cast<long long>(width) * SCREENHEIGHT >=
        static_cast<long long>(height) * SCREENWIDTH) {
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
    if (window.across)
        destroy_bitmap(window.across);
    if (window.scaled)
        destroy_bitmap(window.scaled);
    window.shown = nullptr;
    window.across = nullptr;
    window.scaled = nullptr;
    window.target = nullptr;
    window.in_place = false;
    window.columns.clear();
    window.rows.clear();
    window.stale = true;
}

int show_on_window(scaled_window& window, BITMAP* from, BITMAP* to)
{
    if (to->w == from->w && to->h == from->h) {
        window.written_top = 0;
        window.written_end = to->h;
        // Coming back from another size, the window may have been redrawn from what it showed
        // at that size before the picture was laid out anew: every row is sent once.
        if (window.stale) {
            window.stale = false;
            blit(from, to, 0, 0, 0, 0, from->w, from->h);
            return from->h;
        }
        return show_changed_rows(from, to);
    }
    const picture_place place = place_picture(to->w, to->h);
    window.written_top = 0;
    window.written_end = to->h;
    if (!scalable(from)) {
        paint_bars(to, place);
        stretch_blit(from, to, 0, 0, from->w, from->h, place.left, place.top, place.width,
                     place.height);
        window.stale = true;
        return from->h;
    }
    make_ready_for(window, place, to);
    const bool whole = window.stale;
    if (whole)
        paint_bars(to, place);
    else
        window.written_top = window.written_end = 0;
    const std::size_t bytes = static_cast<std::size_t>(SCREENWIDTH) * sizeof(pixel);
    int sent = 0;
    send_changed_runs(
        SCREENHEIGHT,
        [&](int y) {
            return whole || std::memcmp(row_of(from, y), row_of(window.shown, y), bytes) != 0;
        },
        [&](int first, int last) {
            const int top = first_place_row(window, first);
            const int end = end_place_row(window, last);
            scale_rows(window, from, first, last, top, end);
            for (int y = first; y <= last; y++)
                std::memcpy(row_of(window.shown, y), row_of(from, y), bytes);
            sent += last - first + 1;
            if (end <= top)
                return;
            if (!window.in_place)
                blit(window.scaled, to, 0, top, place.left, place.top + top, place.width,
                     end - top);
            if (!whole) {
                if (window.written_end == 0)
                    window.written_top = place.top + top;
                window.written_end = place.top + end;
            }
        });
    window.stale = false;
    return sent;
}
