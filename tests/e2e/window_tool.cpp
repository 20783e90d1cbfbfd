// Test tool: finds the top-level window with a given title on the X display and either asks
// it to close, as a window manager's close button does, or prints its size.
//   window_tool close TITLE   sends WM_PROTOCOLS / WM_DELETE_WINDOW
//   window_tool size TITLE    prints "WIDTHxHEIGHT"
//   window_tool class TITLE   prints the WM_CLASS name and class
//   window_tool pixel TITLE X Y
//                             prints the colour shown at (X, Y) as "R,G,B"; cheap enough to
//                             poll many times a second, where a screenshot is not
//   window_tool matches TITLE EXPECTED.bmp SHOT.ppm [WxH+X+Y]
//                             whether the window shows the 24-bit BMP (in the given part), each
//                             channel within 5 of it as the display's 6 bits per channel
//                             allow; prints how many pixels differ and saves what it saw
//   window_tool matches-scaled TITLE EXPECTED.bmp SHOT.ppm
//                             whether the window, of any size, shows the 800 x 600 BMP as the
//                             game scales it: as large as fits keeping its shape, centred,
//                             each window pixel the picture pixel its position rounds down to,
//                             black around it; prints how many pixels differ and saves what it
//                             saw
//   window_tool shot WINDOW FILE.png [FILE.bmp]
//                             saves what the window with X id WINDOW shows as a PNG, quickly
//                             compressed (tests poll with it many times a second), and as a
//                             24-bit BMP too when a second file is named (sprite_finder reads it)
//   window_tool steal-focus SECONDS
//                             opens a window of its own, gives it the input focus, as a
//                             player switching to another program does, and closes it again
//                             after SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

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

// Reads the uncompressed 24-bit BMP that Allegro's save_bitmap writes.
bool read_bmp(const char* path, picture& out)
{
    std::vector<std::uint8_t> b;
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

bool grab_window(Display* display, Window window, picture& out)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    copy_pixels(image, out);
    XDestroyImage(image);
    return true;
}

void save_ppm(const char* path, const picture& p)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.w << " " << p.h << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
}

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

int save_shot(Display* display, Window window, const char* png_path, const char* bmp_path)
{
    picture shown;
    if (!grab_window(display, window, shown) || !save_png(png_path, shown) ||
        (bmp_path && !save_bmp(bmp_path, shown))) {
        std::fprintf(stderr, "window_tool: cannot save the window as %s\n", png_path);
        return 1;
    }
    return 0;
}

// Reads the expected picture and what the window shows, and saves the latter as SHOT.ppm
// for the test's artifacts; says which could not be read.
bool expected_and_shown(Display* display, Window window, const char* expected_path,
                        const char* shot_path, picture& expected, picture& shown)
{
    if (!read_bmp(expected_path, expected) || !grab_window(display, window, shown)) {
        std::fprintf(stderr, "window_tool: cannot read %s or the window\n", expected_path);
        return false;
    }
    save_ppm(shot_path, shown);
    return true;
}

int print_match(Display* display, Window window, const char* expected_path, const char* shot_path,
                const char* part)
{
    picture expected, shown;
    if (!expected_and_shown(display, window, expected_path, shot_path, expected, shown))
        return 2;
    if (expected.w != shown.w || expected.h != shown.h) {
        std::printf("%d pixels differ (sizes differ)\n", shown.w * shown.h);
        return 1;
    }
    int w = shown.w, h = shown.h, left = 0, top = 0;
    if (part && std::sscanf(part, "%dx%d+%d+%d", &w, &h, &left, &top) != 4) {
        std::fprintf(stderr, "window_tool: the part %s is not WxH+X+Y\n", part);
        return 2;
    }
    constexpr int TOLERANCE = 5;
    long differing = 0;
    for (int y = top; y < top + h && y < shown.h; y++)
        for (int x = left; x < left + w && x < shown.w; x++) {
            const std::size_t at = (static_cast<std::size_t>(y) * shown.w + x) * 3;
            for (int c = 0; c < 3; c++)
                if (std::abs(expected.rgb[at + c] - shown.rgb[at + c]) > TOLERANCE) {
                    differing++;
                    break;
                }
        }
    std::printf("%ld pixels differ\n", differing);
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

int print_scaled_match(Display* display, Window window, const char* expected_path,
                       const char* shot_path)
{
    picture expected, shown;
    if (!expected_and_shown(display, window, expected_path, shot_path, expected, shown))
        return 2;
    const place at = picture_place_on(shown.w, shown.h, expected);
    constexpr int TOLERANCE = 5;
    long differing = 0;
    for (int y = 0; y < shown.h; y++)
        for (int x = 0; x < shown.w; x++) {
            const bool inside = x >= at.left && x < at.left + at.width && y >= at.top &&
                                y < at.top + at.height;
            const std::uint8_t black[3] = {0, 0, 0};
            const std::uint8_t* want = black;
            if (inside) {
                const long px = static_cast<long>(x - at.left) * expected.w / at.width;
                const long py = static_cast<long>(y - at.top) * expected.h / at.height;
                want = &expected.rgb[(static_cast<std::size_t>(py) * expected.w + px) * 3];
            }
            const std::uint8_t* got = &shown.rgb[(static_cast<std::size_t>(y) * shown.w + x) * 3];
            for (int c = 0; c < 3; c++)
                if (std::abs(want[c] - got[c]) > TOLERANCE) {
                    differing++;
                    break;
                }
        }
    std::printf("%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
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
    const bool wants_match = (argc == 5 || argc == 6) && std::strcmp(argv[1], "matches") == 0;
    const bool wants_scaled_match = argc == 5 && std::strcmp(argv[1], "matches-scaled") == 0;
    const bool wants_shot = (argc == 4 || argc == 5) && std::strcmp(argv[1], "shot") == 0;
    if (argc != 3 && !wants_pixel && !wants_match && !wants_scaled_match && !wants_shot) {
        std::fprintf(stderr, "usage: window_tool close|size|class TITLE, pixel TITLE X Y, "
                             "matches TITLE EXPECTED.bmp SHOT.ppm [WxH+X+Y], "
                             "matches-scaled TITLE EXPECTED.bmp SHOT.ppm, "
                             "shot WINDOW FILE.png [FILE.bmp], or "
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
    if (wants_shot) {
        const int status = save_shot(display, std::strtoul(argv[2], nullptr, 0), argv[3],
                                      argc == 5 ? argv[4] : nullptr);
        XCloseDisplay(display);
        return status;
    }
    const Window window = find_titled(display, DefaultRootWindow(display), argv[2]);
    if (!window) {
        std::fprintf(stderr, "window_tool: no window titled %s\n", argv[2]);
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    if (wants_pixel) {
        status = print_pixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (wants_scaled_match) {
        status = print_scaled_match(display, window, argv[3], argv[4]);
    } else if (wants_match) {
        status = print_match(display, window, argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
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
