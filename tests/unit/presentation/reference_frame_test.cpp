// One whole frame of each level, composed by the game's own frame step, compared pixel for
// pixel with a reviewed picture kept beside this test (reference/levelN.png). The test
// pictures are flat colours, so a picture only changes when what is drawn, or where, changes.
// A frame that differs is written next to its reference as levelN.got.png; after a deliberate
// change, look at it and copy it over the reference.
#include <allegro.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flow/run.h"
#include "frame/frame.h"
#include "support/fixture_assets.h"
#include "support/recording_seam.h"

namespace {

const std::string reference_folder =
    std::string(QUINDLE_SOURCE_DIR) + "/tests/unit/presentation/reference/";

// Red, green and blue, one byte each, row after row.
std::vector<std::uint8_t> rgb_of(BITMAP* b)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(b->w) * b->h * 3);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const int c = getpixel(b, x, y);
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(getr(c)), static_cast<std::uint8_t>(getg(c)),
                           static_cast<std::uint8_t>(getb(c))});
        }
    return pixels;
}

// The picture's pixels as RGB, or nothing when the file is missing or of another size.
std::vector<std::uint8_t> read_png(const std::string& path, int w, int h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    const bool read = static_cast<int>(image.width) == w && static_cast<int>(image.height) == h &&
                      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    png_image_free(&image);
    return read ? pixels : std::vector<std::uint8_t>{};
}

void write_png(const std::string& path, const std::vector<std::uint8_t>& rgb, int w, int h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// Where the first differing pixel is, as "x, y", for the failure message.
std::string first_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                             int w)
{
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) {
            const size_t pixel = i / 3;
            return std::to_string(pixel % w) + ", " + std::to_string(pixel / w);
        }
    return "none";
}

// Each level at its start, with the clouds drifted a little and the rain between grid points.
TEST(ReferenceFrame, EachLevelAtItsStartMatchesItsReviewedPicture)
{
    recording_seam seam;
    fixture_assets fixture;
    BITMAP* display = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
    for (int level = 0; level < LEVEL_COUNT; level++) {
        auto g = std::make_unique<game>();
        g->assets = fixture.catalogue;
        g->display = display;
        load_layouts(g->map);
        g->run.level = level;
        g->run.cloudtimer = 100;
        // The rain's phase and the lightning's count come from the clock and rand(); the clock
        // is set once the intro card has rested.
        srand(1);
        start_attempt(*g);
        timer = 6007;
        other_timer = timer - 1;
        run_frame(*g);

        const std::string name = "level" + std::to_string(level + 1);
        const std::string reference = reference_folder + name + ".png";
        const std::string got = reference_folder + name + ".got.png";
        const std::vector<std::uint8_t> frame = rgb_of(display);
        const std::vector<std::uint8_t> expected = read_png(reference, SCREENWIDTH, SCREENHEIGHT);
        if (frame == expected) {
            std::remove(got.c_str());
            continue;
        }
        write_png(got, frame, SCREENWIDTH, SCREENHEIGHT);
        ADD_FAILURE() << "level " << level + 1 << " differs from " << reference
                      << (expected.empty()
                              ? " (missing or unreadable)"
                              : " first at " + first_difference(frame, expected, SCREENWIDTH))
                      << "; the frame drawn is in " << got;
    }
    destroy_bitmap(display);
}

}  // namespace
