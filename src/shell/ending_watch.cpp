/*
 * Keeps the game from hanging silently. A detached thread, started before any other, waits on the
 * ending signals in 100 ms looks. On each look it ends the process when an armed display deadline
 * or the shutdown bound has passed, and once a second it reports a standing clock or a stuck
 * Allegro background thread. Other threads only store into the shared atomics that the thread
 * loads on every look.
 */
#include "shell/ending_watch.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "shell/clock.h"
#include "shell/state.h"

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
// Each look waits at most 100 ms for a signal, so ten looks make the one-second step that the
// clock checks count in.
constexpr long long LOOK_NS = 100'000'000;
constexpr int LOOKS_A_SECOND = 10;

// Zero means no request yet; the first request's time is kept, so a repeated signal never moves
// the bound later.
std::atomic<long long> exit_requested_ns{0};
std::atomic<void (*)()> exit_taker{nullptr};
// Zero means no wait is armed.
std::atomic<long long> display_deadline_ns{0};
std::atomic<bool> library_watched{false};
std::atomic<const std::atomic<unsigned>*> watched_ticks{&timer};
// Counts the runs of Allegro's background thread, which serves the window, the keys and the
// sound, and gets stuck with a sound device that takes no more writes.
std::atomic<unsigned> library_beats{0};
// Written before the deadline is stored, so a watch that loads the deadline finds the finished
// line.
char display_silent_line[160];

// Only write(2) and _exit: these run while other threads may hold any lock.
void say(const char* line)
{
    const ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
}

// _exit skips destructors and atexit handlers, which could block on a lock another thread holds.
[[noreturn]] void end_at_once(const char* line)
{
    say(line);
    _exit(1);
}

sigset_t ending_signal_set()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : ending_signals)
        sigaddset(&signals, signal);
    return signals;
}

// Example: a request at 10 s with a fixed delay ending at 11 s ends the process at 13 s.
void act_on_deadlines(long long now)
{
    const long long display_deadline = display_deadline_ns.load();
    if (display_deadline != 0 && now >= display_deadline)
        end_at_once(display_silent_line);
    const long long requested = exit_requested_ns.load();
    if (requested != 0 && now >= exit_overdue_at(requested, fixed_delay_ends_ns()))
        end_at_once(
            "quindle: the game did not shut down within 2 s of the request to end; "
            "ending it at once\n");
}

// One line when what is watched stops, one when it runs again.
void report(clock_news news, const char* stopped, const char* runs_again)
{
    // A clock that keeps standing yields none after its one stopped report, so each stop is said
    // once.
    if (news == clock_news::stopped)
        say(stopped);
    else if (news == clock_news::runs_again)
        say(runs_again);
}

void beat(int)
{
    library_beats++;
}

// sigtimedwait doubles as the 100 ms sleep; it returns a signal number only when one of the held
// signals arrived.
void* watch(void*)
{
    const sigset_t signals = ending_signal_set();
    const timespec look{0, LOOK_NS};
    clock_looks clock;
    clock_looks library;
    for (int n = 1;; n++) {
        if (sigtimedwait(&signals, nullptr, &look) > 0)
            request_exit();
        act_on_deadlines(monotonic_ns());
        if (library_watched && n % LOOKS_A_SECOND == 0) {
            report(look_at_clock(clock, watched_ticks.load()->load()),
                   "quindle: the game's clock has stopped for 5 s (a sound device or an X display "
                   "that does not answer stops it); the game waits for it\n",
                   "quindle: the game's clock runs again\n");
            report(look_at_clock(library, library_beats.load()),
                   "quindle: Allegro's background thread has been stuck for 5 s (the window, the "
                   "keys and the sound wait on it; a sound device that takes no more sound does "
                   "this)\n",
                   "quindle: Allegro's background thread runs again\n");
        }
    }
}

// Never returns, so Xlib's own exit never runs.
int display_closed(Display*)
{
    end_at_once("quindle: the X display closed\n");
}

}  // namespace

long long exit_overdue_at(long long requested_ns, long long delay_ends_ns)
{
    return (requested_ns > delay_ends_ns ? requested_ns : delay_ends_ns) + EXIT_BOUND_NS;
}

// The count reaches CLOCK_STOPPED_SECONDS exactly once, because the test is == and a changed tick
// resets it to 0. Five looks in a row with the same tick give stopped on the fifth. The next
// changed tick gives runs_again.
clock_news look_at_clock(clock_looks& looks, unsigned tick)
{
    if (tick != looks.last_tick) {
        looks.last_tick = tick;
        looks.standing = 0;
        const bool was_stopped = looks.stopped;
        looks.stopped = false;
        return was_stopped ? clock_news::runs_again : clock_news::none;
    }
    if (++looks.standing == CLOCK_STOPPED_SECONDS) {
        looks.stopped = true;
        return clock_news::stopped;
    }
    return clock_news::none;
}

// The signals must be held before the thread is created: it inherits the mask, and sigtimedwait
// only takes signals that are held.
void start_ending_watch()
{
    const sigset_t signals = ending_signal_set();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    pthread_t thread;
    pthread_create(&thread, nullptr, watch, nullptr);
    pthread_detach(thread);
}

// The bound starts even when a taker is registered; the taker then decides when the game learns of
// the request.
void request_exit()
{
    long long none = 0;
    exit_requested_ns.compare_exchange_strong(none, monotonic_ns());
    if (void (*take)() = exit_taker.load()) {
        take();
        return;
    }
    exit_request = 1;
    wake_tick_waiters();
}

void hand_exit_requests_to(void (*take)())
{
    exit_taker = take;
}

void expect_display_answer()
{
    const char* name = std::getenv("DISPLAY");
    std::snprintf(display_silent_line, sizeof display_silent_line,
                  "quindle: the X display %s did not answer within 5 s\n", name ? name : "");
    // Stored after the line, which the watch may print as soon as it sees this.
    display_deadline_ns = monotonic_ns() + DISPLAY_ANSWER_NS;
}

void expect_window_shown()
{
    std::snprintf(display_silent_line, sizeof display_silent_line,
                  "quindle: the window manager did not show the game's window within 30 s\n");
    display_deadline_ns = monotonic_ns() + WINDOW_SHOWN_NS;
}

void display_answered()
{
    display_deadline_ns = 0;
}

// Beats counted before the flag is set are never looked at, so the background thread's counter
// starts being judged here.
void watch_the_library()
{
    _unix_bg_man->register_func(beat);
    library_watched = true;
}

void watch_clock_ticks(const std::atomic<unsigned>& ticks)
{
    watched_ticks = &ticks;
}

void end_at_once_when_the_display_closes()
{
    XSetIOErrorHandler(display_closed);
}
