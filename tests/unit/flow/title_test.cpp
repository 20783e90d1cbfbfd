/*
 * Tests the title screen. record_code_letters turns each pass's held controls into letters in
 * flow.cheattrack. code_typed checks those letters against the secret code. show_title handles the
 * tune, picture, prompt flash, start press and focus loss. holding builds one pass's controls from
 * letters for the unit cases. type schedules real key holds on a game_stage, so show_title sees
 * the letters arrive over ticks. The checks read flow state, the recorded sound events and pixels
 * of the display.
 */
#include "flow/title.h"

#include <gtest/gtest.h>

#include "support/game_stage.h"

namespace {

controls holding(const std::string& letters)
{
    controls held;
    for (char c : letters) {
        // Each letter sets its control; any other character sets nothing.
        held.up = held.up || c == 'U';
        held.down = held.down || c == 'D';
        held.left = held.left || c == 'L';
        held.right = held.right || c == 'R';
        held.jump = held.jump || c == 'X';
        held.run = held.run || c == 'Z';
        held.backdash = held.backdash || c == 'C';
        held.start = held.start || c == 'S';
    }
    return held;
}

// Types `letters` on the title screen as a player would: each key held for two ticks and
// released for two.
void type(game_stage& stage, const std::string& letters)
{
    // C and S have no key here, so type skips them; each letter waits 4 ticks and then holds for
    // 2.
    static const std::pair<char, int> keys[] = {{'U', KEY_UP},    {'D', KEY_DOWN}, {'L', KEY_LEFT},
                                                {'R', KEY_RIGHT}, {'X', KEY_X},    {'Z', KEY_Z}};
    for (char letter : letters)
        for (const auto& k : keys)
            if (k.first == letter)
                stage.after(4, [&stage, code = k.second] { stage.hold(code, 2); });
}

}  // namespace

TEST(CodeLetters, EachPressAddsItsLettersInTableOrderOnce)
{
    struct pass_case {
        const char* name;
        std::vector<std::string> passes;  // the controls held in each pass
        const char* recorded;
    };
    // A letter is added when its control is first seen held, e.g. passes "D", "DL" add D then only
    // L; a pass with only C or nothing counts as a release.
    const pass_case cases[] = {
        {"one letter per press", {"L", "", "L", "", "R"}, "LLR"},
        {"held for many passes", {"U", "U", "U", ""}, "U"},
        {"a second control before the first is released", {"D", "DL", "L", "", "L"}, "DL"},
        {"up and right first seen together", {"RU"}, "UR"},
        {"all six at once, in table order", {"ZXRLDU"}, "UDLRXZ"},
        {"backdash and start record nothing", {"C", "", "S", ""}, ""},
        {"backdash does not hold the latch", {"U", "C", "U"}, "UU"},
        {"jump and run are letters", {"X", "", "Z"}, "XZ"},
    };
    for (const pass_case& c : cases) {
        flow_state flow;
        for (const std::string& pass : c.passes)
            record_code_letters(flow, holding(pass));
        EXPECT_EQ(flow.cheattrack, c.recorded) << c.name;
    }
}

TEST(CodeLetters, OnlyTheLastTenLettersCount)
{
    const struct {
        const char* typed;
        bool matches;
    } cases[] = {
        {"LLRRUDZXZX", true},
        {"UUDDXLLRRUDZXZX", true},
        {"LLRRUDZXZXL", false},
        {"LRRUDZXZX", false},
        {"", false},
        {"llrrudzxzx", false},
        {"LLRRUDZXZZ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_typed(c.typed), c.matches) << "'" << c.typed << "'";
}

class TitleTest : public testing::Test {
protected:
    game_stage stage;
    game& g = *stage.g;
};

TEST_F(TitleTest, PlaysTheTitleTuneOnceAndShowsThePictureAndThePrompt)
{
    stage.after(10, [&] { stage.close_window(); });
    show_title(g);
    // The rests are left out, leaving the tune's read, start and loop.
    EXPECT_EQ(stage.seam.cues({"rest"}), (std::vector<std::string>{"read", "start", "loop"}));
    EXPECT_EQ(stage.seam.of("read")[0].subject, g.assets.titletune);
    EXPECT_EQ(stage.seam.of("read")[0].value, 10000);
    EXPECT_EQ(stage.seam.of("start")[0].value, 0);
    EXPECT_EQ(stage.seam.of("loop")[0].value, 0) << "played once";
    EXPECT_EQ(getpixel(g.display, 5, 5), makecol(100, 100, 100));
    // The picture is centred, with its top at y = 100, so the picture's pixel (1, 1) lands at
    // (title_x + 1, 101).
    const int title_x = (SCREENWIDTH - g.assets.title->w) / 2;
    EXPECT_EQ(getpixel(g.display, title_x + 1, 101), getpixel(g.assets.title, 1, 1));
    const std::string prompt = "PRESS ENTER TO START";
    const int prompt_x = SCREENWIDTH / 2 - text_length(g.assets.blockfont, prompt.c_str()) / 2;
    EXPECT_TRUE(stage.shows_text(g.display, prompt_x, 480, prompt));
    EXPECT_EQ(g.flow.gamestart, 0);
}

TEST_F(TitleTest, ThePassesWaitForTheClockInsteadOfSpinning)
{
    stage.after(30, [&] { stage.close_window(); });
    show_title(g);
    // Thirty ticks give about thirty waits: one pass a tick, give or take one.
    EXPECT_GE(stage.seam.waits, 29);
    EXPECT_LE(stage.seam.waits, 31) << "one pass a tick";
}

TEST_F(TitleTest, AFreshStartPressStopsTheTuneFlashesThePromptAndStartsTheRun)
{
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    // While each half of a flash rests, the prompt on the window is hidden, then shown.
    std::vector<std::pair<std::size_t, bool>> prompt_seen;
    // Once a rest has begun, each tick scans the prompt's rows for white to see whether the prompt
    // is shown.
    stage.watch = [&](unsigned) {
        const std::size_t rests = stage.seam.of("rest").size();
        if (rests == 0)
            return;
        bool white = false;
        for (int x = 200; x < 600 && !white; x++)
            for (int y = 480; y < 480 + text_height(g.assets.blockfont) && !white; y++)
                white = getpixel(g.display, x, y) == makecol(255, 255, 255);
        prompt_seen.push_back({rests, white});
    };
    show_title(g);
    EXPECT_EQ(g.flow.gamestart, 1);
    EXPECT_EQ(g.flow.cheating, 0);
    EXPECT_EQ(stage.seam.plays(g.assets.winsound), 1);
    EXPECT_EQ(stage.seam.plays(g.assets.deathsound), 0);
    const auto play = stage.seam.of("play")[0];
    EXPECT_EQ(play.value, 255);
    EXPECT_EQ(play.pan, 127);
    EXPECT_EQ(play.frequency, 1000);
    EXPECT_EQ(play.loop, 0);
    const auto rests = stage.seam.of("rest");
    // Sixteen rests of 100: eight flashes, each made of two halves.
    EXPECT_EQ(rests.size(), 16u) << "eight flashes of two 100 ms halves";
    for (const sound_event& r : rests)
        EXPECT_EQ(r.value, 100);
    ASSERT_FALSE(prompt_seen.empty());
    for (const auto& [rest, white] : prompt_seen)
        EXPECT_EQ(white, rest % 2 == 0) << "during rest " << rest;
    EXPECT_EQ(stage.seam.cues({"rest", "play"}),
              (std::vector<std::string>{"read", "start", "loop", "tune_stop"}));
    // The stage's ticks start at 1000, so the press comes at 1010, and the tune stops in that same
    // tick.
    EXPECT_EQ(stage.seam.of("tune_stop")[0].tick, 1010u);
}

TEST_F(TitleTest, TheCodeBeforeTheStartPressGivesThirtyLivesForTheRestOfTheProgram)
{
    // Two letters typed before the code still match, because only the last ten letters count.
    type(stage, "ZZ" + std::string(SECRET_CODE));
    stage.after(6, [&] { stage.hold(KEY_ENTER, 3); });
    show_title(g);
    EXPECT_EQ(g.flow.cheattrack, "ZZLLRRUDZXZX");
    EXPECT_EQ(g.flow.cheating, 1);
    // The code swaps the win sound for the death sound at the start press.
    EXPECT_EQ(stage.seam.plays(g.assets.deathsound), 1);
    EXPECT_EQ(stage.seam.plays(g.assets.winsound), 0);
}

TEST_F(TitleTest, ALetterAfterTheCodeSpoilsItButNothingUndoesAnEarlierMatch)
{
    type(stage, std::string(SECRET_CODE) + "U");
    stage.after(6, [&] { stage.hold(KEY_ENTER, 3); });
    show_title(g);
    EXPECT_EQ(g.flow.cheating, 0);
    EXPECT_EQ(stage.seam.plays(g.assets.winsound), 1);

    // cheating is set as an earlier matched start would have left it, to show that show_title
    // never clears it.
    g.flow.cheating = 1;
    g.flow.gamestart = 0;
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    show_title(g);
    EXPECT_EQ(g.flow.cheating, 1) << "a later start without the code keeps the thirty lives";
    EXPECT_EQ(stage.seam.plays(g.assets.winsound), 2);
}

TEST_F(TitleTest, AStartControlStillHeldWhenTheTitleReturnsMustBeReleasedFirst)
{
    g.flow.buttonpress = 1;  // left set by the card that led back here
    stage.press(KEY_ENTER);
    stage.after(30, [&] { stage.release(KEY_ENTER); });
    stage.after(5, [&] { stage.hold(KEY_ENTER, 3); });
    show_title(g);
    // 1000 + 30 ticks to the release + 5 to the fresh press = 1035; the held press started
    // nothing.
    EXPECT_EQ(stage.seam.of("tune_stop")[0].tick, 1035u);
}

TEST_F(TitleTest, ALostFocusHoldsTheTitleTuneButNotAfterTheStartPress)
{
    stage.after(60, [&] { stage.lose_focus(); });
    stage.after(120, [&] { stage.regain_focus(); });
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    show_title(g);
    // Held: stopped at the loss, started again where it stopped.
    const auto stops = stage.seam.of("tune_stop");
    const auto starts = stage.seam.of("start");
    ASSERT_EQ(stops.size(), 2u);
    ASSERT_EQ(starts.size(), 2u);
    // The title tune starts again at the position where the focus loss stopped it.
    EXPECT_EQ(starts[1].value, stops[0].value);
    // 1180 is when the focus returns: 1000 + 60 + 120.
    EXPECT_GE(starts[1].tick, 1180u);

    // The focus lost in the very pass of the start press: nothing to start again.
    game_stage later;
    game& g2 = *later.g;
    // The press and the focus loss fall in the same pass.
    later.after(10, [&] {
        later.hold(KEY_ENTER, 3);
        later.lose_focus();
    });
    later.after(100, [&] { later.regain_focus(); });
    show_title(g2);
    EXPECT_EQ(later.seam.of("start").size(), 1u) << "only the title's own start";
    EXPECT_EQ(g2.flow.gamestart, 1);
}

TEST_F(TitleTest, ClosingTheWindowDuringTheFlashStopsItAtTheNextCycle)
{
    stage.after(10, [&] { stage.hold(KEY_ENTER, 3); });
    stage.after(15, [&] { stage.close_window(); });  // in the second cycle
    show_title(g);
    // The press comes at tick 10 and the close 15 ticks later, in the second cycle; that cycle
    // runs to its end, giving four rests for two cycles.
    EXPECT_EQ(stage.seam.of("rest").size(), 4u) << "the cycle under way runs to its end";
    EXPECT_EQ(g.flow.gamestart, 1);
}
