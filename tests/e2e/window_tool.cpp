// Test tool: finds the top-level window with a given title on the X display and either asks
// it to close, as a window manager's close button does, or prints its size.
//   window_tool close TITLE   sends WM_PROTOCOLS / WM_DELETE_WINDOW
//   window_tool size TITLE    prints "WIDTHxHEIGHT"
//   window_tool class TITLE   prints the WM_CLASS name and class
//   window_tool pixel TITLE X Y
//                             prints the colour shown at (X, Y) as "R,G,B"; cheap enough to
//                             poll many times a second, where a screenshot is not
//   window_tool steal-focus SECONDS
//                             opens a window of its own, gives it the input focus, as a
//                             player switching to another program does, and closes it again
//                             after SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "titled_window.h"

namespace {

void send_delete(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The channel of a TrueColor pixel under `mask`, scaled to 0..255.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    unsigned shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

int print_pixel(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "window_tool: cannot read (%d, %d)\n", x, y);
        return 1;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::printf("%u,%u,%u\n", channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                channel(pixel, image->blue_mask));
    XDestroyImage(image);
    return 0;
}

int steal_focus(Display* display, double seconds)
{
    const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0,
                                           0, 0);
    XStoreName(display, own, "another program");
    XSelectInput(display, own, StructureNotifyMask);
    XMapWindow(display, own);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display, own, RevertToPointerRoot, CurrentTime);
    XFlush(display);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    XDestroyWindow(display, own);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool wants_pixel = argc == 5 && std::strcmp(argv[1], "pixel") == 0;
    if (argc != 3 && !wants_pixel) {
        std::fprintf(stderr, "usage: window_tool close|size|class TITLE, pixel TITLE X Y, or "
                             "steal-focus SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_tool: no X display\n");
        return 2;
    }
    if (std::strcmp(argv[1], "steal-focus") == 0)
        return steal_focus(display, std::atof(argv[2]));
    const Window window = find_titled(display, DefaultRootWindow(display), argv[2]);
    if (!window) {
        std::fprintf(stderr, "window_tool: no window titled %s\n", argv[2]);
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    if (wants_pixel) {
        status = print_pixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (std::strcmp(argv[1], "close") == 0) {
        send_delete(display, window);
    } else if (std::strcmp(argv[1], "size") == 0) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        std::printf("%dx%d\n", attributes.width, attributes.height);
    } else if (std::strcmp(argv[1], "class") == 0) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            std::printf("%s %s\n", hint.res_name, hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    XCloseDisplay(display);
    return status;
}
