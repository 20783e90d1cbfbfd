// The yardstick for the game's CPU share and its launch: a bare Allegro program that starts
// what the game starts of the library, in the game's order (mouse with the system pointer,
// keyboard, joystick, sound, the 800 x 600 window at 32 bits, the 60 Hz timer), shows a grey
// back buffer as soon as the window is open, then clears and shows its whole back buffer once
// a tick and otherwise waits with rest(1), until it is closed. With sound installed, Allegro's
// thread mixes (silence) as it does for the game.
#include <allegro.h>
#include <xalleg.h>

#include <csignal>

namespace {
volatile std::sig_atomic_t closed = 0;
volatile int ticks = 0;
void close_window()
{
    closed = 1;
}
void close_on_signal(int)
{
    closed = 1;
}
void tick()
{
    ticks = ticks + 1;
}

void clear_and_show(BITMAP* buffer, int grey)
{
    clear_to_color(buffer, grey);
    blit(buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

void start_input()
{
    install_mouse();
    show_os_cursor(MOUSE_CURSOR_ARROW);
    install_keyboard();
    install_joystick(JOY_TYPE_AUTODETECT);
}
}  // namespace

int main()
{
    xwin_set_window_name("bare", "Bare");
    if (allegro_init() != 0)
        return 1;
    // Allegro's own handlers shut the library down inside the signal, which crashes it with
    // its thread running; the measuring scripts end the program with an interrupt.
    std::signal(SIGINT, close_on_signal);
    std::signal(SIGTERM, close_on_signal);
    start_input();
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0)
        return 1;
    // The launch timer finds the window by its title: titled before the first frame, as the game's.
    set_window_title("BARE");
    BITMAP* buffer = create_bitmap(SCREEN_W, SCREEN_H);
    const int grey = makecol(100, 100, 100);
    clear_and_show(buffer, grey);
    set_close_button_callback(close_window);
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
