// The game's music player: tunes read from memory, played from a position once or repeating,
// stopped with the position returned, and resumed from it. Tunes are tracker modules rendered
// by libopenmpt and played on one voice of the library's sound output.
#pragma once

// The byte counts the game passes with its tunes: a generous ceiling, not the tune's size.
constexpr int LEVEL_TUNE_BYTES = 75000;
constexpr int SHORT_TUNE_BYTES = 10000;  // the title, pause, game-over and credits tunes

// The window handle has no meaning on this platform; channels and rate pick the output. The
// game passes 16 bits, a 0.1 s buffer, a flag set to true and no callback, which this player
// does not need.
int pxtone_Ready(void* window, int channels, int samples_per_second, int bits, float buffer_seconds,
                 int flag_true, void* callback);
int pxtone_Tune_SetVolume(float volume);
// `size` may be larger than the tune: the player never reads past the module's own length.
int pxtone_Tune_Read(const void* tune, int size);
// The game always passes 0 as the second argument.
int pxtone_Tune_Start(int position, int zero);
int pxtone_Tune_SetLoop(int loop);
int pxtone_Tune_Stop();
int pxtone_Tune_Release();
int pxtone_Release();
