/*
 * Defines the four shared values, each starting at zero or false.
 */
#include "shell/state.h"

std::atomic<int> exit_request{0};
std::atomic<unsigned> timer{0};
unsigned other_timer = 0;
std::atomic<bool> pause_request{false};
