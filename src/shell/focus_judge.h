// Which of the window's focus events mean the player left the game or came back to it. Window
// managers send some that do not: kwin follows a minimize's focus-out with a focus-in that only
// says the pointer is over the window, and weston shuffles the focus while it resizes the
// window the game asked it to resize.
#pragma once

// How long after the game's own change of size its focus events are the window manager's
// shuffling, not the player's doing.
constexpr long long OWN_RESIZE_GRACE_MS = 750;

struct focus_event {
    bool in = false;            // gained, or lost
    bool pointer_only = false;  // X's NotifyPointer detail: the pointer is in the window
    long long ms_since_own_resize = 1LL << 40;
};

// Whether the event counts. `focus_is_ours` is asked only for a pointer-only focus-in: whether
// the display's input focus is really on the game's window.
template <typename FocusIsOurs>
bool focus_event_counts(const focus_event& event, FocusIsOurs focus_is_ours)
{
    if (event.ms_since_own_resize < OWN_RESIZE_GRACE_MS)
        return false;
    if (event.in && event.pointer_only)
        return focus_is_ours();
    return true;
}
