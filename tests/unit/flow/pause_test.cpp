/*
 * Tests the pause inside an attempt by scripting a game_stage clock. SetUp starts a run and an
 * attempt, clears the recorded events and counts ticks from there. Each test then schedules
 * presses, taps, focus changes and a window close with stage.after, and play() runs the attempt
 * loop until the close. The checks read the seam's recorded sound events, g.flow.paused, the
 * play-time frame count and a snapshot of the pause box. From the events they check the order of
 * tune cues and the positions at which tunes stop and start again.
 */
#include "flow/pause.h"

#include <gtest/gtest.h>

#include "flow/run.h"
#include "shell/press_latch.h"
#include "shell/state.h"
#include "support/game_stage.h"

namespace {

// An attempt at level 2 under way, its level tune playing.
class PauseTest : public testing::Test {
protected:
    void SetUp() override
    {
        start_run(g.run, g.flow);
        g.flow.gamestart = 1;
        g.run.level = 1;
        start_attempt(g);
        // The card and the level tune of the attempt's start leave events of their own; clearing
        // them lets the cue lists begin with the pause.
        stage.seam.events.clear();
        stage.count_from_now();
    }
    // Plays until the script closes the window.
    void play() { play_attempt(g); }
    // The names passed to cues are left out, so only the tune cues remain to compare with
    // PAUSE_AND_RESUME.
    std::vector<std::string> tune_cues() const { return stage.seam.cues({"rest", "play", "stop"}); }
    game_stage stage;
    game& g = *stage.g;
};

// One pause opened and closed gives exactly these cues, so a second or a missing pause shows up as
// a different list.
const std::vector<std::string> PAUSE_AND_RESUME = {
    "tune_stop", "release", "read",  "start",  // the pause opens with its own tune
    "tune_stop", "read",    "start",           // and closes with the level tune again
};

}  // namespace

TEST_F(PauseTest, AFreshPressPausesWithItsTuneAndBoxAndTheNextPressResumes)
{
    stage.after(30, [&] { stage.hold(KEY_ENTER, 3); });
    // Two ticks after the press the pause box is on the display, so this snapshot is the one
    // checked below.
    stage.after(2, [&] { stage.snapshot(); });
    stage.after(60, [&] { stage.hold(KEY_ENTER, 3); });
    stage.after(30, [&] { stage.close_window(); });
    play();

    EXPECT_EQ(tune_cues(), PAUSE_AND_RESUME);
    const auto reads = stage.seam.of("read");
    EXPECT_EQ(reads[0].subject, g.assets.pausetune);
    // A read's value is the size given with the tune: 10000 for the pause tune, 75000 for a level
    // tune.
    EXPECT_EQ(reads[0].value, 10000);
    EXPECT_EQ(reads[1].subject, g.assets.leveltune[1]);
    EXPECT_EQ(reads[1].value, 75000);
    const auto stops = stage.seam.of("tune_stop");
    const auto starts = stage.seam.of("start");
    EXPECT_EQ(starts[0].value, 0) << "the pause tune from its beginning";
    // The position at which the level tune stopped is kept in flow.tune_position, and the resume
    // at the next check starts from it.
    EXPECT_EQ(g.flow.tune_position, stops[0].value);
    EXPECT_EQ(starts[1].value, stops[0].value) << "the level tune where the pause stopped it";
    // A position above zero shows the level tune had played a while, so the equality before this
    // is not met by two zeros.
    EXPECT_GT(stops[0].value, 0);
    EXPECT_EQ(g.flow.paused, 0);

    BITMAP* box = stage.snapshots.at(0);
    // The box is black on its outer edge at (189, 259) and (611, 341) and grey inside from (190,
    // 260) to (610, 340).
    EXPECT_EQ(getpixel(box, 189, 259), makecol(0, 0, 0));
    EXPECT_EQ(getpixel(box, 611, 341), makecol(0, 0, 0));
    EXPECT_EQ(getpixel(box, 190, 260), makecol(50, 50, 50));
    EXPECT_EQ(getpixel(box, 610, 340), makecol(50, 50, 50));
    EXPECT_NE(getpixel(box, 188, 258), makecol(0, 0, 0)) << "the frozen frame around the box";
    for (const auto& [y, text] : std::vector<std::pair<int, std::string>>{
             {267, "GAME PAUSED"}, {300, "PRESS ENTER TO RESUME"}}) {
        // Centred text: for a text 200 pixels wide the x is half the screen width less 100.
        const int x = SCREENWIDTH / 2 - text_length(g.assets.blockfont, text.c_str()) / 2;
        EXPECT_TRUE(stage.shows_text(box, x, y, text)) << text;
    }
}

// Taps shorter than a tick, as a quick finger makes them. Closing the pause puts the clock back
// to where it opened, so the clock passes both taps' ticks again: neither may count again.
TEST_F(PauseTest, TapsOpenAndCloseThePauseOnceEachThoughTheClockPassesTheirTicksAgain)
{
    // Both key changes are noted at the same timer value, so the press is over before a tick
    // passes.
    const auto tap = [] {
        device_presses().note_key(KEY_ENTER, false, timer.load());
        device_presses().note_key(KEY_ENTER, true, timer.load());
    };
    stage.after(30, tap);
    stage.after(60, tap);
    stage.after(300, [&] { stage.close_window(); });
    play();

    EXPECT_EQ(tune_cues(), PAUSE_AND_RESUME);
    EXPECT_EQ(g.flow.paused, 0);
}

TEST_F(PauseTest, APauseOfAnyLengthLeavesThePlayTimeAndCatchesUpNoFrames)
{
    // The lengths run from a short pause to one of 100000 ticks, which is why tick_limit is raised
    // to 200000.
    for (unsigned length : {10u, 600u, 100000u}) {
        stage.seam.events.clear();
        int frames_at_pause = -1;
        stage.after(10, [&] {
            stage.hold(KEY_ENTER, 3);
            frames_at_pause = g.run.score_timer + 1;  // the frame of this tick runs first
        });
        stage.after(length, [&] { stage.hold(KEY_ENTER, 3); });
        stage.after(1, [&] {
            EXPECT_EQ(g.run.score_timer, frames_at_pause) << "pause of " << length;
            // timer less other_timer counts the frames due; only one means the paused ticks are
            // not caught up after the resume.
            EXPECT_EQ(timer.load() - other_timer, 1u) << "only this tick's frame is due";
        });
        stage.after(5, [&] { stage.close_window(); });
        stage.tick_limit = 200000;
        play();
        // The closed window leaves exit_request set; clearing it lets the next length's play()
        // run.
        exit_request = 0;
    }
}

TEST_F(PauseTest, HoldingStartWhileThePauseOpensDoesNotCloseIt)
{
    stage.after(10, [&] { stage.press(KEY_ENTER); });
    // Enter stays down for 60 ticks after the press that opened the pause, and only a fresh press
    // afterwards closes it.
    stage.after(60, [&] { stage.release(KEY_ENTER); });
    stage.after(5, [&] {
        EXPECT_EQ(g.flow.paused, 1) << "still open while the press that opened it is held";
        stage.hold(KEY_ENTER, 3);
    });
    stage.after(5, [&] { stage.close_window(); });
    play();
    EXPECT_EQ(g.flow.paused, 0);
    EXPECT_EQ(tune_cues(), PAUSE_AND_RESUME);
}

TEST_F(PauseTest, AStartHeldFromTheTitleThroughTheCardDoesNotPause)
{
    g.flow.buttonpress = 1;  // the press that started the run
    stage.press(KEY_ENTER);
    stage.after(40, [&] { stage.release(KEY_ENTER); });
    stage.after(10, [&] { stage.close_window(); });
    play();
    // No read at all means no pause opened and no level tune was read again.
    EXPECT_TRUE(stage.seam.of("read").empty()) << "no pause tune";
}

TEST_F(PauseTest, ALostFocusPausesAndThePauseStaysOpenWhenItReturns)
{
    stage.after(20, [&] { stage.lose_focus(); });
    stage.after(120, [&] { stage.regain_focus(); });
    stage.after(60, [&] {
        EXPECT_EQ(g.flow.paused, 1) << "open until the start control is pressed";
        stage.hold(KEY_ENTER, 3);
    });
    stage.after(5, [&] { stage.close_window(); });
    play();
    // The pause tune starts, is held at once while the focus is away, then goes on.
    EXPECT_EQ(tune_cues(),
              (std::vector<std::string>{"tune_stop", "release", "read", "start", "tune_stop",
                                        "start", "tune_stop", "read", "start"}));
    const auto stops = stage.seam.of("tune_stop");
    const auto starts = stage.seam.of("start");
    // The second start takes up the pause tune at the position where the focus loss stopped it.
    EXPECT_EQ(starts[1].value, stops[1].value);
    EXPECT_GE(starts[1].tick, stops[1].tick + 120) << "silent while the focus was away";
    // The final start of the level tune uses the position from the first stop, the one taken when
    // the pause opened.
    EXPECT_EQ(starts[2].value, stops[0].value);
}

TEST_F(PauseTest, ClosingTheWindowInThePauseStillResumesThenEndsTheAttempt)
{
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    stage.after(30, [&] { stage.close_window(); });
    const int frames = g.run.score_timer;
    play();
    EXPECT_EQ(tune_cues(), PAUSE_AND_RESUME);
    // Ten ticks of play before the press, plus the frame of the press's own tick, give at most
    // eleven frames.
    EXPECT_LE(g.run.score_timer, frames + 11) << "no frame after the pause";
}
