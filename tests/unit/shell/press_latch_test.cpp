/*
 * Checks press_latch, which notes key presses, releases and left clicks with the tick each came
 * at, and its two readers. tap_reader lets a press released before the game looked count as held
 * at the next read and at later reads of that tick. press_asker says whether a key went down since
 * it last asked. Each story feeds a fresh latch and reader its steps in order and checks what
 * every read says; the presses and releases stand for the library's thread but run here on one.
 */
#include "shell/press_latch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int KEY = 24;

// One thing that happens to a key: a press or a release on the library's thread, or a read on
// the game's, at a tick, with what that read should say.
struct step {
    // read_up and read_down tell the reader whether the key is down at the read; press and release
    // are the events the latch is told of.
    enum kind { press, release, read_up, read_down } what;
    unsigned tick;
    bool held = false;  // for reads
};

struct story {
    const char* name;
    std::vector<step> steps;
};

// The clock can stand at a lower tick than before, as when the pause puts it back, so several
// stories read at an earlier tick than a tap; a tap read once must not be held again when the
// clock passes its tick a second time.
const story stories[] = {
    {"a tap between two ticks is held by the next read, and only by it",
     {{step::read_up, 1},
      {step::press, 1},
      {step::release, 1},
      {step::read_up, 2, true},
      {step::read_up, 3}}},
    {"the frame and the test between frames of the next tick both see a tap",
     {{step::press, 1},
      {step::release, 1},
      {step::read_up, 2, true},
      {step::read_up, 2, true},
      {step::read_up, 3}}},
    {"a tap during a frame is seen by the test after it and by the next tick's frame",
     {{step::read_up, 1},
      {step::press, 1},
      {step::release, 1},
      {step::read_up, 1, true},
      {step::read_up, 2, true},
      {step::read_up, 3}}},
    {"a tap long before the first read after it is held by that read's tick",
     {{step::press, 1},
      {step::release, 1},
      {step::read_up, 90, true},
      {step::read_up, 90, true},
      {step::read_up, 91}}},
    {"a press a read saw held reads as the key does once released",
     {{step::press, 1},
      {step::read_down, 2, true},
      {step::release, 2},
      {step::read_up, 2},
      {step::read_up, 3}}},
    {"the keyboard's repeat of a held key is no fresh press",
     {{step::press, 1},
      {step::read_down, 2, true},
      {step::press, 2},
      {step::press, 2},
      {step::release, 2},
      {step::read_up, 3}}},
    {"a tap made while the clock stands further on is not held once it is put back",
     {{step::press, 500},
      {step::release, 500},
      {step::read_up, 500, true},
      {step::read_up, 40},
      {step::read_up, 41}}},
    {"two taps between two reads hold one read",
     {{step::press, 1},
      {step::release, 1},
      {step::press, 1},
      {step::release, 1},
      {step::read_up, 3, true},
      {step::read_up, 4}}},
    {"a tap counts once though the pause puts the clock back over its tick",
     {{step::press, 100},
      {step::release, 100},
      {step::read_up, 100, true},
      {step::read_up, 101, true},
      {step::read_up, 102},
      {step::read_up, 100},
      {step::read_up, 101},
      {step::read_up, 102}}},
    {"a tap counts once though the clock is put back before it is forgotten",
     {{step::press, 200},
      {step::release, 200},
      {step::read_up, 200, true},
      {step::read_up, 150},
      {step::read_up, 200},
      {step::read_up, 201}}},
    {"a second tap after the first was read is held again",
     {{step::press, 1},
      {step::release, 1},
      {step::read_up, 2, true},
      {step::press, 5},
      {step::release, 5},
      {step::read_up, 6, true},
      {step::read_up, 7}}},
};

}  // namespace

TEST(PressLatch, TapsCountAsHeldAndLongerPressesReadAsTheKey)
{
    for (const story& s : stories) {
        press_latch latch;
        tap_reader reader;
        int n = 0;
        for (const step& st : s.steps) {
            n++;
            switch (st.what) {
            case step::press:
            case step::release:
                // note_key's second argument says released, so a press passes false and a release
                // passes true.
                latch.note_key(KEY, st.what == step::release, st.tick);
                break;
            case step::read_up:
            case step::read_down: {
                const bool down = st.what == step::read_down;
                // A key down at the read counts as held whatever the latch says, so key_tapped
                // only has to answer for taps; once a read has seen the key down, its release
                // brings no tap.
                const bool held = reader.key_tapped(latch, KEY, down, st.tick) || down;
                EXPECT_EQ(held, st.held) << s.name << ", step " << n;
            }
            }
        }
    }
}

TEST(PressLatch, KeysAreLatchedApart)
{
    press_latch latch;
    tap_reader reader;
    latch.note_key(KEY, false, 1);
    latch.note_key(KEY, true, 1);
    // A tap on KEY leaves KEY + 1 unlatched, and reading the neighbour first does not use up KEY's
    // tap.
    EXPECT_FALSE(reader.key_tapped(latch, KEY + 1, false, 2));
    EXPECT_TRUE(reader.key_tapped(latch, KEY, false, 2));
}

TEST(PressLatch, AClickTappedKeepsThePointerWhereItWasPressed)
{
    press_latch latch;
    tap_reader reader;
    int x = 700, y = 500;  // where the pointer is at the read
    EXPECT_FALSE(reader.left_tapped(latch, false, 1, x, y));
    // The click at tick 1 is read at tick 2, so x and y are rewritten to where the button went
    // down, not to where the pointer is.
    latch.note_left_click(131, 412, 1);
    EXPECT_TRUE(reader.left_tapped(latch, false, 2, x, y));
    EXPECT_EQ(x, 131);
    EXPECT_EQ(y, 412);
    x = 700, y = 500;
    EXPECT_FALSE(reader.left_tapped(latch, false, 3, x, y));
    EXPECT_EQ(x, 700) << "no tap: the pointer reads where it is";

    // A click held down at the read is the button as today, with the pointer where it is now.
    latch.note_left_click(5, 6, 3);
    EXPECT_FALSE(reader.left_tapped(latch, true, 4, x, y));
    EXPECT_EQ(x, 700);
}

// A click's tick is kept in 16 bits: the same low bits come round every 65,536 ticks.
TEST(PressLatch, AClickCountsOnceHoweverLongTheGameRuns)
{
    press_latch latch;
    tap_reader reader;
    int x = 0, y = 0;
    latch.note_left_click(10, 20, 1);
    EXPECT_TRUE(reader.left_tapped(latch, false, 2, x, y));
    EXPECT_FALSE(reader.left_tapped(latch, false, 3, x, y));
    // Ticks 65,537 to 65,539 and their later laps have the same low 16 bits as ticks 1 to 3; none
    // of them may bring back the click already read at tick 2.
    for (unsigned lap = 1; lap <= 3; lap++)
        for (unsigned tick = 1; tick <= 3; tick++)
            EXPECT_FALSE(reader.left_tapped(latch, false, lap * 65536 + tick, x, y))
                << "lap " << lap << ", tick " << tick;
}

TEST(PressLatch, AskingForPressesIsApartFromTheControlsReads)
{
    press_latch latch;
    tap_reader reader;
    press_asker asker;
    latch.note_key(KEY, false, 1);
    EXPECT_TRUE(reader.key_tapped(latch, KEY, false, 2));
    // press_asker keeps its own record, so the press tap_reader took at tick 2 is still reported
    // once to the asker.
    EXPECT_TRUE(asker.pressed_since_asked(latch, KEY)) << "a read of the controls takes nothing";
    EXPECT_FALSE(asker.pressed_since_asked(latch, KEY));
    latch.note_key(KEY, true, 2);
    EXPECT_FALSE(asker.pressed_since_asked(latch, KEY)) << "a release is no press";
    latch.note_key(KEY, false, 3);
    EXPECT_TRUE(asker.pressed_since_asked(latch, KEY));
}
