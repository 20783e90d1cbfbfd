#include "shell/start_up_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t LARGE_PAGE = 2u << 20;
// In play, a block up to 16 MB comes from the heap, a rendered tune among them (12 MB for a
// level's minute), and the heap keeps up to 32 MB it no longer uses: a tune read later then
// reuses the pages of one freed before instead of a fresh mapping, whose first writes cost
// the game's thread milliseconds in a virtual machine. Setting these by hand ends glibc's
// adaptive thresholds, as any mallopt of them does.
constexpr int PLAY_MMAP_THRESHOLD = 16 << 20;
constexpr int PLAY_TRIM_THRESHOLD = 32 << 20;
// A malloc'd block's header lies just before it.
constexpr std::uintptr_t BLOCK_HEADER = 2 * sizeof(std::size_t);

std::uintptr_t heap_end()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Where the heap's unused top begins: the next block that no freed block can serve starts there.
std::uintptr_t heap_top_start()
{
    return heap_end() - mallinfo2().keepcost;
}

std::uintptr_t round_up(std::uintptr_t at, std::uintptr_t step)
{
    return (at + step - 1) & ~(step - 1);
}

}  // namespace

start_up_heap heap_on_large_pages(std::size_t bytes)
{
    start_up_heap heap;
    // Large blocks such as the back buffer would each get a mapping of their own; keep them in
    // the heap, and keep the heap from giving its top back while start-up frees and takes again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + LARGE_PAGE));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes));
    // A filler block up to the boundary, so that the next block starts on it.
    const std::uintptr_t top = heap_top_start();
    const std::uintptr_t first_large_page = round_up(top + BLOCK_HEADER, LARGE_PAGE);
    if (first_large_page - top > 2 * BLOCK_HEADER)
        heap.below_first_large_page = std::malloc(first_large_page - top - 2 * BLOCK_HEADER);
    // Grow the heap past the stretch at once; freed, the block joins the heap's top again.
    // Held in a volatile, or the compiler drops a block that nothing reads.
    void* volatile stretch = std::malloc(bytes);
    std::free(stretch);
    const std::uintptr_t end = heap_end() & ~(LARGE_PAGE - 1);
    if (end > first_large_page)
        madvise(reinterpret_cast<void*>(first_large_page), end - first_large_page, MADV_HUGEPAGE);
    return heap;
}

void heap_for_play(start_up_heap& heap)
{
    mallopt(M_MMAP_THRESHOLD, PLAY_MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, PLAY_TRIM_THRESHOLD);
    std::free(heap.below_first_large_page);
    heap.below_first_large_page = nullptr;
}
