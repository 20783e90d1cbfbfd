// Presses shorter than a tick. The game reads its keys and the mouse as they are held, once a
// tick; a tap that goes down and up between two reads would be missed. Allegro's thread notes
// every fresh press here with the tick it came in, lock-free; the game's thread then counts a
// tap that no read saw held as held by the first read after it, and by every read of the tick
// it came in and of the next (the frame of that tick and the test between frames both see it);
// the first read past those forgets it, so that it counts once whatever the clock does.
// A press that some read saw held reads exactly as the key does.
#pragma once

#include <atomic>
#include <cstdint>

class press_latch {
public:
    static constexpr int KEYS = 128;

    // A key went down (`released` false) or up at tick `tick`. A key already down going down
    // again (the keyboard's own repeat) is no fresh press.
    void note_key(int key_code, bool released, unsigned tick);
    // The left button went down with the pointer at (x, y).
    void note_left_click(int x, int y, unsigned tick);

    struct press {
        std::uint32_t count = 0;  // fresh presses so far
        std::uint32_t tick = 0;   // the tick of the latest
    };
    press key_presses(int key_code) const;

    struct click {
        std::uint32_t count = 0;  // the low 16 bits of the count of clicks so far
        std::uint32_t tick = 0;   // the low 16 bits of the tick of the latest
        int x = 0;
        int y = 0;
    };
    click left_clicks() const;

private:
    // Count and tick, or count, tick and position, in one word each, so that a reader never
    // pairs one press's count with another's tick or position.
    std::atomic<std::uint64_t> keys[KEYS] = {};
    std::atomic<std::uint64_t> clicks{0};
    // Only Allegro's thread writes and reads these.
    bool down[KEYS] = {};
};

// How one reader sees taps: the game's reads of its controls.
class tap_reader {
public:
    // Whether a tap of the key, unseen or still fresh, counts as held for a read at tick `tick`
    // with the key itself `key_down`. Every key is to be asked at every read.
    bool key_tapped(const press_latch& latch, int key_code, bool key_down, unsigned tick);
    // The same for the left mouse button; a tap gives the pointer's place at the press.
    bool left_tapped(const press_latch& latch, bool button_down, unsigned tick, int& x, int& y);

private:
    struct tap {
        std::uint32_t seen = 0;     // the press count at the last read
        bool active = false;        // a tap that no read saw held
        std::uint32_t tick = 0;     // the tick of its press
        std::uint32_t noticed = 0;  // the tick of the read that first counted it
    };
    static bool still_fresh(tap& t, std::uint32_t tick, std::uint32_t mask);
    bool take(tap& t, std::uint32_t count, std::uint32_t press_tick, bool down, unsigned tick,
              std::uint32_t mask);
    tap keys[press_latch::KEYS] = {};
    tap left;
    int left_x = 0;
    int left_y = 0;
};

// True once for each fresh press of a key since the last time this was asked about that key:
// for keys outside the controls, looked at as a press edge.
class press_asker {
public:
    bool pressed_since_asked(const press_latch& latch, int key_code);

private:
    std::uint32_t seen[press_latch::KEYS] = {};
};

// The game's latch, fed by Allegro's low-level keyboard and mouse callbacks once installed.
press_latch& device_presses();
void install_press_callbacks();
