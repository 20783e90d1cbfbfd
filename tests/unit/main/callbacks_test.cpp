#include "main/callbacks.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <cstring>
#include <iterator>

#include "shell/state.h"

namespace {

// Puts back the signal dispositions and mask the test found, so that Ctrl+C still stops the
// test program afterwards.
class ending_signals : public ::testing::Test {
protected:
    void SetUp() override
    {
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_before);
        for (std::size_t i = 0; i < std::size(signals); i++)
            sigaction(signals[i], nullptr, &before[i]);
        exit_request = 0;
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(signals); i++)
            sigaction(signals[i], &before[i], nullptr);
        pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
        exit_request = 0;
    }
    static constexpr int signals[3] = {SIGINT, SIGTERM, SIGHUP};

private:
    struct sigaction before[std::size(signals)] {};
    sigset_t mask_before{};
};

// A signal that comes while Allegro starts (held) is neither lost nor fatal: it asks the game to
// end once the game's handlers are in, and so does one that comes later.
TEST_F(ending_signals, a_signal_held_during_start_up_or_sent_later_asks_the_game_to_end)
{
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        exit_request = 0;
        hold_interrupt_and_terminate();
        raise(signal);
        end_game_on_interrupt_or_terminate();
        EXPECT_EQ(exit_request, 1) << "the held signal was lost";

        exit_request = 0;
        raise(signal);
        EXPECT_EQ(exit_request, 1) << "a signal after start-up did not ask the game to end";
    }
}

}  // namespace
