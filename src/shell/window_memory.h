// The shared memory Allegro makes for the window's pictures (X's MIT-SHM) is created open to
// every user and outlives a killed game.
#pragma once

// Once the window is open (the X server has attached the memory): makes this process's
// segments private to the player and marks them to go when the game and the server let go.
void keep_window_memory_private();
