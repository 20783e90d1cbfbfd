// libFuzzer target: any bytes as the game's data file. The check must refuse them with a
// reason, or pass them to Allegro's loader and the game's binding without a crash, a leak,
// undefined behaviour or a runaway allocation.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/assets.h"
#include "shell/data_file_check.h"

namespace {

std::string scratch_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        std::abort();
    set_color_depth(32);
    scratch_path = "/tmp/quindle-fuzz-" + std::to_string(getpid()) + ".dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (!check_data_file_bytes(bytes, size).empty())
        return 0;
    // Allegro loads data files by name only.
    FILE* file = std::fopen(scratch_path.c_str(), "wb");
    if (!file || std::fwrite(bytes, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    asset_catalogue assets;
    std::string why;
    if (!load_assets(assets, scratch_path, why))
        std::abort();  // the check passed what the loader cannot load
    release_assets(assets);
    return 0;
}
