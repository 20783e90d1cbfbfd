/*
 * Checks wait_for_focus against the recording seam, whose clock the wait moves. A hook on each
 * tick gives the focus back, or closes the window, from a chosen tick on. The fixture clears the
 * exit and pause flags before and after each test and starts the clock at tick 500.
 */
#include "flow/focus_wait.h"

#include <gtest/gtest.h>

#include "audio/pxtone.h"
#include "support/recording_seam.h"

namespace {

class FocusWaitTest : public testing::Test {
protected:
    void SetUp() override
    {
        exit_request = 0;
        pause_request = false;
        // Starting away from zero shows that a tune's position comes from the ticks since its
        // start, not from the clock's value.
        timer = 500;
    }
    void TearDown() override
    {
        exit_request = 0;
        pause_request = false;
    }
    // The focus comes back (or the window is closed) `ticks` ticks after the wait begins.
    void after_ticks(unsigned ticks, std::atomic<bool>* focus_lost, std::atomic<int>* closed)
    {
        // The hook acts on every tick from `at` on, not only once.
        const unsigned at = timer.load() + ticks;
        seam.on_tick = [=](unsigned tick) {
            if (tick < at)
                return;
            if (focus_lost)
                *focus_lost = false;
            if (closed)
                *closed = 1;
        };
    }
    recording_seam seam;
    flow_state flow;
    char tune = 0;
};

}  // namespace

TEST_F(FocusWaitTest, WithTheFocusInPlaceNothingHappens)
{
    wait_for_focus(flow, true);
    EXPECT_TRUE(seam.events.empty());
}

TEST_F(FocusWaitTest, AHeldTuneStopsForTheWaitAndGoesOnFromWhereItStopped)
{
    pxtone_Tune_Read(&tune, 10000);
    pxtone_Tune_Start(0, 0);
    // 120 ticks at 735 frames each is the 88200 the stop must report.
    timer += 120;  // two seconds into the tune
    pause_request = true;
    after_ticks(300, &pause_request, nullptr);
    wait_for_focus(flow, true);

    const auto stops = seam.of("tune_stop");
    const auto starts = seam.of("start");
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(stops[0].value, 120 * 735);
    EXPECT_EQ(flow.pause_position, stops[0].value);
    EXPECT_EQ(starts[1].value, stops[0].value) << "started again where it stopped";
    EXPECT_GE(starts[1].tick, stops[0].tick + 300) << "only once the focus was back";
    EXPECT_TRUE(seam.of("read").size() == 1 && seam.of("loop").empty())
        << "started again, not read again, and its loop setting left alone";
    for (const sound_event& rest : seam.of("rest"))
        EXPECT_EQ(rest.value, 10);
}

TEST_F(FocusWaitTest, ATuneNotHeldIsNeitherStoppedNorStarted)
{
    pause_request = true;
    after_ticks(30, &pause_request, nullptr);
    wait_for_focus(flow, false);
    EXPECT_TRUE(seam.of("tune_stop").empty());
    EXPECT_TRUE(seam.of("start").empty());
    EXPECT_FALSE(seam.of("rest").empty()) << "it still waited";
}

TEST_F(FocusWaitTest, ClosingTheWindowEndsTheWaitAndStartsTheTuneOnce)
{
    pause_request = true;
    after_ticks(60, nullptr, &exit_request);
    wait_for_focus(flow, true);
    EXPECT_TRUE(pause_request) << "the focus never came back";
    // Closing the window still starts the tune once, though the focus never came back.
    EXPECT_EQ(seam.of("start").size(), 1u);
}
