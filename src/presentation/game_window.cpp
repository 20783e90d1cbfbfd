#include "presentation/game_window.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <algorithm>

#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/ending_watch.h"
#include "shell/window_memory.h"

namespace {

// Allegro keeps the same X window through every size it is given, with its title, class,
// icon and callbacks; only the window's shared picture memory is made anew each time.
bool give_window_size(int width, int height)
{
    expect_display_answer();
    const bool sized = set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) == 0;
    display_answered();
    if (sized)
        keep_window_memory_private();
    return sized;
}

// The window the window manager decorates and places: Allegro draws in a child of it.
Window managed_window()
{
    return _xwin.wm_window ? _xwin.wm_window : _xwin.window;
}

// A window manager makes the window cover the screen, undecorated, on the standard request;
// without one, the request goes unheard and the window, as large as the screen, is moved to
// its corner. The display's mode is never changed.
void ask_to_cover_the_screen(bool cover)
{
    XLOCK();
    Display* display = _xwin.display;
    const Window window = managed_window();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = cover ? 1 : 0;  // add, or remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // asked by the program itself
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    if (cover)
        XMoveWindow(display, window, 0, 0);
    XFlush(display);
    XUNLOCK();
}

void give_focus_back()
{
    XLOCK();
    XWindowAttributes attributes{};
    XGetWindowAttributes(_xwin.display, managed_window(), &attributes);
    if (attributes.map_state == IsViewable)
        XSetInputFocus(_xwin.display, managed_window(), RevertToParent, CurrentTime);
    XSync(_xwin.display, False);
    XUNLOCK();
}

// Allegro lets go of every key when the window loses the focus; the keys the player still
// holds are pressed again, so that a run or a jump goes on through a change of size.
void press_held_keys_again()
{
    char held[32];
    XLOCK();
    XQueryKeymap(_xwin.display, held);
    for (int code = 0; code < 256; code++) {
        const int scancode = _xwin.keycode_to_scancode[code];
        if ((held[code / 8] >> (code % 8) & 1) && scancode > 0 && scancode < KEY_MAX && !key[scancode])
            _handle_key_press(-1, scancode);
    }
    XUNLOCK();
}

// Allegro maps the window anew for each size, which takes the input focus away from it (and
// calls the focus-loss callback) before set_gfx_mode returns. F11 is pressed in the game's
// window, so the focus goes back to it, and the focus callbacks are off meanwhile: a change
// of size does not pause the game or silence it.
template <typename Change>
bool change_keeping_focus(Change change)
{
    remove_display_switch_callback(pause_game);
    remove_display_switch_callback(unpause_game);
    const bool changed = change();
    give_focus_back();
    press_held_keys_again();
    set_display_switch_callback(SWITCH_OUT, pause_game);
    set_display_switch_callback(SWITCH_IN, unpause_game);
    return changed;
}

bool give_windowed_size(const window_settings& chosen)
{
    int desktop_width = 0;
    int desktop_height = 0;
    get_desktop_resolution(&desktop_width, &desktop_height);
    const int scale = window_scale(chosen, desktop_width, desktop_height);
    return give_window_size(SCREENWIDTH * scale, SCREENHEIGHT * scale);
}

bool give_fullscreen_size()
{
    int width = 0;
    int height = 0;
    return get_desktop_resolution(&width, &height) == 0 && give_window_size(width, height);
}

// The new screen starts black: the next show sends the whole picture, bars too, and the
// pointer is read through the picture's new place.
void take_new_screen(game_window& window)
{
    forget_window(window.copy);
    set_current_picture_place(place_picture(screen->w, screen->h));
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

bool open_game_window(game_window& window, const char* title, std::string& why)
{
    set_color_depth(32);
    window.fullscreen = window.chosen.fullscreen && give_fullscreen_size();
    if (!window.fullscreen && !give_windowed_size(window.chosen)) {
        why = std::string("cannot open the game's window: ") + allegro_error;
        return false;
    }
    set_window_title(title);
    if (window.fullscreen)
        ask_to_cover_the_screen(true);
    window.open = true;
    take_new_screen(window);
    return true;
}

bool fullscreen_key_pressed()
{
    return key_pressed_since_asked(KEY_F11);
}

void tend_game_window(game_window& window, BITMAP*& display)
{
    if (!window.open || !fullscreen_key_pressed())
        return;
    set_fullscreen(window, !window.fullscreen, display);
    // F11 itself is still down while the size changes, and is pressed again with the other
    // held keys: that is the same press, not a new one.
    fullscreen_key_pressed();
}

void set_fullscreen(game_window& window, bool on, BITMAP*& display)
{
    const auto windowed = [&] { return give_windowed_size(window.chosen); };
    if (!on)
        ask_to_cover_the_screen(false);
    const bool covering = on && change_keeping_focus(give_fullscreen_size);
    if (!covering)
        change_keeping_focus(windowed);
    if (covering)
        ask_to_cover_the_screen(true);
    window.fullscreen = covering;
    take_new_screen(window);
    display = screen;
}
