#include "presentation/game_window.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "shell/controls.h"
#include "shell/ending_watch.h"
#include "shell/picture_place.h"
#include "shell/window_memory.h"
#include "shell/x_window.h"
#include "shell/x_window_surface.h"

namespace {

window_extent windowed_extent(const game_window& window)
{
    return {SCREENWIDTH * window.scale, SCREENHEIGHT * window.scale};
}

// The windowed scale: `auto` as ever; a scale asked for that would not fit the desktop is
// lowered, with a word.
int fitted_scale(const window_settings& chosen)
{
    int desktop_width = 0;
    int desktop_height = 0;
    get_desktop_resolution(&desktop_width, &desktop_height);
    const int scale = window_scale(chosen, desktop_width, desktop_height);
    if (chosen.auto_scale)
        return scale;
    const window_extent area = work_area_extent();
    const int fits = scale_that_fits(scale, area.width, area.height);
    if (fits < scale)
        std::fprintf(stderr,
                     "quindle: a window at scale %d does not fit the desktop's %d x %d; "
                     "playing at scale %d\n",
                     scale, area.width, area.height, fits);
    return fits;
}

// The one time the game asks Allegro for a screen: its window, at the picture's size. A
// window manager that never shows it ends the game.
bool open_picture_window()
{
    set_color_depth(32);
    expect_window_shown();
    const bool opened = set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREENWIDTH, SCREENHEIGHT, 0, 0) == 0;
    display_answered();
    if (opened)
        keep_window_memory_private();
    return opened;
}

// The picture laid out anew for the window's size: Allegro's own screen at the picture's
// size, the game's surface at any other (and Allegro's screen where there can be none).
void lay_out_picture(game_window& window, window_extent got, BITMAP*& display)
{
    window.width = got.width;
    window.height = got.height;
    fit_drawing_area(got);
    forget_window(window.copy);
    const bool surface = make_window_surface(got.width, got.height);
    display = surface ? window_surface() : screen;
    set_current_picture_place(surface ? place_picture(got.width, got.height) : picture_place{});
    set_mouse_range(0, 0, std::max(got.width, SCREENWIDTH) - 1,
                    std::max(got.height, SCREENHEIGHT) - 1);
}

void set_fullscreen(game_window& window, bool on)
{
    ask_to_cover_the_screen(on, windowed_extent(window));
    window.fullscreen = on;
}

}  // namespace

int window_scale(const window_settings& chosen, int desktop_width, int desktop_height)
{
    if (!chosen.auto_scale)
        return std::clamp(chosen.scale, 1, LARGEST_SCALE);
    int scale = LARGEST_SCALE;
    while (scale > 1 && (SCREENWIDTH * scale * 10 > desktop_width * 9 ||
                         SCREENHEIGHT * scale * 10 > desktop_height * 9))
        scale--;
    return scale;
}

int scale_that_fits(int asked, int work_width, int work_height)
{
    int scale = std::clamp(asked, 1, LARGEST_SCALE);
    while (scale > 1 && (SCREENWIDTH * scale > work_width || SCREENHEIGHT * scale > work_height))
        scale--;
    return scale;
}

bool open_game_window(game_window& window, const char* title, const char* const* icon,
                      std::string& why)
{
    const int depth = desktop_color_depth();
    if (depth > 0 && depth < LEAST_DEPTH) {
        why = "the display's colour depth of " + std::to_string(depth) +
              " bits is not supported: the game needs " + std::to_string(LEAST_DEPTH) + " or more";
        return false;
    }
    if (!open_picture_window()) {
        why = std::string("cannot open the game's window: ") + allegro_error;
        return false;
    }
    set_window_title(title);
    describe_window(title, icon);
    window.open = true;
    window.scale = fitted_scale(window.chosen);
    if (window.scale > 1)
        ask_window_size(SCREENWIDTH * window.scale, SCREENHEIGHT * window.scale);
    if (window.chosen.fullscreen)
        set_fullscreen(window, true);
    forget_window(window.copy);
    set_current_picture_place(picture_place{});
    return true;
}

bool fullscreen_key_pressed()
{
    return key_pressed_since_asked(KEY_F11);
}

void tend_game_window(game_window& window, BITMAP*& display)
{
    if (!window.open)
        return;
    if (fullscreen_key_pressed())
        set_fullscreen(window, !window.fullscreen);
    // A screen that changed size while covered is covered again, at its new size.
    if (screen_size_changed() && window.fullscreen)
        ask_to_cover_the_screen(true, windowed_extent(window));
    window_extent got;
    if (window_size_changed(got) && got.width > 0 && got.height > 0 &&
        (got.width != window.width || got.height != window.height || window.copy.stale))
        lay_out_picture(window, got, display);
}

void show_game_window(game_window& window, BITMAP* picture, BITMAP* display)
{
    show_on_window(window.copy, picture, display);
    if (window.open && display != screen)
        put_surface_rows(window.copy.written_top, window.copy.written_end);
}
