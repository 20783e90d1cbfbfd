// Whole journeys through the real program loop, played by a script: the title, the code, the
// five levels with their cards, the end card and the way back to the title; and the close
// button on every screen.
#include <gtest/gtest.h>

#include "flow/program.h"
#include "flow/title.h"
#include "support/game_stage.h"

namespace {

class JourneyTest : public testing::Test {
protected:
    void type_code()
    {
        // Each key of the code is queued with a four-tick delay and held for two ticks.
        for (int code : {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Z, KEY_X,
                         KEY_Z, KEY_X})
            stage.after(4, [this, code] { stage.hold(code, 2); });
    }
    void start_from_title()
    {
        // Waits for the title, then holds Enter for three ticks, five ticks later.
        stage.then([this] { return stage.on_title(); }, [] {});
        stage.after(5, [this] { stage.hold(KEY_ENTER, 3); });
    }
    void exit_each_level()
    {
        // One walk into the exit per level, each once play has begun.
        for (int level = 0; level < 5; level++)
            stage.then([this] { return stage.playing(); }, [this] { stage.walk_into_exit(); });
    }
    // The lives shown on each intro card, read off the display during the card's rest.
    void watch_intro_cards()
    {
        stage.watch = [this](unsigned) {
            const auto rests = stage.seam.of("rest");
            // A new rest of 1500 ms marks a card. Comparing the counts first keeps back() off an
            // empty list and reads each card only once.
            if (rests.size() != rests_seen && rests.back().value == 1500)
                for (int lives : {30, 29, 3, 2})  // "x 3" is also the start of "x 30"
                    if (stage.shows_text(g.display, 420, 350, "x " + std::to_string(lives))) {
                        cards.push_back(lives);
                        break;
                    }
            rests_seen = rests.size();
        };
    }
    game_stage stage;
    game& g = *stage.g;
    std::vector<int> cards;
    std::size_t rests_seen = 0;
};

}  // namespace

TEST_F(JourneyTest, TheCodeThenFiveLevelsThenTheEndingAndBackToTheTitle)
{
    watch_intro_cards();
    type_code();
    start_from_title();
    exit_each_level();
    // After the fifth level the end card waits for Enter.
    stage.then([this] { return stage.on_card(); }, [] {});
    stage.after(30, [this] { stage.hold(KEY_ENTER, 3); });
    // The second run: no code typed this time, yet thirty lives again.
    start_from_title();
    stage.then([this] { return stage.playing(); }, [this] { stage.close_window(); });
    run_program(g);

    ASSERT_FALSE(stage.timed_out);
    EXPECT_EQ(g.flow.cheating, 1);
    // Six cards: one for each level of the first run and one for the first level of the second
    // run. All show thirty lives because the code stays in force.
    EXPECT_EQ(cards, (std::vector<int>{30, 30, 30, 30, 30, 30}));
    // Every tune cue and sound of the journey, in order.
    const asset_catalogue& a = g.assets;
    // Every start press from the title is heard as the death sound in this test, where the code
    // was typed. The test without the code hears the win sound for the same press.
    std::vector<std::pair<std::string, const void*>> expected = {{"read", a.titletune},
                                                                 {"start", nullptr},
                                                                 {"loop", nullptr},
                                                                 {"tune_stop", nullptr},
                                                                 {"play", a.deathsound}};
    // For each level, its tune is read, started and set to loop, then stopped on leaving, and the
    // win sound follows.
    for (int level = 0; level < 5; level++) {
        expected.insert(expected.end(), {{"read", a.leveltune[level]},
                                         {"start", nullptr},
                                         {"loop", nullptr},
                                         {"tune_stop", nullptr},
                                         {"play", a.winsound}});
    }
    // Next come the end card's tune, the blip of the Enter that leaves it, then the second run's
    // title and first level. The first level's tune is never stopped because the window closes
    // during play.
    expected.insert(expected.end(), {{"read", a.creditstune},
                                     {"start", nullptr},
                                     {"loop", nullptr},
                                     {"tune_stop", nullptr},
                                     {"play", a.blipsound},
                                     {"read", a.titletune},
                                     {"start", nullptr},
                                     {"loop", nullptr},
                                     {"tune_stop", nullptr},
                                     {"play", a.deathsound},
                                     {"read", a.leveltune[0]},
                                     {"start", nullptr},
                                     {"loop", nullptr}});
    // The pondrel's own sounds (the landing after each walk into the exit) are left out.
    std::vector<std::pair<std::string, const void*>> heard;
    // Only the flow's three sounds are kept among the plays, and rests are dropped. Subjects are
    // kept only for reads and plays; the other cues are compared by kind alone.
    for (const sound_event& e : stage.seam.events) {
        const bool flow_sound =
            e.subject == a.deathsound || e.subject == a.winsound || e.subject == a.blipsound;
        if (e.what == "play" && !flow_sound)
            continue;
        if (e.what != "rest")
            heard.push_back({e.what, e.what == "read" || e.what == "play" ? e.subject : nullptr});
    }
    EXPECT_EQ(heard, expected);
    // Nine tunes are read, giving nine loop flags in the order of reading.
    std::vector<int> loops;
    for (const sound_event& e : stage.seam.of("loop"))
        loops.push_back(e.value);
    EXPECT_EQ(loops, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 1}))
        << "the title tune plays once, the level and credits tunes repeat";
}

TEST_F(JourneyTest, WithoutTheCodeARunStartsWithThreeLives)
{
    watch_intro_cards();
    start_from_title();
    stage.then([this] { return stage.playing(); }, [this] { stage.fall_out(); });
    stage.then([this] { return stage.playing(); }, [this] { stage.close_window(); });
    run_program(g);
    // Three lives on the first card, then two after the fall.
    EXPECT_EQ(cards, (std::vector<int>{3, 2}));
    EXPECT_EQ(stage.seam.plays(g.assets.winsound), 1) << "the start press";
}

// Closing the window on every screen ends the program loop at its next test.
TEST(ClosingTheWindow, EndsTheProgramFromEveryScreen)
{
    struct screen_case {
        const char* screen;
        std::function<void(game_stage&)> script;
    };
    // Shared by the cases that begin with the title's start press.
    auto from_title = [](game_stage& s) { s.after(5, [&s] { s.hold(KEY_ENTER, 3); }); };
    const screen_case cases[] = {
        {"title", [&](game_stage& s) { s.after(5, [&s] { s.close_window(); }); }},
        {"flash",
         [&](game_stage& s) {
             from_title(s);
             s.after(3, [&s] { s.close_window(); });
         }},
        {"intro card",
         [&](game_stage& s) {
             from_title(s);
             s.after(120, [&s] { s.close_window(); });
         }},
        {"play",
         [&](game_stage& s) {
             from_title(s);
             s.then([&s] { return s.playing(); }, [&s] { s.close_window(); });
         }},
        {"pause",
         [&](game_stage& s) {
             from_title(s);
             s.then([&s] { return s.playing(); }, [&s] { s.hold(KEY_ENTER, 3); });
             s.then([&s] { return s.paused(); }, [&s] { s.close_window(); });
         }},
        {"game-over card",
         [&](game_stage& s) {
             from_title(s);
             // Three falls spend the three lives a run without the code has, so the game-over card
             // follows.
             for (int i = 0; i < 3; i++)
                 s.then([&s] { return s.playing(); }, [&s] { s.fall_out(); });
             s.then([&s] { return s.on_card(); }, [&s] { s.close_window(); });
         }},
        {"focus away",
         [&](game_stage& s) {
             // Losing the focus on the title brings on the focus wait, and the close must end it.
             s.after(5, [&s] { s.lose_focus(); });
             s.after(30, [&s] { s.close_window(); });
         }},
    };
    for (const screen_case& c : cases) {
        // A fresh stage for each case, so no script or state carries over.
        game_stage stage;
        c.script(stage);
        run_program(*stage.g);
        EXPECT_FALSE(stage.timed_out) << c.screen;
    }
}
