// Draws the game's screens for people to look at, headless, with the game's own drawing and its
// real data file: the title, the intro card of level 1, the start of each level, the pause box
// over a frame, the game-over card and the ending card, each an 800 x 600 PNG.
//   draw_screenshots quindle.dat OUT_FOLDER
// The clock and the sound are the test recorder's, so nothing sleeps or plays; the clock, the
// clouds and rand() are set before every level, so the same code and data give the same files.
#include <allegro.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flow/run.h"
#include "frame/frame.h"
#include "presentation/screens.h"
#include "shell/assets.h"
#include "support/recording_seam.h"

namespace {

// About one second of play after the intro card: the pondrel has settled on its feet and the
// rain and the clouds are on their way.
constexpr int SETTLING_FRAMES = 60;
// The clock when play starts: far from zero, like a game that has been on for a while.
constexpr unsigned PLAY_STARTS_AT = 6000;
// The play time shown on the ending card: 12 minutes 34 seconds.
constexpr int ENDING_PLAY_FRAMES = 60 * (12 * 60 + 34);
// The level that the pause box is shown over.
constexpr int PAUSED_LEVEL = 2;

bool write_png(const std::string& path, BITMAP* picture)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(picture->w) * picture->h * 3);
    for (int y = 0; y < picture->h; y++)
        for (int x = 0; x < picture->w; x++) {
            const int c = getpixel(picture, x, y);
            rgb.insert(rgb.end(),
                       {static_cast<std::uint8_t>(getr(c)), static_cast<std::uint8_t>(getg(c)),
                        static_cast<std::uint8_t>(getb(c))});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture->w;
    image.height = picture->h;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

class screenshots {
public:
    screenshots(const asset_catalogue& assets, std::string folder) : folder(std::move(folder))
    {
        g->assets = assets;
        g->display = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
        load_layouts(g->map);
    }
    ~screenshots() { destroy_bitmap(g->display); }
    screenshots(const screenshots&) = delete;
    screenshots& operator=(const screenshots&) = delete;

    // The screens outside play, drawn as the game draws them and shown on the display.
    void title()
    {
        draw_title_screen(g->assets);
        save_shown("title");
    }
    void game_over()
    {
        clear_to_grey(g->assets);
        draw_game_over_card(g->assets);
        save_shown("game-over");
    }
    void ending()
    {
        clear_to_grey(g->assets);
        draw_ending_card(g->assets, ENDING_PLAY_FRAMES);
        save_shown("ending");
    }

    // A fresh run's attempt at `level`: its intro card, then its first second of play with no
    // control held, and for one level the pause box over that frame.
    void level(int level)
    {
        g->run = run_state{};
        g->run.level = level;
        g->run.cloudtimer = 100;
        g->attempt = attempt_state{};
        srand(1);
        start_attempt(*g);
        if (level == 0)
            save("intro", g->display);
        timer = PLAY_STARTS_AT;
        other_timer = timer - 1;
        for (int frame = 0; frame < SETTLING_FRAMES; frame++) {
            play_frame(*g, controls{});
            timer++;
        }
        save_shown("level" + std::to_string(level + 1));
        if (level == PAUSED_LEVEL) {
            draw_pause_box(g->assets);
            save_shown("pause");
        }
    }

    bool all_written = true;

private:
    void save_shown(const std::string& name)
    {
        show_screenbuffer(*g);
        save(name, g->display);
    }
    void save(const std::string& name, BITMAP* picture)
    {
        const std::string path = folder + "/" + name + ".png";
        if (!write_png(path, picture)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            all_written = false;
        }
    }

    std::string folder;
    std::unique_ptr<game> g = std::make_unique<game>();
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_screenshots quindle.dat OUT_FOLDER\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    asset_catalogue assets;
    std::string why;
    if (!load_assets(assets, argv[1], why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    recording_seam silent;
    bool written = false;
    {
        screenshots shots(assets, argv[2]);
        shots.title();
        for (int level = 0; level < LEVEL_COUNT; level++)
            shots.level(level);
        shots.game_over();
        shots.ending();
        written = shots.all_written;
    }
    release_assets(assets);
    return written ? 0 : 1;
}
