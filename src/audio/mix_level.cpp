#include "audio/mix_level.h"

#include <allegro.h>

void use_full_mix_level()
{
    // 0: no division per voice. The tunes and effects are made with room for the loudest
    // moment (the last level's tune, the loudest thunder and an effect over it) not to clip.
    set_volume_per_voice(0);
}
