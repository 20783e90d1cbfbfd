// The test program's own operator new, which refuses memory on demand as a machine short of
// memory does: by throwing std::bad_alloc. Everything in the program allocates through it,
// libopenmpt included.
#pragma once

#include <cstddef>

// Refuses every allocation of at least `bytes`, on any thread, until allow_allocations().
void refuse_allocations_from(std::size_t bytes);
// Refuses every allocation made on any thread but the calling one.
void refuse_allocations_off_this_thread();
void allow_allocations();
// How many allocations were refused since the last allow_allocations().
int refused_allocations();
