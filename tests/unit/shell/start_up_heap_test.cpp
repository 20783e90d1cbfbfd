#include "shell/start_up_heap.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t HEAP_BYTES = 8u << 20;

bool kernel_gives_large_pages()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return setting && modes.find("[never]") == std::string::npos;
}

// Whether the mapping that holds `block` may be backed with 2 MB pages, as /proc says.
bool on_large_pages(const void* block)
{
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from, to;
        char dash;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0)
            return line.find('1') != std::string::npos;
    }
    return false;
}

// The blocks start-up takes, by size: the data file's bytes, the title picture, the back buffer.
TEST(StartUpHeap, PutsStartUpsLargeBlocksOnLargePagesThenKeepsTunesInTheHeap)
{
    if (!kernel_gives_large_pages())
        GTEST_SKIP() << "this kernel gives no 2 MB pages";
    start_up_heap heap = heap_on_large_pages(HEAP_BYTES);
    const std::size_t sizes[] = {918242, 582400, 800 * 600 * 4};
    void* blocks[3];
    for (int i = 0; i < 3; i++) {
        blocks[i] = std::malloc(sizes[i]);
        EXPECT_TRUE(on_large_pages(blocks[i])) << "a block of " << sizes[i] << " bytes";
    }
    heap_for_play(heap);
    EXPECT_EQ(heap.below_first_large_page, nullptr);

    // In play a rendered tune (12 MB for a minute) comes from the heap, so that the next one
    // reuses its pages; a block larger than any tune gets a mapping of its own.
    const std::size_t mapped_before = mallinfo2().hblks;
    void* volatile tune = std::malloc(12u << 20);
    EXPECT_EQ(mallinfo2().hblks, mapped_before);
    void* volatile larger = std::malloc(17u << 20);
    EXPECT_EQ(mallinfo2().hblks, mapped_before + 1);
    std::free(larger);
    std::free(tune);
    for (void* block : blocks)
        std::free(block);
}

}  // namespace
