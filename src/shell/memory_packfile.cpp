/*
 * Serves Allegro's packfile calls from a memory_source: every read takes bytes from `at` and
 * shrinks `left`, while ungetting, writing and seeking are refused; closing leaves the bytes
 * alone, as the packfile does not own them.
 */
#include "shell/memory_packfile.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

namespace {

int source_getc(void* user)
{
    memory_source& source = *static_cast<memory_source*>(user);
    if (source.left == 0)
        return EOF;
    source.left--;
    // The byte comes back as 0 to 255, so it never reads as EOF.
    return *source.at++;
}

long source_fread(void* out, long count, void* user)
{
    memory_source& source = *static_cast<memory_source*>(user);
    // A request past the end gives only what is left: asking for 10 with 4 left copies 4.
    const std::size_t taken = std::min(source.left, static_cast<std::size_t>(count));
    std::memcpy(out, source.at, taken);
    source.at += taken;
    source.left -= taken;
    return static_cast<long>(taken);
}

int source_feof(void* user)
{
    return static_cast<memory_source*>(user)->left == 0;
}

int source_close(void*)
{
    return 0;
}
int source_refuse_int(int, void*)
{
    return EOF;
}
long source_refuse_write(const void*, long, void*)
{
    return 0;
}
int source_refuse_seek(void*, int)
{
    return -1;
}
int source_no_error(void*)
{
    return 0;
}

PACKFILE_VTABLE memory_vtable = {
    source_close,        source_getc,        source_refuse_int, source_fread,    source_refuse_int,
    source_refuse_write, source_refuse_seek, source_feof,       source_no_error,
};

}  // namespace

PACKFILE* open_memory_packfile(memory_source& source)
{
    return pack_fopen_vtable(&memory_vtable, &source);
}
