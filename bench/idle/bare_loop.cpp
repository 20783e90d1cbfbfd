// The yardstick for the game's CPU share and its launch: a bare Allegro program that opens the
// game's window (800 x 600, 32 bits, with keyboard, mouse and a 60 Hz timer), shows a grey back
// buffer at once, then clears and shows its whole back buffer once a tick and otherwise waits
// with rest(1), until it is closed.
#include <allegro.h>
#include <xalleg.h>

namespace {
volatile int closed = 0;
volatile int ticks = 0;
void close_window() { closed = 1; }
void tick() { ticks = ticks + 1; }

void clear_and_show(BITMAP* buffer, int grey)
{
    clear_to_color(buffer, grey);
    blit(buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
}  // namespace

int main()
{
    xwin_set_window_name("bare", "Bare");
    if (allegro_init() != 0)
        return 1;
    install_keyboard();
    install_mouse();
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0)
        return 1;
    set_window_title("BARE");
    set_close_button_callback(close_window);
    BITMAP* buffer = create_bitmap(SCREEN_W, SCREEN_H);
    const int grey = makecol(100, 100, 100);
    clear_and_show(buffer, grey);
    install_timer();
    install_int_ex(tick, BPS_TO_TIMER(60));
    int shown = ticks;
    while (!closed) {
        if (ticks != shown) {
            shown = ticks;
            clear_and_show(buffer, grey);
        }
        rest(1);
    }
    destroy_bitmap(buffer);
    return 0;
}
END_OF_MAIN()
