#include "shell/callbacks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>

#include "shell/clock.h"
#include "shell/ending_watch.h"
#include "shell/state.h"

namespace {

using namespace std::chrono_literals;

// Waits on the real clock, as the title, the pause and the cards do, until the tick moves on or
// the game is asked to end.
std::future<void> loop_waiting_for_a_tick()
{
    exit_request = 0;
    const unsigned seen = timer.load();
    return std::async(std::launch::async, [seen] {
        while (timer.load() == seen && !exit_request)
            game_clock().wait_for_tick(seen);
    });
}

// A waiter that is never woken is let go by a tick, so that the test program can end.
bool woken_within(std::future<void>& waiting, std::chrono::milliseconds limit)
{
    const bool woken = waiting.wait_for(limit) == std::future_status::ready;
    if (!woken)
        timer_handler();
    waiting.get();
    return woken;
}

}  // namespace

TEST(Callbacks, TheTickAndTheCloseButtonEachWakeALoopWaitingForTheNextTick)
{
    auto waiting = loop_waiting_for_a_tick();
    std::this_thread::sleep_for(20ms);
    timer_handler();
    EXPECT_TRUE(woken_within(waiting, 2s)) << "the tick";

    waiting = loop_waiting_for_a_tick();
    std::this_thread::sleep_for(20ms);
    exit_game();
    EXPECT_TRUE(woken_within(waiting, 2s)) << "the close button";
    exit_request = 0;
}

// The ending watch takes over the process's signals and may end it, so each case runs in a
// process of its own.
class EndingWatch : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A signal while the main thread waits for a tick (or for anything else) ends the game as the
// close button does: the wait returns and the loops see the request.
TEST_F(EndingWatch, AnInterruptATerminateOrAHangUpWakesTheLoopAndAsksTheGameToEnd)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));  // NOLINT(concurrency-mt-unsafe): one thread
        EXPECT_EXIT(
            {
                alarm(5);  // a wait that is never woken fails the case instead of hanging
                start_ending_watch();
                std::thread sender([signal] {
                    std::this_thread::sleep_for(50ms);
                    kill(getpid(), signal);
                });
                const unsigned seen = timer.load();
                while (!exit_request)
                    game_clock().wait_for_tick(seen);
                sender.join();
                _exit(timer.load() == seen ? 0 : 2);
            },
            testing::ExitedWithCode(0), "");
    }
}

// A shutdown stuck on a library thread (a sound device whose writes block) does not keep the
// game alive: 2 s after the request it ends with one line and status 1.
TEST_F(EndingWatch, AnExitThatCannotFinishEndsTheProcessTwoSecondsAfterTheRequest)
{
    EXPECT_EXIT(
        {
            alarm(10);  // no bound at all fails the case instead of hanging
            start_ending_watch();
            const long long asked = monotonic_ns();
            request_exit();
            for (;;) {
                pause();
                if (monotonic_ns() - asked < EXIT_BOUND_NS)
                    _exit(2);
            }
        },
        testing::ExitedWithCode(1), "^quindle: the game did not shut down within 2 s");
}

// The game's fixed delays are never cut short (the exit sequence rests 1.7 s before the loops
// look at the request again): the bound counts from the end of the delay in progress.
TEST_F(EndingWatch, AFixedDelayInProgressIsNotCutShortByTheBound)
{
    EXPECT_EXIT(
        {
            start_ending_watch();
            request_exit();
            const auto delay_ends = std::chrono::steady_clock::now() + 2300ms;
            game_clock().rest(2300);
            // Allegro's rest does not sleep without a system driver: the rest of the delay here.
            std::this_thread::sleep_until(delay_ends);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ClockLooks, OnlyFiveStandingLooksInARowMeanAStoppedClock)
{
    struct look_case {
        const char* what;
        std::vector<unsigned> ticks;  // the tick seen at each look, from a last tick of 0
        std::vector<clock_news> news;
    };
    using enum clock_news;
    const look_case cases[] = {
        {"a clock that runs", {60, 120, 180}, {none, none, none}},
        {"a stopped process that goes on: one standing look, then Allegro catches up",
         {60, 60, 3600, 3660},
         {none, none, none, none}},
        {"stopped for good: said once",
         {60, 60, 60, 60, 60, 60, 60, 60},
         {none, none, none, none, none, stopped, none, none}},
        {"stopped, then runs again",
         {60, 60, 60, 60, 60, 60, 61, 61},
         {none, none, none, none, none, stopped, runs_again, none}},
        {"four standing looks, then a tick",
         {60, 60, 60, 60, 60, 61, 61, 61},
         {none, none, none, none, none, none, none, none}},
    };
    for (const look_case& c : cases) {
        clock_looks looks;
        std::vector<clock_news> news;
        for (const unsigned tick : c.ticks)
            news.push_back(look_at_clock(looks, tick));
        EXPECT_EQ(news, c.news) << c.what;
    }
}
