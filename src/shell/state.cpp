#include "shell/state.h"

volatile int exit_request = 0;
std::atomic<unsigned> timer{0};
volatile unsigned other_timer = 0;
volatile bool pause_request = false;
