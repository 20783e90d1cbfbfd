// libFuzzer target: the pondrel anywhere on any level, with any velocities, timers and pose,
// then a few frames of any controls through the frame's movement, the pickups and the
// between-frame hazards. Built with the address and undefined-behaviour sanitizers: no read
// outside the map and no undefined behaviour, wherever the pondrel is.
//
// Positions reach a million pixels beyond the world on every side, far past any probe's reach
// yet far from where adding a velocity could overflow an int.
#include <allegro.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "player/collision.h"
#include "player/hazards.h"
#include "player/movement.h"
#include "support/fixture_assets.h"
#include "support/silent_seam.h"
#include "world/layouts.h"

namespace {

constexpr int FAR = 1'000'000;
constexpr int MOST_FRAMES = 64;

struct world {
    silent_seam seam;  // the hazards rest and play sounds; the fuzzer must not wait
    std::unique_ptr<fixture_assets> fixture;
    tile_map map{};
};
world* the_world = nullptr;

controls any_controls(FuzzedDataProvider& bytes)
{
    const auto bits = bytes.ConsumeIntegral<std::uint8_t>();
    controls held;
    held.up = bits & 1;
    held.down = bits & 2;
    held.left = bits & 4;
    held.right = bits & 8;
    held.jump = bits & 16;
    held.run = bits & 32;
    held.backdash = bits & 64;
    held.start = bits & 128;
    return held;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        std::abort();
    set_color_depth(32);
    the_world = new world;
    the_world->fixture = std::make_unique<fixture_assets>();
    load_layouts(the_world->map);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider bytes(data, size);
    const asset_catalogue& assets = the_world->fixture->catalogue;
    run_state run;
    run.level = bytes.ConsumeIntegralInRange(0, LEVEL_COUNT - 1);
    run.lives = bytes.ConsumeIntegralInRange(1, 30);
    run.checkpoint = bytes.ConsumeBool();
    run.carrot_collected = bytes.ConsumeBool();
    run.movement_timer = bytes.ConsumeIntegralInRange(0, 1000);
    run.jump_timer = bytes.ConsumeIntegralInRange(0, 1000);
    attempt_state attempt;
    attempt.pondrel_x = bytes.ConsumeIntegralInRange(-FAR, STAGELENGTH + FAR);
    attempt.pondrel_y = bytes.ConsumeIntegralInRange(-FAR, SCREENHEIGHT + FAR);
    attempt.pondrel_h_velocity = bytes.ConsumeIntegralInRange(-64, 64);
    attempt.pondrel_v_velocity = bytes.ConsumeIntegralInRange(-64, 64);
    attempt.pondrel_speed = bytes.ConsumeIntegralInRange(1, 2);
    attempt.pondrel_dir = bytes.ConsumeBool();
    attempt.falling = bytes.ConsumeBool();
    attempt.jump_height = bytes.ConsumeIntegralInRange(-JUMPHEIGHT, 2 * JUMPHEIGHT);
    attempt.backdashing = bytes.ConsumeBool();
    attempt.backdash_timer = bytes.ConsumeIntegralInRange(0, 30);
    attempt.can_jump = bytes.ConsumeBool();

    const int frames = bytes.ConsumeIntegralInRange(1, MOST_FRAMES);
    for (int frame = 0; frame < frames; frame++) {
        const controls held = any_controls(bytes);
        update_pondrel_velocity(attempt, run, held, assets);
        move_pondrel(attempt, the_world->map, run.level, held, assets);
        check_pickups(attempt, run, the_world->map, assets);
        run.movement_timer++;
        run.jump_timer++;
        if (check_hazards(attempt, run, the_world->map, assets) != attempt_outcome::going_on)
            break;
    }
    return 0;
}
