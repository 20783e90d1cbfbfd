#include "shell/clock.h"

#include <allegro.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <ctime>

#include "shell/state.h"

namespace {

// Moves on with every wake-up; a waiter sleeps only while it has not moved since it looked.
std::atomic<unsigned> wakes{0};
static_assert(sizeof wakes == sizeof(int) && std::atomic<unsigned>::is_always_lock_free,
              "the kernel waits on the counter's own word");
std::atomic<long long> delay_ends{0};

int* futex_word()
{
    return reinterpret_cast<int*>(&wakes);
}

class real_clock final : public clock_seam {
public:
    void rest(unsigned milliseconds) override
    {
        delay_ends = monotonic_ns() + milliseconds * 1'000'000LL;
        ::rest(milliseconds);
    }
    // The 60 Hz handler wakes this wait, so a waiting loop runs once a tick, not a thousand
    // times a second; a request to end wakes it too.
    void wait_for_tick(unsigned seen) override
    {
        const unsigned looked = wakes.load();
        if (timer.load() != seen || exit_request)
            return;
        syscall(SYS_futex, futex_word(), FUTEX_WAIT_PRIVATE, static_cast<int>(looked), nullptr,
                nullptr, 0);
    }
};

real_clock real;
clock_seam* current = &real;

}  // namespace

clock_seam& game_clock()
{
    return *current;
}

void use_clock_seam(clock_seam* clock)
{
    current = clock ? clock : &real;
}

void wake_tick_waiters()
{
    wakes.fetch_add(1);
    syscall(SYS_futex, futex_word(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

long long monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long long fixed_delay_ends_ns()
{
    return delay_ends.load();
}
