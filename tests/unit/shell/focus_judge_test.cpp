#include "shell/focus_judge.h"

#include <gtest/gtest.h>

// A focus change counts unless it is the window manager's: a focus-in that only says the
// pointer is over the window (kwin, after a minimize) counts only where the display's focus is
// really on the game's window, and nothing counts just after the game's own change of size.
TEST(FocusJudge, CountsOnlyThePlayersOwnFocusChanges)
{
    constexpr long long LONG_AGO = 1LL << 40;
    const struct {
        const char* name;
        focus_event event;
        bool focus_is_ours;
        bool counts;
    } cases[] = {
        {"focus lost", {false, false, LONG_AGO}, false, true},
        {"focus back", {true, false, LONG_AGO}, true, true},
        {"pointer-only focus-in after a minimize", {true, true, LONG_AGO}, false, false},
        {"pointer-only focus-in with the focus really ours", {true, true, LONG_AGO}, true, true},
        {"focus lost while the window manager resizes", {false, false, 20}, false, false},
        {"focus back while it resizes", {true, false, OWN_RESIZE_GRACE_MS - 1}, true, false},
        {"focus lost once the grace has passed", {false, false, OWN_RESIZE_GRACE_MS}, false, true},
    };
    for (const auto& c : cases) {
        int asked = 0;
        const bool counts = focus_event_counts(c.event, [&] {
            asked++;
            return c.focus_is_ours;
        });
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_LE(asked, 1) << c.name;
    }
}
