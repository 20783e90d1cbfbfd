#include "shell/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>
#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <unistd.h>
#include <xalleg.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/focus_judge.h"

// Xlib's hook on the reading of events is declared only with its internals, whose min and max
// macros would hide the standard library's: it comes last.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// Written on Allegro's thread (its event loop), read on the game's.
std::atomic<long long> size_got{0};  // width << 32 | height, 0 before the first
std::atomic<bool> size_news{false};
std::atomic<bool> screen_news{false};
std::atomic<long long> own_resize_ms{-(1LL << 40)};

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Window managed_window()
{
    return _xwin.wm_window ? _xwin.wm_window : _xwin.window;
}

Atom atom(const char* name)
{
    return XInternAtom(_xwin.display, name, False);
}

bool input_focus_is_ours()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(_xwin.display, &focus, &revert);
    return focus == _xwin.window || focus == managed_window();
}

std::atomic<bool> ask_about_focus{false};
std::atomic<bool> look_after_grace{false};  // a focus event came within the grace
using wire_converter = Bool (*)(Display*, XEvent*, xEvent*);
wire_converter xlibs_converter[LASTEvent] = {};

// Judges one event as Xlib reads it off the wire, on whichever thread reads, with Xlib's own
// lock held (so it makes no requests): false drops it before Allegro's loop can see it.
Bool take_event(Display* display, XEvent* event, xEvent* wire)
{
    const int type = wire->u.u.type & 0x7f;
    if (!xlibs_converter[type](display, event, wire))
        return False;
    if (type == ConfigureNotify && event->xconfigure.window == managed_window()) {
        size_got = static_cast<long long>(event->xconfigure.width) << 32 | event->xconfigure.height;
        size_news = true;
    } else if (type == ConfigureNotify && event->xconfigure.window == DefaultRootWindow(display)) {
        screen_news = true;
    } else if (type == FocusIn || type == FocusOut) {
        focus_event judged;
        judged.in = type == FocusIn;
        judged.pointer_only = event->xfocus.detail == NotifyPointer;
        judged.ms_since_own_resize = now_ms() - own_resize_ms.load();
        // Where the display's focus must be asked, it is asked from Allegro's loop below.
        const bool counts = focus_event_counts(judged, [] {
            ask_about_focus = true;
            return false;
        });
        if (!counts && judged.ms_since_own_resize < OWN_RESIZE_GRACE_MS)
            look_after_grace = true;
        return counts ? True : False;
    }
    return True;
}

void hand_allegro_focus(int type)
{
    XEvent back{};
    back.xfocus.type = type;
    back.xfocus.display = _xwin.display;
    back.xfocus.window = _xwin.window;
    back.xfocus.mode = NotifyNormal;
    back.xfocus.detail = NotifyNonlinear;
    XPutBackEvent(_xwin.display, &back);
}

// Runs in Allegro's background thread with the display locked, in place of Allegro's own
// event loop: a pointer-only focus-in that came while the display's focus is really on the
// window is handed to Allegro as the focus coming back; a focus that went elsewhere while the
// window manager was still shuffling it, and stayed there, is handed over as lost once that
// time is over.
void take_window_events()
{
    if (ask_about_focus.exchange(false) && input_focus_is_ours())
        hand_allegro_focus(FocusIn);
    if (look_after_grace && now_ms() - own_resize_ms.load() >= OWN_RESIZE_GRACE_MS &&
        look_after_grace.exchange(false) && !input_focus_is_ours())
        hand_allegro_focus(FocusOut);
    _xwin_private_handle_input();
}

void watch_events(Display* display)
{
    for (int type : {ConfigureNotify, FocusIn, FocusOut})
        xlibs_converter[type] = XESetWireToEvent(display, type, take_event);
    _xwin_input_handler = take_window_events;
}

void set_cardinals(Atom property, const std::vector<long>& values)
{
    XChangeProperty(_xwin.display, managed_window(), property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

// An XPM colour as ARGB: "#rrggbb" opaque, "None" clear.
unsigned long argb_of(const char* colour)
{
    if (!colour || colour[0] != '#' || std::strlen(colour) != 7)
        return 0;
    return 0xff000000UL | std::strtoul(colour + 1, nullptr, 16);
}

// The icon as _NET_WM_ICON holds it: width, height, then ARGB pixels row by row.
std::vector<long> icon_cardinals(const char* const* icon_xpm)
{
    XpmImage image{};
    if (XpmCreateXpmImageFromData(const_cast<char**>(icon_xpm), &image, nullptr) != XpmSuccess)
        return {};
    std::vector<long> values{static_cast<long>(image.width), static_cast<long>(image.height)};
    for (unsigned i = 0; i < image.width * image.height; i++) {
        const unsigned index = image.data[i];
        const char* colour = index < image.ncolors ? image.colorTable[index].c_color : nullptr;
        values.push_back(static_cast<long>(argb_of(colour)));
    }
    XpmFreeXpmImage(&image);
    return values;
}

void set_size_hints(int width, int height, bool fixed)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = PBaseSize | (fixed ? PMinSize | PMaxSize : 0);
    hints->min_width = hints->max_width = hints->base_width = width;
    hints->min_height = hints->max_height = hints->base_height = height;
    XSetWMNormalHints(_xwin.display, managed_window(), hints);
    XFree(hints);
}

// The window that `property` (a window id) on `window` names, None without one.
Window window_named_by(Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(_xwin.display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        named = static_cast<Window>(*reinterpret_cast<const long*>(data));
    if (data)
        XFree(data);
    return named;
}

bool looked_at_a_lost_window = false;

int note_lost_window(Display*, XErrorEvent*)
{
    looked_at_a_lost_window = true;
    return 0;
}

}  // namespace

void describe_window(const char* name, const char* const* icon_xpm)
{
    XLOCK();
    Display* display = _xwin.display;
    const Atom utf8 = atom("UTF8_STRING");
    XChangeProperty(display, managed_window(), atom("_NET_WM_NAME"), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name),
                    static_cast<int>(std::strlen(name)));
    set_cardinals(atom("_NET_WM_PID"), {static_cast<long>(getpid())});
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(display, managed_window(), &machine);
            XFree(machine.value);
        }
    }
    const std::vector<long> icon = icon_cardinals(icon_xpm);
    if (!icon.empty())
        set_cardinals(atom("_NET_WM_ICON"), icon);
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    watch_events(display);
    XFlush(display);
    XUNLOCK();
}

window_extent screen_extent()
{
    XLOCK();
    Display* display = _xwin.display;
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    XUNLOCK();
    return {root.width, root.height};
}

window_extent work_area_extent()
{
    window_extent area = screen_extent();
    XLOCK();
    Display* display = _xwin.display;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom("_NET_WORKAREA"), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const long* values = reinterpret_cast<const long*>(data);
        if (values[2] > 0 && values[3] > 0)
            area = {static_cast<int>(values[2]), static_cast<int>(values[3])};
    }
    if (data)
        XFree(data);
    XUNLOCK();
    return area;
}

bool window_manager_runs()
{
    XLOCK();
    Display* display = _xwin.display;
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    const Window root = DefaultRootWindow(display);
    // A window manager that died leaves its check on the root, naming a window that is gone;
    // asking that window is an X error, caught here rather than ending the game.
    XSync(display, False);
    looked_at_a_lost_window = false;
    XErrorHandler previous = XSetErrorHandler(note_lost_window);
    const Window named = window_named_by(root, check);
    const bool runs = named != None && window_named_by(named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    XUNLOCK();
    return runs && !looked_at_a_lost_window;
}

void ask_window_size(int width, int height)
{
    XLOCK();
    own_resize_ms = now_ms();
    set_size_hints(width, height, true);
    XResizeWindow(_xwin.display, managed_window(), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XFlush(_xwin.display);
    XUNLOCK();
}

void ask_to_cover_the_screen(bool cover, window_extent windowed)
{
    const bool managed = window_manager_runs();
    const window_extent screen = screen_extent();
    XLOCK();
    Display* display = _xwin.display;
    const Window window = managed_window();
    own_resize_ms = now_ms();
    if (cover)
        set_size_hints(windowed.width, windowed.height, false);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = cover ? 1 : 0;  // add, or remove
    event.xclient.data.l[1] = static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[3] = 1;  // asked by the program itself
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    if (!managed && cover)
        XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(screen.width),
                          static_cast<unsigned>(screen.height));
    if (!cover) {
        set_size_hints(windowed.width, windowed.height, true);
        if (!managed)
            XResizeWindow(display, window, static_cast<unsigned>(windowed.width),
                          static_cast<unsigned>(windowed.height));
    }
    XFlush(display);
    XUNLOCK();
}

bool window_size_changed(window_extent& got)
{
    if (!size_news.exchange(false))
        return false;
    const long long size = size_got.load();
    got = {static_cast<int>(size >> 32), static_cast<int>(size & 0xffffffff)};
    return true;
}

bool screen_size_changed()
{
    return screen_news.exchange(false);
}

void fit_drawing_area(window_extent got)
{
    XLOCK();
    XResizeWindow(_xwin.display, _xwin.window, static_cast<unsigned>(got.width),
                  static_cast<unsigned>(got.height));
    XFlush(_xwin.display);
    XUNLOCK();
}
