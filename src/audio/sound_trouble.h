// What the game says when its sound cannot go on as it should: one line on stderr for each
// kind of trouble, the first time only. The game then plays on without that sound.
#pragma once

// A tune's memory was refused: that tune plays silent.
void tell_tune_short_of_memory();
// The music player could not start (`why` says what stopped it): every tune plays silent.
void tell_music_player_failed(const char* why);
// The sound device refused what was written to it (`why` is the device's error).
void tell_sound_device_failed(const char* why);

// Each kind may be said again: for tests that look for the one line.
void forget_told_sound_troubles();
