// libFuzzer target: any bytes as the settings file. They must be refused in one line, or read
// through the library's configuration routines without a hang, a crash, a read past a buffer
// or more than the few lines a player is shown.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    settings chosen;
    std::vector<std::string> complaints;
    read_settings_text("fuzz.cfg", std::string_view(reinterpret_cast<const char*>(bytes), size),
                       chosen, complaints);
    if (complaints.size() > 6)
        std::abort();
    for (const std::string& line : complaints)
        if (line.find('\n') != std::string::npos)
            std::abort();  // one line is one line
    return 0;
}
