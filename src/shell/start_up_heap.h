// Start-up's fresh memory on 2 MB pages. Start-up writes to about a thousand fresh 4 KB pages
// (the data file's bytes while they are checked, the pictures and sounds loaded from them, the
// back buffer); in a virtual machine each first write to a page can cost ten microseconds, some
// ten milliseconds of the launch in all. A 2 MB page costs one such write.
// Between the two calls, blocks smaller than `bytes` (a multiple of 2 MB) come from the heap,
// whose next `bytes` start on a 2 MB boundary and are asked of the kernel in 2 MB pages
// (transparent huge pages); afterwards malloc keeps blocks up to 16 MB in the heap, and up to
// 32 MB of its unused pages, so that tunes read in play reuse pages already touched. Where the
// kernel gives no 2 MB pages, the heap keeps its 4 KB pages and nothing else changes.
#pragma once

#include <cstddef>

struct start_up_heap {
    void* below_first_large_page = nullptr;  // fills the heap up to the first 2 MB boundary
};

start_up_heap heap_on_large_pages(std::size_t bytes);
void heap_for_play(start_up_heap& heap);
