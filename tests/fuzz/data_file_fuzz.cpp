// libFuzzer target: any bytes as the game's data file. The check must refuse them with a
// reason, or pass them to the loader and the game's binding without a crash, a leak,
// undefined behaviour or a runaway allocation.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/data_file_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        std::abort();
    set_color_depth(32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    checked_data_file checked;
    if (!check_data_file_bytes(std::vector<unsigned char>(bytes, bytes + size), checked).empty())
        return 0;
    asset_catalogue assets;
    std::string why;
    if (!load_assets(assets, checked, why))
        std::abort();  // the check passed what the loader cannot build
    release_assets(assets);
    return 0;
}
