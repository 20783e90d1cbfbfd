/*
 * Tests of read_controls and its neighbours that write Allegro's global input state directly (the
 * key array, joy[0], mouse_b and the mouse position) and then check which fields of the returned
 * controls are set. The fixture clears that state before and after every test and restores the
 * default key bindings, because both are process-wide and would otherwise carry over into the next
 * test. A table gives each of the eight controls its default key and its pad input, either a
 * direction on the second stick or a button number. held_count adds those fields up through member
 * pointers, so a test can require that exactly one control is held. Further tests cover the
 * start-press latch, a control source that stands in for the devices, rebound keys, the title's
 * own keys, and pointer mapping into picture pixels.
 */
#include "shell/controls.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell/picture_place.h"

namespace {

// Every test starts and ends with no key down and the pad at rest.
class ControlsTest : public testing::Test {
protected:
    // Clearing before the test as well as after it gives every test a known start, whatever ran
    // earlier in the same process.
    void SetUp() override { release_everything(); }
    void TearDown() override
    {
        release_everything();
        // BoundKeys and TheTitle tests call bind_keys; without this reset their bindings would
        // still be in force for the tests that follow.
        bind_keys(default_key_bindings());
    }
    static void release_everything()
    {
        // The cast drops the qualifiers on Allegro's key array so that memset can write it;
        // KEY_MAX bytes cover every key code.
        std::memset(const_cast<char*>(key), 0, KEY_MAX);
        // Only the first pad is cleared here, so the one test that presses a button on the second
        // pad releases it itself.
        std::memset(&joy[0], 0, sizeof joy[0]);
        mouse_b = 0;
        mouse_x = 0;
        mouse_y = 0;
    }
    // A fresh copy for each test, so a test that renumbers jumpbutton or startbutton leaves the
    // defaults intact for the rest.
    joystick_buttons buttons = default_joystick_buttons();
};

struct binding {
    const char* name;
    int key_code;
    // Axis 0 is horizontal and axis 1 vertical, both on the pad's second stick (see press_on_pad).
    int stick_axis;  // -1: a button
    bool toward_d2;  // right or down
    // Pad button number, used only when stick_axis is -1.
    int button;
    bool controls::*field;
};

// The button numbers are the ones these tests expect default_joystick_buttons to assign to jump,
// run, backdash and start.
const binding bindings[] = {
    {"up", KEY_UP, 1, false, -1, &controls::up},
    {"down", KEY_DOWN, 1, true, -1, &controls::down},
    {"left", KEY_LEFT, 0, false, -1, &controls::left},
    {"right", KEY_RIGHT, 0, true, -1, &controls::right},
    {"jump", KEY_X, -1, false, 0, &controls::jump},
    {"run", KEY_Z, -1, false, 2, &controls::run},
    {"backdash", KEY_C, -1, false, 5, &controls::backdash},
    {"start", KEY_ENTER, -1, false, 7, &controls::start},
};

void press_on_pad(const binding& b, bool down)
{
    // A button binding sets that button on pad 0; a direction sets d1 (left or up) or d2 (right or
    // down) on the chosen axis of stick 1. Stick 0 is deliberately left alone, since another test
    // checks that it holds nothing.
    if (b.stick_axis < 0) {
        joy[0].button[b.button].b = down;
        return;
    }
    JOYSTICK_AXIS_INFO& axis = joy[0].stick[1].axis[b.stick_axis];
    (b.toward_d2 ? axis.d2 : axis.d1) = down;
}

int held_count(const controls& c)
{
    // Only the eight bindings are counted, so the mouse's left_button and pointer never add to the
    // total.
    int count = 0;
    for (const binding& b : bindings)
        count += c.*b.field;
    return count;
}

}  // namespace

TEST_F(ControlsTest, NothingHeldAtRest)
{
    EXPECT_EQ(held_count(read_controls(buttons)), 0);
}

TEST_F(ControlsTest, KeyOrPadAloneOrBothHoldExactlyTheirControl)
{
    enum source { keyboard, pad, both };
    // Every control is tried from the keyboard only, the pad only and both together; everything is
    // released between tries so that only one binding is live at a time.
    for (const binding& b : bindings) {
        for (source s : {keyboard, pad, both}) {
            if (s != pad)
                key[b.key_code] = 1;
            if (s != keyboard)
                press_on_pad(b, true);
            const controls held = read_controls(buttons);
            EXPECT_TRUE(held.*b.field) << b.name << " from source " << s;
            // Exactly 1 also shows that holding a control from two sources does not leak into a
            // neighbouring control.
            EXPECT_EQ(held_count(held), 1) << b.name << " from source " << s;
            release_everything();
        }
    }
}

TEST_F(ControlsTest, TheFirstStickAndOtherButtonsHoldNothing)
{
    // Directions on the first stick, buttons numbered outside the default set, and button 0 on the
    // second pad: the reader must ignore all of them.
    joy[0].stick[0].axis[0].d2 = 1;
    joy[0].stick[0].axis[1].d1 = 1;
    for (int b : {1, 3, 4, 6, 8, 31})
        joy[0].button[b].b = 1;
    joy[1].button[0].b = 1;
    EXPECT_EQ(held_count(read_controls(buttons)), 0);
    // The fixture clears only pad 0, so pad 1's button is released here.
    joy[1].button[0].b = 0;
}

TEST_F(ControlsTest, OppositeDirectionsCanBeHeldTogetherFromMixedSources)
{
    // Left from the keyboard and right from the pad: opposite directions do not cancel each other
    // out.
    key[KEY_LEFT] = 1;
    joy[0].stick[1].axis[0].d2 = 1;
    const controls held = read_controls(buttons);
    EXPECT_TRUE(held.left);
    EXPECT_TRUE(held.right);
}

TEST_F(ControlsTest, OnlyTheLeftMouseButtonCountsAndThePointerIsCopied)
{
    // mouse_b is a bit mask in which bit 1 is the left button: 2 and 4 alone do not count, while 3
    // includes the left button and does.
    const struct {
        int buttons;
        bool left;
    } cases[] = {{0, false}, {1, true}, {2, false}, {4, false}, {3, true}};
    mouse_x = 431;
    mouse_y = 277;
    for (const auto& c : cases) {
        mouse_b = c.buttons;
        const controls held = read_controls(buttons);
        EXPECT_EQ(held.left_button, c.left) << "mouse_b " << c.buttons;
        // No picture place is set in this test, so the pointer comes through with its values
        // unchanged.
        EXPECT_EQ(held.pointer_x, 431);
        EXPECT_EQ(held.pointer_y, 277);
        EXPECT_EQ(held_count(held), 0) << "the mouse holds none of the eight controls";
    }
}

TEST(StartPressLatch, APressActsOnceAndOnlyAReleaseArmsTheNext)
{
    // A default-constructed controls has start released, so up and down differ only in start.
    controls up, down;
    down.start = true;
    int buttonpress = 0;
    const struct {
        const controls& held;
        bool acts;
    } passes[] = {{up, false}, {down, true}, {down, false}, {down, false},
                  {up, false}, {down, true}, {up, false}};
    // Trace: released 0, pressed acts, held twice does nothing, released re-arms, pressed acts
    // again, released does nothing.
    for (const auto& pass : passes)
        EXPECT_EQ(take_start_press(buttonpress, pass.held), pass.acts);
}

TEST(StartPressLatch, APressThatActedOnOneScreenDoesNotActOnTheNext)
{
    controls down;
    down.start = true;
    int buttonpress = 0;
    // buttonpress is the latch state the caller keeps; passing the same int from one screen to the
    // next carries the held press across.
    ASSERT_TRUE(take_start_press(buttonpress, down));  // e.g. the title screen starts a run
    // The next screen inherits the latch: still held, nothing happens until released.
    EXPECT_FALSE(take_start_press(buttonpress, down));
    // The latch stays set for as long as start is held.
    EXPECT_EQ(buttonpress, 1);
    EXPECT_FALSE(take_start_press(buttonpress, controls{}));
    EXPECT_TRUE(take_start_press(buttonpress, down));
}

// Every pass reads through the source in use: another source stands in for the devices until
// it is taken away, and then the devices are read again.
TEST_F(ControlsTest, AnotherSourceStandsInForTheDevicesUntilTakenAway)
{
    struct jump_only final : control_source {
        controls read(const joystick_buttons&) override
        {
            controls held;
            held.jump = true;
            return held;
        }
    } source;
    key[KEY_LEFT] = 1;
    // The source is a local object, so it is taken away again before the test returns.
    use_control_source(&source);
    const controls stood_in = read_controls(buttons);
    EXPECT_TRUE(stood_in.jump);
    EXPECT_FALSE(stood_in.left);
    // control_input hands back the installed source itself, not a copy.
    EXPECT_EQ(&control_input(), &source);
    use_control_source(nullptr);
    const controls from_devices = read_controls(buttons);
    EXPECT_TRUE(from_devices.left);
    EXPECT_FALSE(from_devices.jump);
}

TEST_F(ControlsTest, BoundKeysPlayInPlaceOfTheGamesOwn)
{
    key_bindings keys = default_key_bindings();
    // Two keys can hold jump; start moves from Enter to A.
    keys.jump = {KEY_SPACE, KEY_W};
    keys.start = {KEY_A, 0};
    bind_keys(keys);
    const struct {
        int key_code;
        bool controls::*field;  // nullptr: holds nothing
    } cases[] = {{KEY_SPACE, &controls::jump}, {KEY_W, &controls::jump},
                 {KEY_A, &controls::start},    {KEY_X, nullptr},
                 {KEY_ENTER, nullptr},         {KEY_LEFT, &controls::left}};
    for (const auto& c : cases) {
        key[c.key_code] = 1;
        const controls held = read_controls(buttons);
        EXPECT_EQ(held_count(held), c.field ? 1 : 0) << "key " << c.key_code;
        if (c.field) {
            EXPECT_TRUE(held.*c.field) << "key " << c.key_code;
        }
        key[c.key_code] = 0;
    }
}

// The code is typed with the game's own keys whatever the bindings; the title's start is the
// bound one.
TEST_F(ControlsTest, TheTitleReadsTheCodesKeysAndTheBoundStart)
{
    // Jump and run are moved onto other keys and left onto J, yet the title still reads X, Z and
    // Left; only start follows the binding, to A.
    key_bindings keys = default_key_bindings();
    keys.jump = {KEY_SPACE, 0};
    keys.run = {KEY_X, 0};
    keys.left = {KEY_J, 0};
    keys.start = {KEY_A, 0};
    bind_keys(keys);
    // On the pad, the title takes jump from button 0 whatever jumpbutton says, but takes start
    // from the configured startbutton, 9; buttons 3 and 7 hold nothing.
    buttons.jumpbutton = 3;
    buttons.startbutton = 9;
    const struct {
        int key_code;
        int button;
        bool controls::*field;  // nullptr: holds nothing on the title
    } cases[] = {{KEY_X, -1, &controls::jump},
                 {KEY_Z, -1, &controls::run},
                 {KEY_LEFT, -1, &controls::left},
                 {KEY_A, -1, &controls::start},
                 {KEY_SPACE, -1, nullptr},
                 {KEY_J, -1, nullptr},
                 {KEY_ENTER, -1, nullptr},
                 {0, 0, &controls::jump},
                 {0, 9, &controls::start},
                 {0, 3, nullptr},
                 {0, 7, nullptr}};
    for (const auto& c : cases) {
        if (c.key_code)
            key[c.key_code] = 1;
        else
            joy[0].button[c.button].b = 1;
        const controls held = read_title_controls(buttons);
        EXPECT_EQ(held_count(held), c.field ? 1 : 0)
            << "key " << c.key_code << " button " << c.button;
        if (c.field) {
            EXPECT_TRUE(held.*c.field) << "key " << c.key_code << " button " << c.button;
        }
        release_everything();
    }
    key[KEY_SPACE] = 1;
    // read_title_controls must leave the bound keys in force, so Space, bound to jump, works again
    // in the normal read.
    EXPECT_TRUE(read_controls(buttons).jump) << "after the title's read, the bindings are back";
}

// On a window larger than the picture the pointer is read in the picture's own pixels, and a
// click on a bar beside it clicks nothing.
TEST_F(ControlsTest, ThePointerIsReadInThePicturesPixelsAndABarHoldsNoButton)
{
    // The expected 400 and 300 fit a picture 800 by 600 pixels shown at x 240, 1440 wide and 1080
    // high: (960 − 240) / 1440 × 800 = 400 and 540 / 1080 × 600 = 300.
    set_current_picture_place({240, 0, 1440, 1080});
    mouse_b = 1;
    mouse_x = 960;
    mouse_y = 540;
    const controls on_picture = read_controls(buttons);
    // x 100 lies left of 240, on the bar beside the picture.
    mouse_x = 100;
    const controls on_bar = read_controls(buttons);
    // Reset before the checks, so a failed expectation cannot leave the place set for later tests.
    set_current_picture_place({});
    EXPECT_TRUE(on_picture.left_button);
    EXPECT_EQ(on_picture.pointer_x, 400);
    EXPECT_EQ(on_picture.pointer_y, 300);
    EXPECT_FALSE(on_bar.left_button);
}
