// libFuzzer target: any bytes as a recording to play back. The check line is no secret, so the
// bytes are tried as they come and with a valid check added after them. A recording must be
// refused with a one-line reason, or taken, and then written again to the very same journey;
// never a crash, undefined behaviour, or memory beyond the bounds a recording may ask for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/journey.h"

namespace {

std::string with_check(const std::string& lines)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : lines)
        hash = (hash ^ c) * 1099511628211ull;
    char check[32];
    std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
    return lines + check;
}

void try_recording(const std::string& text)
{
    journey j;
    std::string why;
    if (!from_text(text, j, why)) {
        if (why.empty() || why.find('\n') != std::string::npos)
            std::abort();  // a refusal says why, in one line
        return;
    }
    journey again;
    if (!from_text(to_text(j), again, why) || again.reads.size() != j.reads.size() ||
        again.shown != j.shown || again.looks != j.looks || !(again.outside == j.outside) ||
        !(again.end == j.end) || again.seed != j.seed)
        std::abort();  // what was taken must be written back the same
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    try_recording(text);
    const std::string head = "quindle journey\nversion " QUINDLE_VERSION "\n";
    try_recording(with_check(text.rfind(head, 0) == 0 ? text : head + text));
    return 0;
}
