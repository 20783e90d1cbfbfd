// The eight controls, read once per pass into a small record from the keyboard or the first
// joystick (either is enough), the mouse that pokes the sleeping pondrel, and the start press
// latch shared by the waiting screens. Every pass reads through one source: the devices,
// unless a recorder or a replay has been put in their place. A key or the left button tapped
// between two reads, too briefly for either to see it held, counts as held (see
// press_latch.h).
#pragma once

struct controls {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool jump = false;
    bool run = false;
    bool backdash = false;
    bool start = false;
    // The mouse: its left button and the pointer's position on the screen.
    bool left_button = false;
    int pointer_x = 0;
    int pointer_y = 0;
};

struct joystick_buttons {
    int startbutton = 7;
    int jumpbutton = 0;
    int runbutton = 2;
    int backdashbutton = 5;
};

// One or two keys for a control, as the library's key codes; 0 for none.
struct key_pair {
    int first = 0;
    int second = 0;
};

struct key_bindings {
    key_pair up, down, left, right, jump, run, backdash, start;
};

// The button numbers, set once at start-up.
joystick_buttons default_joystick_buttons();

// The keys the game comes with: the arrows, X, Z, C and Enter.
key_bindings default_key_bindings();

// The keys the devices read for the controls from now on; set once at start-up.
void bind_keys(const key_bindings& keys);

// Where the controls of a pass come from.
class control_source {
public:
    virtual ~control_source() = default;
    virtual controls read(const joystick_buttons& buttons) = 0;
};

// Reads the library's key[], joy[0] and mouse as they stand, with the taps since the last
// read; it does not poll the joystick.
controls read_devices(const joystick_buttons& buttons);

// The controls of one pass, from the source in use.
controls read_controls(const joystick_buttons& buttons);

// The title screen's pass: the secret code is part of the game, not a control, so its letters
// come from the arrows, X and Z (and the pad's second stick and buttons 0 and 2) whatever the
// bindings; only the start control reads as bound.
controls read_title_controls(const joystick_buttons& buttons);

// True once for each press of the key (a library key code) since the last time this was asked
// about it, however short the press: for keys outside the controls.
bool key_pressed_since_asked(int key_code);

// The source in use: the devices unless another has been put in place.
control_source& control_input();

// Puts `source` in place of the devices; nullptr puts the devices back.
void use_control_source(control_source* source);

// One pass of a loop that waits for the start control: true once per fresh press.
// A press acts once however long it is held; only a release arms the next one.
bool take_start_press(int& buttonpress, const controls& held);
