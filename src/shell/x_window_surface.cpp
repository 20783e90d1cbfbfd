/*
 * Keeps a shared-memory X image of a size other than Allegro's screen, with a 32-bit Allegro
 * bitmap whose rows point into that image, so the game draws into the bitmap and sends chosen rows
 * straight to the window. The first make_window_surface swaps Allegro's window redrawer for one
 * that repaints exposed parts from the surface, falling back to Allegro's while there is none. The
 * one surface, `shown`, is changed only under the display lock. A caller draws into
 * window_surface(), then calls put_surface_rows for the rows it changed.
 */
#include "shell/x_window_surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xalleg.h>

#include <algorithm>

namespace {

// All three are empty together when there is no surface; the image's data is the segment's memory.
struct surface {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    BITMAP* bitmap = nullptr;
};

surface shown;  // touched only with the display locked: Allegro's thread redraws from it
void (*allegros_redrawer)(int, int, int, int) = nullptr;

// An exposed part of the window is sent again from the surface while there is one.
void redraw_window(int x, int y, int w, int h)
{
    if (!shown.image) {
        allegros_redrawer(x, y, w, h);
        return;
    }
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // Clips the exposure to the image: x = -10, w = 50 on a 30-pixel-wide image sends columns 0 to
    // 29.
    const int right = std::min(x + w, shown.image->width);
    const int bottom = std::min(y + h, shown.image->height);
    if (right > left && bottom > top)
        XShmPutImage(_xwin.display, _xwin.window, _xwin.gc, shown.image, left, top, left, top,
                     static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top),
                     False);
}

// Allegro has no bitmap over memory of the caller's: a memory bitmap one pixel wide gives the
// row table, whose rows are then pointed into the shared image.
BITMAP* bitmap_over(XImage* image)
{
    // One pixel wide keeps the bitmap's own pixel memory small; its width is then set to the
    // image's so drawing spans every column.
    BITMAP* bitmap = create_bitmap_ex(32, 1, image->height);
    if (!bitmap)
        return nullptr;
    bitmap->w = image->width;
    for (int y = 0; y < image->height; y++)
        bitmap->line[y] = reinterpret_cast<unsigned char*>(image->data) + y * image->bytes_per_line;
    set_clip_rect(bitmap, 0, 0, image->width - 1, image->height - 1);
    return bitmap;
}

void free_surface(surface& s)
{
    if (s.bitmap)
        destroy_bitmap(s.bitmap);
    if (s.image) {
        XShmDetach(_xwin.display, &s.segment);
        // Waits until the server has detached before the game detaches its side with shmdt.
        XSync(_xwin.display, False);
        // The data is the shared segment, not heap memory, so XDestroyImage must not free it.
        s.image->data = nullptr;
        XDestroyImage(s.image);
        shmdt(s.segment.shmaddr);
    }
    s = surface{};
}

bool make_surface(surface& s, int width, int height)
{
    Display* display = _xwin.display;
    // Only 32-bit pixels are taken, matching the 32-bit bitmap laid over them.
    if (!XShmQueryExtension(display) || _xwin.window_depth < 24)
        return false;
    s.image = XShmCreateImage(display, _xwin.visual, static_cast<unsigned>(_xwin.window_depth),
                              ZPixmap, nullptr, &s.segment, static_cast<unsigned>(width),
                              static_cast<unsigned>(height));
    if (!s.image || s.image->bits_per_pixel != 32) {
        if (s.image)
            XDestroyImage(s.image);
        s.image = nullptr;
        return false;
    }
    // One row of bytes_per_line per line: 800 pixels at 4 bytes over 600 rows asks 3200 × 600 =
    // 1,920,000 bytes.
    s.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * height,
                             IPC_CREAT | 0600);
    s.segment.shmaddr =
        s.segment.shmid < 0 ? nullptr : static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    if (!s.segment.shmaddr || s.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        if (s.segment.shmid >= 0)
            shmctl(s.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(s.image);
        s.image = nullptr;
        return false;
    }
    s.image->data = s.segment.shmaddr;
    s.segment.readOnly = False;
    XShmAttach(display, &s.segment);
    // The server must have attached before the removal mark below, or it would find nothing to
    // attach.
    XSync(display, False);
    // Gone once both the game and the server let go, even if the game is killed.
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    s.bitmap = bitmap_over(s.image);
    if (!s.bitmap) {
        free_surface(s);
        return false;
    }
    return true;
}

}  // namespace

bool make_window_surface(int width, int height)
{
    XLOCK();
    // Hooked only once, keeping Allegro's redrawer for exposures while no surface exists.
    if (!allegros_redrawer) {
        allegros_redrawer = _xwin_window_redrawer;
        _xwin_window_redrawer = redraw_window;
    }
    free_surface(shown);
    // At the screen's own size any earlier surface is still freed, but none is made and false
    // comes back.
    const bool made =
        (width != SCREEN_W || height != SCREEN_H) && make_surface(shown, width, height);
    XUNLOCK();
    return made;
}

void drop_window_surface()
{
    XLOCK();
    free_surface(shown);
    XUNLOCK();
}

BITMAP* window_surface()
{
    // Null while there is no surface; read without the display lock.
    return shown.bitmap;
}

void put_surface_rows(int top, int end)
{
    if (!shown.image)
        return;
    // Rows run from top up to end, clamped to the image: top = -5, end = 700 on 600 rows sends
    // rows 0 to 599.
    top = std::max(top, 0);
    end = std::min(end, shown.image->height);
    if (end <= top)
        return;
    XLOCK();
    XShmPutImage(_xwin.display, _xwin.window, _xwin.gc, shown.image, 0, top, 0, top,
                 static_cast<unsigned>(shown.image->width), static_cast<unsigned>(end - top),
                 False);
    XFlush(_xwin.display);
    XUNLOCK();
}
