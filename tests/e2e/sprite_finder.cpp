// Test tool: tells which of the pondrel's pictures a screenshot shows, and where.
//   sprite_finder quindle.dat screenshot.bmp
// prints one line per picture found, "NAME X Y right|left", matching every opaque pixel of
// the picture exactly (the mask colour is skipped), facing right as stored or mirrored.
//   sprite_finder quindle.dat screenshot.bmp near SUN|MOON|CLOUD X Y SCALE
// looks for a scenery picture, drawn SCALE times its size, within a few pixels of (X, Y),
// where tiles may cover parts of it, and prints "X Y MATCHED SHOWN" for the place where most
// of its opaque pixels inside the screenshot match (SHOWN of them lie inside), or "tie".
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quindle.h"

namespace {

struct pose {
    const char* name;
    int index;
};

const pose poses[] = {
    {"PONDREL_RIGHT", PONDREL_RIGHT}, {"PONDREL_RIGHT2", PONDREL_RIGHT2},
    {"PONDREL_JUMP", PONDREL_JUMP},   {"PONDREL_DUCK", PONDREL_DUCK},
    {"PONDREL_SLEEP", PONDREL_SLEEP},
};

constexpr uint32_t COMPARED_BITS = 0xFCFCFC;

struct opaque_pixel {
    int x, y, colour;
};

// The picture's opaque pixels, facing right as stored or mirrored.
std::vector<opaque_pixel> opaque_pixels(BITMAP* sprite, bool mirrored)
{
    const int mask = bitmap_mask_color(sprite);
    std::vector<opaque_pixel> pixels;
    for (int y = 0; y < sprite->h; y++)
        for (int x = 0; x < sprite->w; x++) {
            const int colour = getpixel(sprite, x, y);
            if (colour != mask)
                pixels.push_back({mirrored ? sprite->w - 1 - x : x, y,
                                  static_cast<int>(colour & COMPARED_BITS)});
        }
    return pixels;
}

bool matches_at(BITMAP* shot, const std::vector<opaque_pixel>& pixels, int x, int y)
{
    for (const opaque_pixel& p : pixels)
        if ((reinterpret_cast<const uint32_t*>(shot->line[y + p.y])[x + p.x] & COMPARED_BITS) !=
            static_cast<uint32_t>(p.colour))
            return false;
    return !pixels.empty();
}

void report_matches(BITMAP* shot, const pose& p, BITMAP* sprite)
{
    for (bool mirrored : {false, true}) {
        const std::vector<opaque_pixel> pixels = opaque_pixels(sprite, mirrored);
        for (int y = 0; y <= shot->h - sprite->h; y++)
            for (int x = 0; x <= shot->w - sprite->w; x++)
                if (matches_at(shot, pixels, x, y)) {
                    std::printf("%s %d %d %s\n", p.name, x, y, mirrored ? "left" : "right");
                    return;
                }
    }
}

const pose scenery[] = {{"SUN", SUN}, {"MOON", MOON}, {"CLOUD", CLOUD}};

// How far from the asked place the scenery search looks, each way.
constexpr int SEARCH_RADIUS = 6;

// The picture as drawn `scale` times its size, pixel for pixel.
BITMAP* scaled(BITMAP* sprite, int scale)
{
    BITMAP* out = create_bitmap(sprite->w * scale, sprite->h * scale);
    stretch_blit(sprite, out, 0, 0, sprite->w, sprite->h, 0, 0, out->w, out->h);
    return out;
}

// How many of the opaque pixels that fall inside the screenshot match it; `shown` gets how
// many fall inside.
int matching_pixels(BITMAP* shot, const std::vector<opaque_pixel>& pixels, int x, int y, int& shown)
{
    int matched = 0;
    shown = 0;
    for (const opaque_pixel& p : pixels) {
        const int sx = x + p.x;
        const int sy = y + p.y;
        if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h)
            continue;
        shown++;
        matched += (reinterpret_cast<const uint32_t*>(shot->line[sy])[sx] & COMPARED_BITS) ==
                   static_cast<uint32_t>(p.colour);
    }
    return matched;
}

int report_scenery(BITMAP* shot, DATAFILE* data, const char* name, int x, int y, int scale)
{
    for (const pose& p : scenery) {
        if (std::strcmp(p.name, name) != 0)
            continue;
        BITMAP* picture = scaled(static_cast<BITMAP*>(data[p.index].dat), scale);
        const std::vector<opaque_pixel> pixels = opaque_pixels(picture, false);
        destroy_bitmap(picture);
        int best = -1, best_x = 0, best_y = 0, best_shown = 0;
        bool tie = false;
        for (int dy = -SEARCH_RADIUS; dy <= SEARCH_RADIUS; dy++)
            for (int dx = -SEARCH_RADIUS; dx <= SEARCH_RADIUS; dx++) {
                int shown = 0;
                const int matched = matching_pixels(shot, pixels, x + dx, y + dy, shown);
                tie = matched == best || (tie && matched < best);
                if (matched > best) {
                    best = matched;
                    best_x = x + dx;
                    best_y = y + dy;
                    best_shown = shown;
                }
            }
        if (tie)
            std::printf("tie\n");
        else
            std::printf("%d %d %d %d\n", best_x, best_y, best, best_shown);
        return 0;
    }
    std::fprintf(stderr, "sprite_finder: no scenery picture named %s\n", name);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool scenery_search = argc == 8 && std::strcmp(argv[3], "near") == 0;
    if (argc != 3 && !scenery_search) {
        std::fprintf(stderr,
                     "usage: sprite_finder quindle.dat screenshot.bmp [near NAME X Y SCALE]\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    DATAFILE* data = load_datafile(argv[1]);
    BITMAP* shot = load_bitmap(argv[2], nullptr);
    if (!data || !shot) {
        std::fprintf(stderr, "sprite_finder: cannot read %s\n", data ? argv[2] : argv[1]);
        return 2;
    }
    if (scenery_search)
        return report_scenery(shot, data, argv[4], std::atoi(argv[5]), std::atoi(argv[6]),
                              std::atoi(argv[7]));
    for (const pose& p : poses)
        report_matches(shot, p, static_cast<BITMAP*>(data[p.index].dat));
    return 0;
}
