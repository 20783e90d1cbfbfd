/*
 * Keeps one picture place for the whole program, set by the window and read by the pointer
 * mapping, and maps window pixels to picture pixels through it.
 */
#include "shell/picture_place.h"

namespace {

picture_place shown_at;

}  // namespace

bool operator==(const picture_place& a, const picture_place& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

bool window_to_picture(const picture_place& place, int& x, int& y)
{
    const int across = x - place.left;
    const int down = y - place.top;
    if (across < 0 || across >= place.width || down < 0 || down >= place.height) {
        x = -1;
        y = -1;
        return false;
    }
    // The product is taken in 64 bits before dividing; at width 1600 with left 0, window column
    // 1599 gives 1599 * 800 / 1600 = 799.
    x = static_cast<int>(static_cast<long long>(across) * SCREENWIDTH / place.width);
    y = static_cast<int>(static_cast<long long>(down) * SCREENHEIGHT / place.height);
    return true;
}

const picture_place& current_picture_place()
{
    return shown_at;
}

void set_current_picture_place(const picture_place& place)
{
    shown_at = place;
}

bool pointer_to_picture(int& x, int& y)
{
    return window_to_picture(shown_at, x, y);
}
