#include "shell/press_latch.h"

#include <allegro.h>

#include "shell/state.h"

namespace {

constexpr std::uint32_t WHOLE = 0xffffffffu;
constexpr std::uint32_t LOW_16 = 0xffffu;

bool valid(int key_code)
{
    return key_code > 0 && key_code < press_latch::KEYS;
}

press_latch devices;

// These run on Allegro's thread; the manual asks for them and what they touch to be locked in
// memory, which costs nothing where memory is never paged out.
void note_key_event(int scancode)
{
    devices.note_key(scancode & 0x7f, (scancode & 0x80) != 0, timer.load());
}
END_OF_FUNCTION(note_key_event)

void note_mouse_event(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        devices.note_left_click(mouse_x, mouse_y, timer.load());
}
END_OF_FUNCTION(note_mouse_event)

}  // namespace

void press_latch::note_key(int key_code, bool released, unsigned tick)
{
    if (!valid(key_code))
        return;
    if (!released && !down[key_code]) {
        const auto count = static_cast<std::uint32_t>(keys[key_code].load() >> 32);
        keys[key_code].store(std::uint64_t{count + 1} << 32 | tick);
    }
    down[key_code] = !released;
}

void press_latch::note_left_click(int x, int y, unsigned tick)
{
    const std::uint64_t count = (clicks.load() >> 48) + 1;
    clicks.store((count & LOW_16) << 48 | std::uint64_t{tick & LOW_16} << 32 |
                 std::uint64_t{static_cast<std::uint16_t>(x)} << 16 |
                 static_cast<std::uint16_t>(y));
}

press_latch::press press_latch::key_presses(int key_code) const
{
    if (!valid(key_code))
        return {};
    const std::uint64_t packed = keys[key_code].load();
    return {static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint32_t>(packed)};
}

press_latch::click press_latch::left_clicks() const
{
    const std::uint64_t packed = clicks.load();
    return {static_cast<std::uint32_t>(packed >> 48),
            static_cast<std::uint32_t>(packed >> 32) & LOW_16,
            static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> 16)),
            static_cast<std::int16_t>(static_cast<std::uint16_t>(packed))};
}

// A tap stays held through the tick of its press and the next, and through the tick of the
// read that first counted it; at the first read past those it is forgotten for good. Only
// forgetting makes it count once: the pause puts the clock back over the tap's tick, and a
// click's 16-bit tick comes round to it again every 65,536 ticks.
bool tap_reader::still_fresh(tap& t, std::uint32_t tick, std::uint32_t mask)
{
    if (t.active && ((tick - t.tick) & mask) > 1 && (tick & mask) != t.noticed)
        t.active = false;
    return t.active;
}

bool tap_reader::take(tap& t, std::uint32_t count, std::uint32_t press_tick, bool down,
                      unsigned tick, std::uint32_t mask)
{
    if (count != t.seen) {
        t.seen = count;
        t.active = !down;
        t.tick = press_tick;
        t.noticed = tick & mask;
        return t.active;
    }
    if (down)
        t.active = false;
    return still_fresh(t, tick, mask);
}

bool tap_reader::key_tapped(const press_latch& latch, int key_code, bool key_down, unsigned tick)
{
    if (!valid(key_code))
        return false;
    const press_latch::press p = latch.key_presses(key_code);
    return take(keys[key_code], p.count, p.tick, key_down, tick, WHOLE);
}

bool tap_reader::left_tapped(const press_latch& latch, bool button_down, unsigned tick, int& x,
                             int& y)
{
    const press_latch::click c = latch.left_clicks();
    if (c.count != left.seen) {
        left_x = c.x;
        left_y = c.y;
    }
    if (!take(left, c.count, c.tick, button_down, tick, LOW_16))
        return false;
    x = left_x;
    y = left_y;
    return true;
}

bool press_asker::pressed_since_asked(const press_latch& latch, int key_code)
{
    if (!valid(key_code))
        return false;
    const std::uint32_t now = latch.key_presses(key_code).count;
    const bool pressed = now != seen[key_code];
    seen[key_code] = now;
    return pressed;
}

press_latch& device_presses()
{
    return devices;
}

void install_press_callbacks()
{
    LOCK_VARIABLE(devices);
    LOCK_FUNCTION(note_key_event);
    LOCK_FUNCTION(note_mouse_event);
    keyboard_lowlevel_callback = note_key_event;
    mouse_callback = note_mouse_event;
}
