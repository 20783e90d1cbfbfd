// The eight controls, read once per pass into a small record from the keyboard or the first
// joystick (either is enough), the mouse that pokes the sleeping pondrel, and the start press
// latch shared by the waiting screens. Every pass reads through one source: the devices,
// unless a recorder or a replay has been put in their place.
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

// The button numbers, set once at start-up.
joystick_buttons default_joystick_buttons();

// Where the controls of a pass come from.
class control_source {
public:
    virtual ~control_source() = default;
    virtual controls read(const joystick_buttons& buttons) = 0;
};

// Reads the library's key[], joy[0] and mouse as they stand; it does not poll the joystick.
controls read_devices(const joystick_buttons& buttons);

// The controls of one pass, from the source in use.
controls read_controls(const joystick_buttons& buttons);

// The source in use: the devices unless another has been put in place.
control_source& control_input();

// Puts `source` in place of the devices; nullptr puts the devices back.
void use_control_source(control_source* source);

// One pass of a loop that waits for the start control: true once per fresh press.
// A press acts once however long it is held; only a release arms the next one.
bool take_start_press(int& buttonpress, const controls& held);
