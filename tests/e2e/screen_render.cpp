// Test tool: draws one of the screens outside play with the game's own drawing and data file,
// as the window should show it.
//   screen_render quindle.dat out.bmp title
//   screen_render quindle.dat out.bmp intro LIVES LEVEL_INDEX
//   screen_render quindle.dat out.bmp pause        (the box over a black frame)
//   screen_render quindle.dat out.bmp gameover
//   screen_render quindle.dat out.bmp ending FRAMES
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "presentation/screens.h"
#include "shell/assets.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: screen_render quindle.dat out.bmp SCREEN [NUMBERS]\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    asset_catalogue assets;
    std::string why;
    if (!load_assets(assets, argv[1], why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    const std::string screen = argv[3];
    auto number = [&](int i) { return argc > i ? std::atoi(argv[i]) : 0; };
    if (screen == "title") {
        draw_title_screen(assets);
    } else if (screen == "intro") {
        draw_intro_card(assets, number(4), number(5));
    } else if (screen == "pause") {
        clear_to_color(assets.screenbuffer, makecol(0, 0, 0));
        draw_pause_box(assets);
    } else if (screen == "gameover") {
        clear_to_grey(assets);
        draw_game_over_card(assets);
    } else if (screen == "ending") {
        clear_to_grey(assets);
        draw_ending_card(assets, number(4));
    } else {
        std::fprintf(stderr, "no screen called %s\n", screen.c_str());
        return 2;
    }
    save_bitmap(argv[2], assets.screenbuffer, nullptr);
    release_assets(assets);
    return 0;
}
