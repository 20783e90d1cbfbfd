// A memory bitmap destroyed when its owner goes out of scope, so a failed assertion leaks
// nothing.
#pragma once

#include <allegro.h>

#include <memory>

struct bitmap_deleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using owned_bitmap = std::unique_ptr<BITMAP, bitmap_deleter>;
