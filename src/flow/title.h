// The title screen: the title tune once, the title picture and its prompt, the six code
// letters, and a fresh press of the start control that flashes the prompt and starts a run.
#pragma once

#include <string>

#include "frame/game.h"

constexpr const char* SECRET_CODE = "LLRRUDZXZX";

// The whole title screen, until a run is to start or the window is closed.
void show_title(game& g);

// One press of up, down, left, right, jump or run adds its letter, in that order; a second
// letter needs all six released first.
void record_code_letters(flow_state& flow, const controls& held);

// Whether the last ten letters typed spell the secret code.
bool code_typed(const std::string& cheattrack);
