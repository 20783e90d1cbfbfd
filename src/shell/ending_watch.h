// A thread of the game's own that sees to it that the game always ends, and never hangs or
// freezes without a word: it takes the interrupt, terminate and hang-up signals (held in every
// other thread, so that Allegro's own handlers never run), gives a display that does not answer
// 5 s, ends the process 2 s after an exit request that the shutdown cannot finish, and says so
// when the 60 Hz clock or Allegro's own thread stops.
#pragma once

#include <atomic>

// Holds the ending signals and starts the watch: call it before any other thread starts, so
// that every thread inherits the held signals.
void start_ending_watch();

// Asks the game to end: sets `exit_request`, wakes a loop waiting for the next tick and starts
// the shutdown's bound. Safe from any thread.
void request_exit();

// While a game is recorded or played back, a request to end goes to `take` instead of straight
// to `exit_request`: the game then learns of it where it looks at the clock, which a playback
// can repeat. The shutdown's bound still starts with the request.
void hand_exit_requests_to(void (*take)());

// Around a step that waits for the X display: if it has not answered within 5 s, the game ends
// with one line and status 1.
void expect_display_answer();
void display_answered();

// Around the opening of the window, on a display that has answered: Allegro waits, without
// limit, until the window manager shows the window, which a busy one can take seconds to do.
// If it has not within 30 s, the game ends with one line and status 1; display_answered ends
// the wait.
void expect_window_shown();

// Once Allegro's timer runs: when the 60 Hz clock or Allegro's background thread stops for 5 s
// the game says so on stderr, and again once it runs again.
void watch_the_library();

// The clock the watch looks at: the game's `timer` until this names another. A game recorded
// or played back moves its clock only where it looks, and a playback holds it as long as the
// recording's clock stood: then the library's own ticks tell whether the clock has stopped.
void watch_clock_ticks(const std::atomic<unsigned>& ticks);

// Xlib ends the program from whichever thread meets a lost display, under the main thread's
// feet; this ends it at once with one line and status 1 instead.
void end_at_once_when_the_display_closes();

constexpr long long EXIT_BOUND_NS = 2'000'000'000;
constexpr long long DISPLAY_ANSWER_NS = 5'000'000'000;
constexpr long long WINDOW_SHOWN_NS = 30'000'000'000;
constexpr int CLOCK_STOPPED_SECONDS = 5;

// When an exit that was requested at `requested_ns` is overdue, given that a fixed delay of the
// game (which is never cut short) runs until `delay_ends_ns`: the bound counts from whichever
// is later.
long long exit_overdue_at(long long requested_ns, long long delay_ends_ns);

// The watch looks at the clock once a second. A single look that finds it standing is what a
// process stopped and continued sees before Allegro's timer catches up; only
// CLOCK_STOPPED_SECONDS looks in a row mean a stopped clock.
struct clock_looks {
    unsigned last_tick = 0;
    int standing = 0;
    bool stopped = false;
};
enum class clock_news { none, stopped, runs_again };
clock_news look_at_clock(clock_looks& looks, unsigned tick);
