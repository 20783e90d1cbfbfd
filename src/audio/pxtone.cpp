/*
 * Passes the game's pxtone calls on to the current sound seam, dropping the arguments the seam
 * does not take; every call returns 1 except pxtone_Tune_Stop, which returns the position the seam
 * gives back.
 */
#include "audio/pxtone.h"

#include "audio/sound_seam.h"

int pxtone_Ready(void*, int channels, int samples_per_second, int, float, int, void*)
{
    sounds().tune_ready(channels, samples_per_second);
    return 1;
}

int pxtone_Tune_SetVolume(float volume)
{
    sounds().tune_set_volume(volume);
    return 1;
}

int pxtone_Tune_Read(const void* tune, int size)
{
    sounds().tune_read(tune, size);
    return 1;
}

int pxtone_Tune_Start(int position, int)
{
    sounds().tune_start(position);
    return 1;
}

int pxtone_Tune_SetLoop(int loop)
{
    sounds().tune_set_loop(loop);
    return 1;
}

int pxtone_Tune_Stop()
{
    return sounds().tune_stop();
}

int pxtone_Tune_Release()
{
    sounds().tune_release();
    return 1;
}

int pxtone_Release()
{
    sounds().player_release();
    return 1;
}
