// Times a program's launch as a player sees it: from the moment it is started to the moment
// its window, found by title, shows a lit pixel at (2, 2) (the game's title screen and the bare
// program's first frame are both grey there; a window that has just opened is black). Then it
// interrupts the program and waits for it to end.
//   launch_timer TITLE PROGRAM [ARGS...]    prints the milliseconds
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "titled_window.h"

namespace {

using steady = std::chrono::steady_clock;

// A window can vanish between finding it and reading it; such errors only mean "not yet".
int ignore_errors(Display*, XErrorEvent*)
{
    return 0;
}

bool pixel_lit(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const bool lit = XGetPixel(image, 0, 0) != 0;
    XDestroyImage(image);
    return lit;
}

// An interrupt ends both programs; one that does not end within two seconds is killed.
void end_program(pid_t child)
{
    kill(child, SIGINT);
    for (int waited = 0; waited < 200; waited++) {
        if (waitpid(child, nullptr, WNOHANG) != 0)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: launch_timer TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_timer: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    const auto started = steady::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const auto limit = started + std::chrono::seconds(20);
    bool shown = false;
    while (!shown && steady::now() < limit && waitpid(child, nullptr, WNOHANG) == 0) {
        const Window window = find_titled(display, DefaultRootWindow(display), argv[1]);
        shown = window && pixel_lit(display, window);
        if (!shown)
            usleep(1000);
    }
    const double ms = std::chrono::duration<double, std::milli>(steady::now() - started).count();
    end_program(child);
    XCloseDisplay(display);
    if (!shown) {
        std::fprintf(stderr, "launch_timer: %s showed nothing at (2, 2)\n", argv[2]);
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
