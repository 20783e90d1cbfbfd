// Test tool: finds the top-level window with a given title on the X display and either asks
// it to close, as a window manager's close button does, or prints its size.
//   window_tool close TITLE   sends WM_PROTOCOLS / WM_DELETE_WINDOW
//   window_tool size TITLE    prints "WIDTHxHEIGHT"
//   window_tool class TITLE   prints the WM_CLASS name and class
//   window_tool pixel TITLE X Y
//                             prints the colour shown at (X, Y) as "R,G,B"; cheap enough to
//                             poll many times a second, where a screenshot is not
//   window_tool matches TITLE EXPECTED.bmp SHOT.png [WxH+X+Y]
//                             whether the window shows the 24-bit BMP (in the given part), each
//                             channel within 5 of it as the display's 6 bits per channel
//                             allow; prints how many pixels differ and saves what it saw
//   window_tool matches-scaled TITLE EXPECTED.bmp SHOT.png
//                             whether the window, of any size, shows the 800 x 600 BMP as the
//                             game scales it: as large as fits keeping its shape, centred,
//                             black around it; at a whole multiple each window pixel the picture
//                             pixel its position rounds down to, at any other size a colour
//                             between that pixel and its neighbours right and below (where two
//                             blocks meet the game blends them); prints how many pixels differ
//                             and saves what it saw
//   window_tool shot WINDOW FILE.png [FILE.bmp]
//                             saves what the window with X id WINDOW shows as a PNG, quickly
//                             compressed (tests poll with it many times a second), and as a
//                             24-bit BMP too when a second file is named (sprite_finder reads it)
//   window_tool steal-focus SECONDS [TITLE]
//                             opens a window of its own, gives it the input focus, as a
//                             player switching to another program does, and closes it again
//                             after SECONDS; with TITLE, at once sends that window a focus-in
//                             that only says the pointer is in it, as kwin does after a minimize
//   window_tool serve         runs the commands above but steal-focus as they come on stdin,
//                             over one display connection, and answers each on stdout: a test
//                             polls hundreds of times, and a process and a connection for each
//                             poll cost more than the poll itself. A request is its id, the
//                             count of its words and the words, each ended by a NUL byte; the
//                             answer is the lines the command prints, "o:" before each line of
//                             its output and "e:" before each of its complaints, then "=ID
//                             STATUS". It ends at the end of its input.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <png.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "titled_window.h"

namespace {

// Where a command prints its answer and its complaints.
struct replies {
    FILE* out;
    FILE* err;
};

// A window can go away between finding it and reading it: Xlib's default would end the
// program there, and a long-lived tool must carry on with the next request.
bool x_request_failed = false;

int note_x_failure(Display*, XErrorEvent*)
{
    x_request_failed = true;
    return 0;
}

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

int print_pixel(Display* display, Window window, int x, int y, replies to)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(to.err, "window_tool: cannot read (%d, %d)\n", x, y);
        return 1;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::fprintf(to.out, "%u,%u,%u\n", channel(pixel, image->red_mask),
                 channel(pixel, image->green_mask), channel(pixel, image->blue_mask));
    XDestroyImage(image);
    return 0;
}

struct picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;  // top row first
};

std::uint32_t little_endian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = (v << 8) | b[at + i];
    return v;
}

bool read_whole(const char* path, std::vector<std::uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    struct stat status;
    bool read = fstat(fileno(file), &status) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}

// Reads the uncompressed 24-bit BMP that Allegro's save_bitmap writes, through the buffer b.
bool read_bmp(const char* path, std::vector<std::uint8_t>& b, picture& out)
{
    if (!read_whole(path, b) || b.size() < 54 || b[0] != 'B' || b[1] != 'M' ||
        little_endian(b, 28, 2) != 24)
        return false;
    const std::uint32_t offset = little_endian(b, 10, 4);
    out.w = static_cast<int>(little_endian(b, 18, 4));
    const auto height = static_cast<std::int32_t>(little_endian(b, 22, 4));
    out.h = height < 0 ? -height : height;
    const std::size_t stride = (static_cast<std::size_t>(out.w) * 3 + 3) & ~std::size_t{3};
    if (b.size() < offset + stride * out.h)
        return false;
    out.rgb.resize(static_cast<std::size_t>(out.w) * out.h * 3);
    for (int y = 0; y < out.h; y++) {
        const std::uint8_t* row = &b[offset + stride * (height < 0 ? y : out.h - 1 - y)];
        std::uint8_t* rgb = &out.rgb[static_cast<std::size_t>(y) * out.w * 3];
        for (int x = 0; x < out.w; x++) {
            rgb[3 * x] = row[3 * x + 2];
            rgb[3 * x + 1] = row[3 * x + 1];
            rgb[3 * x + 2] = row[3 * x];
        }
    }
    return true;
}

// Xvfb's (and most desktops') 24-bit TrueColor: four bytes a pixel, blue first.
bool is_plain_bgrx(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
           image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
}

void copy_pixels(XImage* image, picture& out)
{
    out.w = image->width;
    out.h = image->height;
    out.rgb.resize(static_cast<std::size_t>(out.w) * out.h * 3);
    const bool plain = is_plain_bgrx(image);
    for (int y = 0; y < out.h; y++) {
        std::uint8_t* at = &out.rgb[static_cast<std::size_t>(y) * out.w * 3];
        const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) +
                          static_cast<std::size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < out.w; x++, at += 3) {
            if (plain) {
                at[0] = row[4 * x + 2];
                at[1] = row[4 * x + 1];
                at[2] = row[4 * x];
                continue;
            }
            const unsigned long p = XGetPixel(image, x, y);
            at[0] = static_cast<std::uint8_t>(channel(p, image->red_mask));
            at[1] = static_cast<std::uint8_t>(channel(p, image->green_mask));
            at[2] = static_cast<std::uint8_t>(channel(p, image->blue_mask));
        }
    }
}

// Reads windows' pixels through memory shared with the X server where it offers that, so the
// picture does not cross the socket, keeping the memory for the next window of that size;
// else with a plain XGetImage.
class window_reader {
public:
    // Only a reader kept for many grabs shares memory: for one grab, setting it up costs
    // the X server more than sending the picture.
    window_reader(Display* display, bool for_many_grabs)
        : display_(display), shared_(for_many_grabs)
    {
    }
    window_reader(const window_reader&) = delete;
    window_reader& operator=(const window_reader&) = delete;
    ~window_reader() { drop_shared_image(); }

    bool grab(Window window, picture& out)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes))
            return false;
        if (shared_ && XShmQueryExtension(display_) && fits(attributes)) {
            x_request_failed = false;
            if (XShmGetImage(display_, window, image_, 0, 0, AllPlanes) && !x_request_failed) {
                copy_pixels(image_, out);
                return true;
            }
            return false;
        }
        XImage* image = XGetImage(display_, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image)
            return false;
        copy_pixels(image, out);
        XDestroyImage(image);
        return true;
    }

private:
    // Whether the shared image has the window's size and depth, made anew if it had not;
    // a server that refuses the memory is read the plain way from then on.
    bool fits(const XWindowAttributes& window)
    {
        if (image_ && image_->width == window.width && image_->height == window.height &&
            image_->depth == window.depth)
            return true;
        drop_shared_image();
        shared_ = share_image_of(window);
        if (!shared_)
            drop_shared_image();
        return shared_;
    }

    bool share_image_of(const XWindowAttributes& window)
    {
        image_ = XShmCreateImage(display_, window.visual, static_cast<unsigned>(window.depth),
                                 ZPixmap, nullptr, &segment_, static_cast<unsigned>(window.width),
                                 static_cast<unsigned>(window.height));
        if (!image_)
            return false;
        segment_.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                   IPC_CREAT | 0600);
        if (segment_.shmid < 0)
            return false;
        void* memory = shmat(segment_.shmid, nullptr, 0);
        if (memory != reinterpret_cast<void*>(-1)) {
            segment_.shmaddr = image_->data = static_cast<char*>(memory);
            segment_.readOnly = False;
            x_request_failed = false;
            attached_ =
                XShmAttach(display_, &segment_) && XSync(display_, False) && !x_request_failed;
        }
        // Marked for removal once the server holds it too: it goes when both let go, however
        // this tool ends.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        return attached_;
    }

    void drop_shared_image()
    {
        if (!image_)
            return;
        if (attached_)
            XShmDetach(display_, &segment_);
        if (segment_.shmaddr)
            shmdt(segment_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        attached_ = false;
        segment_ = {};
    }

    Display* display_;
    bool shared_ = false;
    bool attached_ = false;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

// Deflate's quickest level: a screenshot is written far more often than it is read.
bool save_png(const char* path, const picture& p)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(p.w), static_cast<png_uint_32>(p.h), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < p.h; y++)
            png_write_row(png, &p.rgb[static_cast<std::size_t>(y) * p.w * 3]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return std::fclose(file) == 0;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
}

void put_little_endian(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An uncompressed 24-bit BMP, bottom row first, as Allegro's loader reads it.
bool save_bmp(const char* path, const picture& p)
{
    const std::uint32_t row = (static_cast<std::uint32_t>(p.w) * 3 + 3) & ~3u;
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(p.h);
    std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(pixels), 0);
    file[0] = 'B';
    file[1] = 'M';
    put_little_endian(&file[2], 54 + pixels, 4);
    put_little_endian(&file[10], 54, 4);
    put_little_endian(&file[14], 40, 4);
    put_little_endian(&file[18], static_cast<std::uint32_t>(p.w), 4);
    put_little_endian(&file[22], static_cast<std::uint32_t>(p.h), 4);
    put_little_endian(&file[26], 1, 2);
    put_little_endian(&file[28], 24, 2);
    put_little_endian(&file[34], pixels, 4);
    for (int y = 0; y < p.h; y++) {
        const std::uint8_t* rgb = &p.rgb[static_cast<std::size_t>(y) * p.w * 3];
        std::uint8_t* bgr = &file[54 + static_cast<std::size_t>(p.h - 1 - y) * row];
        for (int x = 0; x < p.w; x++) {
            bgr[3 * x] = rgb[3 * x + 2];
            bgr[3 * x + 1] = rgb[3 * x + 1];
            bgr[3 * x + 2] = rgb[3 * x];
        }
    }
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

// What one tool process or one served request has at hand: the display, the window reader,
// and the memory to read pictures into (kept between requests, as fresh memory is slow to
// touch here).
struct session {
    Display* display;
    window_reader reader;
    std::vector<std::uint8_t> file;
    picture expected;
    picture shown;
};

int save_shot(session& s, Window window, const char* png_path, const char* bmp_path, replies to)
{
    if (!s.reader.grab(window, s.shown) || !save_png(png_path, s.shown) ||
        (bmp_path && !save_bmp(bmp_path, s.shown))) {
        std::fprintf(to.err, "window_tool: cannot save the window as %s\n", png_path);
        return 1;
    }
    return 0;
}

// Reads the expected picture into s.expected and what the window shows into s.shown, and
// saves the latter as SHOT.png for the test's artifacts; says which could not be read.
bool expected_and_shown(session& s, Window window, const char* expected_path, const char* shot_path,
                        replies to)
{
    if (!read_bmp(expected_path, s.file, s.expected) || !s.reader.grab(window, s.shown)) {
        std::fprintf(to.err, "window_tool: cannot read %s or the window\n", expected_path);
        return false;
    }
    if (!save_png(shot_path, s.shown))
        std::fprintf(to.err, "window_tool: cannot save the window as %s\n", shot_path);
    return true;
}

constexpr int TOLERANCE = 5;

bool differs(const std::uint8_t* want, const std::uint8_t* got)
{
    return std::abs(want[0] - got[0]) > TOLERANCE || std::abs(want[1] - got[1]) > TOLERANCE ||
           std::abs(want[2] - got[2]) > TOLERANCE;
}

int print_match(session& s, Window window, const char* expected_path, const char* shot_path,
                const char* part, replies to)
{
    if (!expected_and_shown(s, window, expected_path, shot_path, to))
        return 2;
    const picture& expected = s.expected;
    const picture& shown = s.shown;
    if (expected.w != shown.w || expected.h != shown.h) {
        std::fprintf(to.out, "%d pixels differ (sizes differ)\n", shown.w * shown.h);
        return 1;
    }
    int w = shown.w, h = shown.h, left = 0, top = 0;
    if (part && std::sscanf(part, "%dx%d+%d+%d", &w, &h, &left, &top) != 4) {
        std::fprintf(to.err, "window_tool: the part %s is not WxH+X+Y\n", part);
        return 2;
    }
    long differing = 0;
    for (int y = top; y < top + h && y < shown.h; y++)
        for (int x = left; x < left + w && x < shown.w; x++) {
            const std::size_t at = (static_cast<std::size_t>(y) * shown.w + x) * 3;
            differing += differs(&expected.rgb[at], &shown.rgb[at]);
        }
    std::fprintf(to.out, "%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

// The picture's place on a window of w x h: the largest 4:3 rectangle, centred.
struct place {
    int left, top, width, height;
};

place picture_place_on(int w, int h, const picture& p)
{
    if (static_cast<long>(w) * p.h >= static_cast<long>(h) * p.w) {
        const int width = static_cast<int>(static_cast<long>(h) * p.w / p.h);
        return {(w - width) / 2, 0, width, h};
    }
    const int height = static_cast<int>(static_cast<long>(w) * p.h / p.w);
    return {0, (h - height) / 2, w, height};
}

int print_scaled_match(session& s, Window window, const char* expected_path, const char* shot_path,
                       replies to)
{
    if (!expected_and_shown(s, window, expected_path, shot_path, to))
        return 2;
    const picture& expected = s.expected;
    const picture& shown = s.shown;
    const place at = picture_place_on(shown.w, shown.h, expected);
    const bool whole = at.width % expected.w == 0 && at.height % expected.h == 0;
    const std::uint8_t black[3] = {0, 0, 0};
    const auto expected_at = [&](long px, long py) {
        return &expected.rgb[(static_cast<std::size_t>(std::min<long>(py, expected.h - 1)) *
                                  expected.w +
                              static_cast<std::size_t>(std::min<long>(px, expected.w - 1))) *
                             3];
    };
    long differing = 0;
    for (int y = 0; y < shown.h; y++)
        for (int x = 0; x < shown.w; x++) {
            const std::uint8_t* got = &shown.rgb[(static_cast<std::size_t>(y) * shown.w + x) * 3];
            const bool inside =
                x >= at.left && x < at.left + at.width && y >= at.top && y < at.top + at.height;
            if (!inside) {
                differing += differs(black, got);
                continue;
            }
            const long px = static_cast<long>(x - at.left) * expected.w / at.width;
            const long py = static_cast<long>(y - at.top) * expected.h / at.height;
            if (whole) {
                differing += differs(expected_at(px, py), got);
                continue;
            }
            bool outside = false;
            for (int c = 0; c < 3; c++) {
                int low = 255;
                int high = 0;
                for (const std::uint8_t* near :
                     {expected_at(px, py), expected_at(px + 1, py), expected_at(px, py + 1),
                      expected_at(px + 1, py + 1)}) {
                    low = std::min<int>(low, near[c]);
                    high = std::max<int>(high, near[c]);
                }
                outside |= got[c] < low - TOLERANCE || got[c] > high + TOLERANCE;
            }
            differing += outside;
        }
    std::fprintf(to.out, "%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

// A focus-in of detail NotifyPointer, which kwin sends a window just minimized.
void send_pointer_focus_in(Display* display, const char* title)
{
    const Window window = find_titled(display, DefaultRootWindow(display), title);
    if (!window)
        return;
    XEvent event{};
    event.xfocus.type = FocusIn;
    event.xfocus.window = window;
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyPointer;
    XSendEvent(display, window, False, FocusChangeMask, &event);
}

int steal_focus(Display* display, double seconds, const char* pointer_back_to)
{
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(display, own, "another program");
    XSelectInput(display, own, StructureNotifyMask);
    XMapWindow(display, own);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display, own, RevertToPointerRoot, CurrentTime);
    if (pointer_back_to)
        send_pointer_focus_in(display, pointer_back_to);
    XFlush(display);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    XDestroyWindow(display, own);
    XCloseDisplay(display);
    return 0;
}

int print_usage(replies to)
{
    std::fprintf(to.err,
                 "usage: window_tool close|size|class TITLE, pixel TITLE X Y, "
                 "matches TITLE EXPECTED.bmp SHOT.png [WxH+X+Y], "
                 "matches-scaled TITLE EXPECTED.bmp SHOT.png, "
                 "shot WINDOW FILE.png [FILE.bmp], "
                 "steal-focus SECONDS [TITLE], or serve\n");
    return 2;
}

int run_on_titled(session& s, const std::vector<std::string>& words, replies to)
{
    const std::string& command = words[0];
    const auto arg = [&](std::size_t i) { return words[i].c_str(); };
    const Window window = find_titled(s.display, DefaultRootWindow(s.display), arg(1));
    if (!window) {
        std::fprintf(to.err, "window_tool: no window titled %s\n", arg(1));
        return 1;
    }
    if (command == "pixel")
        return print_pixel(s.display, window, std::atoi(arg(2)), std::atoi(arg(3)), to);
    if (command == "matches-scaled")
        return print_scaled_match(s, window, arg(2), arg(3), to);
    if (command == "matches")
        return print_match(s, window, arg(2), arg(3), words.size() == 5 ? arg(4) : nullptr, to);
    if (command == "close") {
        send_delete(s.display, window);
    } else if (command == "size") {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(s.display, window, &attributes))
            return 1;
        std::fprintf(to.out, "%dx%d\n", attributes.width, attributes.height);
    } else if (command == "class") {
        XClassHint hint{};
        if (XGetClassHint(s.display, window, &hint)) {
            std::fprintf(to.out, "%s %s\n", hint.res_name, hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    return 0;
}

bool is_known(const std::vector<std::string>& words)
{
    const std::size_t n = words.size();
    const std::string& command = n ? words[0] : std::string();
    return (n == 2 && (command == "close" || command == "size" || command == "class")) ||
           (n == 4 && (command == "pixel" || command == "matches-scaled")) ||
           ((n == 4 || n == 5) && command == "matches") ||
           ((n == 3 || n == 4) && command == "shot");
}

// One command but steal-focus, WORDS being its name and its arguments.
int run(session& s, const std::vector<std::string>& words, replies to)
{
    if (!is_known(words))
        return print_usage(to);
    x_request_failed = false;
    int status = 0;
    if (words[0] == "shot")
        status = save_shot(s, std::strtoul(words[1].c_str(), nullptr, 0), words[2].c_str(),
                           words.size() == 4 ? words[3].c_str() : nullptr, to);
    else
        status = run_on_titled(s, words, to);
    XSync(s.display, False);
    if (x_request_failed && status == 0) {
        std::fprintf(to.err, "window_tool: the X server refused a request\n");
        status = 1;
    }
    return status;
}

// The id of the request being served, for the answer of a server that goes away under it.
std::string serving;

int answer_lost_display(Display*)
{
    std::printf("e:window_tool: the X display is gone\n=%s 1\n", serving.c_str());
    std::fflush(stdout);
    _exit(1);
}

void print_tagged_lines(const char* text, std::size_t size, char tag)
{
    const char* end = text + size;
    while (text < end) {
        const char* line_end = static_cast<const char*>(std::memchr(text, '\n', end - text));
        if (!line_end)
            line_end = end;
        std::printf("%c:%.*s\n", tag, static_cast<int>(line_end - text), text);
        text = line_end + 1;
    }
}

bool read_request(std::string& id, std::vector<std::string>& words)
{
    std::string count;
    if (!std::getline(std::cin, id, '\0') || !std::getline(std::cin, count, '\0'))
        return false;
    words.assign(std::strtoul(count.c_str(), nullptr, 10), std::string());
    for (std::string& word : words)
        if (!std::getline(std::cin, word, '\0'))
            return false;
    return true;
}

int serve(session& s)
{
    XSetIOErrorHandler(answer_lost_display);
    std::vector<std::string> words;
    while (read_request(serving, words)) {
        char *out_text = nullptr, *err_text = nullptr;
        std::size_t out_size = 0, err_size = 0;
        FILE* out = open_memstream(&out_text, &out_size);
        FILE* err = open_memstream(&err_text, &err_size);
        const bool focus = !words.empty() && words[0] == "steal-focus";
        const int status = focus ? print_usage({out, err}) : run(s, words, {out, err});
        std::fclose(out);
        std::fclose(err);
        print_tagged_lines(out_text, out_size, 'o');
        print_tagged_lines(err_text, err_size, 'e');
        std::printf("=%s %d\n", serving.c_str(), status);
        std::fflush(stdout);
        std::free(out_text);
        std::free(err_text);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    const bool focus = (argc == 3 || argc == 4) && words[0] == "steal-focus";
    const bool serving_requests = argc == 2 && words[0] == "serve";
    if (!focus && !serving_requests && !is_known(words))
        return print_usage({stdout, stderr});
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_tool: no X display\n");
        return 2;
    }
    if (focus)
        return steal_focus(display, std::atof(argv[2]), argc == 4 ? argv[3] : nullptr);
    XSetErrorHandler(note_x_failure);
    int status = 0;
    {
        session s{display, window_reader(display, serving_requests), {}, {}, {}};
        status = serving_requests ? serve(s) : run(s, words, {stdout, stderr});
    }
    XCloseDisplay(display);
    return status;
}
