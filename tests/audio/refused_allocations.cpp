/*
 * Replaces the global operator new and new[] with a malloc-backed allocator that throws
 * std::bad_alloc when a size threshold or a one-thread rule refuses the request. Every refusal is
 * counted until allow_allocations resets the count.
 */
#include "refused_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<std::size_t> refused_from{SIZE_MAX};
std::atomic<bool> only_this_thread{false};
std::thread::id allowed_thread;
std::atomic<int> refusals{0};

bool refused(std::size_t bytes)
{
    // At the default of SIZE_MAX, only a request of SIZE_MAX bytes meets the threshold.
    if (bytes >= refused_from.load())
        return true;
    return only_this_thread.load() && std::this_thread::get_id() != allowed_thread;
}

void* allocate(std::size_t bytes)
{
    if (refused(bytes)) {
        ++refusals;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, so a zero-byte request asks for one byte and new still returns a
    // distinct block.
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}

}  // namespace

// The library's operator delete frees with free(), as this allocates with malloc().
void* operator new(std::size_t bytes)
{
    return allocate(bytes);
}

void* operator new[](std::size_t bytes)
{
    return allocate(bytes);
}

void refuse_allocations_from(std::size_t bytes)
{
    refused_from = bytes;
}

void refuse_allocations_off_this_thread()
{
    // The thread id is stored before the flag turns on.
    allowed_thread = std::this_thread::get_id();
    only_this_thread = true;
}

void allow_allocations()
{
    refused_from = SIZE_MAX;
    only_this_thread = false;
    refusals = 0;
}

int refused_allocations()
{
    return refusals.load();
}
