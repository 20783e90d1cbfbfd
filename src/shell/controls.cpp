/*
 * Builds each pass's controls record from the keyboard, the first pad's second stick and buttons,
 * and the mouse, with taps too brief to be seen held counted as held. Reads go through the current
 * control_source, which is the device reader unless another is put in place. The title screen's
 * read swaps the key bindings for one call with a scoped guard, so the code letters stay on their
 * fixed keys. The start latch turns a held start into one press per release.
 */
#include "shell/controls.h"

#include <allegro.h>

#include "shell/picture_place.h"
#include "shell/press_latch.h"
#include "shell/state.h"

namespace {

// The second stick of the first pad: axis 0 is horizontal, axis 1 vertical.
constexpr int DIRECTION_STICK = 1;

bool button_held(const JOYSTICK_INFO& pad, int button)
{
    // A negative or too-large configured button number reads as not held instead of indexing past
    // the pad's button array.
    return button >= 0 && button < MAX_JOYSTICK_BUTTONS && pad.button[button].b;
}

class device_source final : public control_source {
public:
    controls read(const joystick_buttons& buttons) override { return read_devices(buttons); }
};

device_source devices;
control_source* current = &devices;
key_bindings bound = default_key_bindings();
tap_reader taps;
press_asker asker;

// Every key as this read sees it: down, or tapped since an earlier read.
struct key_states {
    bool held[press_latch::KEYS] = {};

    bool operator()(const key_pair& keys) const
    {
        // A control is held when either of its keys is; key code 0 means no key and held_key
        // refuses it.
        return held_key(keys.first) || held_key(keys.second);
    }
    bool held_key(int key_code) const
    {
        return key_code > 0 && key_code < press_latch::KEYS && held[key_code];
    }
};

key_states read_keys(unsigned tick)
{
    key_states states;
    // Starts at 1 because key code 0 stands for an unbound key; a key that is up now but was
    // tapped since the last read still counts as held for this pass.
    for (int k = 1; k < KEY_MAX; k++) {
        const bool down = key[k] != 0;
        states.held[k] = taps.key_tapped(device_presses(), k, down, tick) || down;
    }
    return states;
}

void read_mouse(controls& held, unsigned tick)
{
    held.left_button = (mouse_b & 1) != 0;
    int x = mouse_x;
    int y = mouse_y;
    // A tap seen since the last read sets the button held even when it is up now.
    if (taps.left_tapped(device_presses(), held.left_button, tick, x, y))
        held.left_button = true;
    held.pointer_x = x;
    held.pointer_y = y;
}

// The title's read swaps the code's keys in for the moment of one read.
class keys_for_one_read {
public:
    explicit keys_for_one_read(const key_bindings& keys) : kept(bound) { bound = keys; }
    ~keys_for_one_read() { bound = kept; }
    keys_for_one_read(const keys_for_one_read&) = delete;
    keys_for_one_read& operator=(const keys_for_one_read&) = delete;

private:
    key_bindings kept;
};

}  // namespace

joystick_buttons default_joystick_buttons()
{
    return joystick_buttons{};
}

key_bindings default_key_bindings()
{
    key_bindings keys;
    keys.up.first = KEY_UP;
    keys.down.first = KEY_DOWN;
    keys.left.first = KEY_LEFT;
    keys.right.first = KEY_RIGHT;
    keys.jump.first = KEY_X;
    keys.run.first = KEY_Z;
    keys.backdash.first = KEY_C;
    keys.start.first = KEY_ENTER;
    return keys;
}

void bind_keys(const key_bindings& keys)
{
    bound = keys;
}

controls read_controls(const joystick_buttons& buttons)
{
    return current->read(buttons);
}

controls read_title_controls(const joystick_buttons& buttons)
{
    key_bindings code_keys = default_key_bindings();
    code_keys.start = bound.start;
    joystick_buttons code_buttons = default_joystick_buttons();
    code_buttons.startbutton = buttons.startbutton;
    // The guard's destructor restores the bound keys when this function returns, so the swap lasts
    // exactly one read.
    const keys_for_one_read title_keys(code_keys);
    return read_controls(code_buttons);
}

bool key_pressed_since_asked(int key_code)
{
    return asker.pressed_since_asked(device_presses(), key_code);
}

control_source& control_input()
{
    return *current;
}

void use_control_source(control_source* source)
{
    current = source ? source : &devices;
}

controls read_devices(const joystick_buttons& buttons)
{
    const unsigned tick = timer.load();
    const key_states keys = read_keys(tick);
    const JOYSTICK_INFO& pad = joy[0];
    const JOYSTICK_STICK_INFO& stick = pad.stick[DIRECTION_STICK];
    controls held;
    held.up = keys(bound.up) || stick.axis[1].d1;
    held.down = keys(bound.down) || stick.axis[1].d2;
    held.left = keys(bound.left) || stick.axis[0].d1;
    held.right = keys(bound.right) || stick.axis[0].d2;
    held.jump = keys(bound.jump) || button_held(pad, buttons.jumpbutton);
    held.run = keys(bound.run) || button_held(pad, buttons.runbutton);
    held.backdash = keys(bound.backdash) || button_held(pad, buttons.backdashbutton);
    held.start = keys(bound.start) || button_held(pad, buttons.startbutton);
    read_mouse(held, tick);
    // A click counts only when pointer_to_picture accepts the pointer position.
    held.left_button = pointer_to_picture(held.pointer_x, held.pointer_y) && held.left_button;
    return held;
}

bool take_start_press(int& buttonpress, const controls& held)
{
    // Example: start held for three passes and then released: the first returns true and sets
    // buttonpress to 1, the next two return false, and the release resets it to 0.
    if (!held.start)
        buttonpress = 0;
    if (held.start && buttonpress == 0) {
        buttonpress = 1;
        return true;
    }
    return false;
}
