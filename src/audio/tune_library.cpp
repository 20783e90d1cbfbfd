#include "audio/tune_library.h"

#include <allegro.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <sstream>
#include <string>

#include "audio/mix_level.h"
#include "audio/sound_trouble.h"

namespace {

constexpr long CHUNK_FRAMES = 4096;  // about a tenth of a second: the worker's unit of work
constexpr std::size_t KEPT_TUNES = 2;

// Stops without a fade should the module end; the repeat itself is set on the module.
const std::map<std::string, std::string> render_settings = {
    {"play.at_end", "stop"},
    {"load.skip_subsongs_init", "1"},
};

std::unique_ptr<openmpt::module> open_module(const std::vector<unsigned char>& bytes)
{
    std::ostringstream quiet_log;
    try {
        auto module = std::make_unique<openmpt::module>(bytes.data(), bytes.size(), quiet_log,
                                                        render_settings);
        module->ctl_set_integer("dither", 0);  // the same bytes always give the same sound
        module->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, TUNE_GAIN_MILLIBEL);
        module->set_repeat_count(-1);  // the pass runs on into the next
        return module;
    } catch (const openmpt::exception&) {
        return nullptr;
    }
}

// Allegro's 16-bit sample data is unsigned; libopenmpt renders signed.
void make_unsigned(std::uint16_t* data, long values)
{
    for (long i = 0; i < values; ++i)
        data[i] ^= 0x8000;
}

std::uint16_t* frame_data(rendered_tune& tune, long frame)
{
    return tune.data.get() + 2 * frame;
}

std::unique_ptr<SAMPLE> make_sample(std::uint16_t* data, int rate, long frames, long loop_start,
                                    long loop_end)
{
    return std::make_unique<SAMPLE>(SAMPLE{16, TRUE, rate, 128, static_cast<unsigned long>(frames),
                                           static_cast<unsigned long>(loop_start),
                                           static_cast<unsigned long>(loop_end),
                                           static_cast<unsigned long>(-1), data});
}

}  // namespace

rendered_tune::rendered_tune() = default;

rendered_tune::~rendered_tune() = default;

tune_library::tune_library(int samples_per_second)
    : rate(samples_per_second), worker([this] { work(); })
{
}

tune_library::~tune_library()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    progress.notify_all();
    worker.join();
}

rendered_tune* tune_library::read(const void* bytes, std::size_t size)
{
    if (rendered_tune* tune = find_kept(bytes, size))
        return tune;
    std::unique_ptr<rendered_tune> tune = load(bytes, size);
    if (!tune)
        return nullptr;
    render_chunk(*tune, head_frames());
    rendered_tune* loaded = tune.get();
    keep(std::move(tune));
    return loaded;
}

rendered_tune* tune_library::find_kept(const void* bytes, std::size_t size)
{
    std::lock_guard<std::mutex> hold(lock);
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& tune) {
        return tune->bytes.size() == size && std::memcmp(tune->bytes.data(), bytes, size) == 0;
    });
    if (same == kept.end())
        return nullptr;
    std::rotate(same, same + 1, kept.end());  // now the most recently read, rendered first
    return kept.back().get();
}

std::unique_ptr<rendered_tune> tune_library::load(const void* bytes, std::size_t size)
{
    auto tune = std::make_unique<rendered_tune>();
    const auto* first = static_cast<const unsigned char*>(bytes);
    tune->bytes.assign(first, first + size);
    tune->module = open_module(tune->bytes);
    if (!tune->module)
        return nullptr;
    // Reckoned at the rate it renders at where the module lets it (an XM is reckoned at
    // libopenmpt's own 48000 Hz whatever is asked): the length is exact when every tick is a
    // whole number of frames at both rates, as our tunes' tempos make it. A length off by a few
    // hundred frames would put a seam into every repeat.
    std::int16_t nothing[2];
    tune->module->read_interleaved_stereo(rate, 0, nothing);
    const double seconds = tune->module->get_duration_seconds();
    if (!(seconds > 0))
        return nullptr;
    tune->frames = std::lround(std::min(seconds * rate, double(longest_tune_frames())));
    tune->carried = std::min(carried_frames(), tune->frames);
    // Left unfilled: the pages are touched as the tune is rendered, not all at once here.
    tune->data.reset(new std::uint16_t[2 * tune->total_frames()]);
    tune->sample = make_sample(tune->data.get(), rate, tune->frames, 0, tune->frames);
    tune->loop_sample = make_sample(tune->data.get(), rate, tune->total_frames(), tune->carried,
                                    tune->total_frames());
    return tune;
}

void tune_library::keep(std::unique_ptr<rendered_tune> tune)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        kept.push_back(std::move(tune));
        while (kept.size() > KEPT_TUNES) {
            retired.push_back(std::move(kept.front()));
            kept.erase(kept.begin());
        }
    }
    progress.notify_all();
}

void tune_library::render_chunk(rendered_tune& tune, long frames)
{
    const long from = tune.rendered.load(std::memory_order_relaxed);
    const long end = tune.total_frames();
    const long count = std::min(frames, end - from);
    auto* out = reinterpret_cast<std::int16_t*>(frame_data(tune, from));
    const long got = static_cast<long>(tune.module->read_interleaved_stereo(rate, count, out));
    // A module that stops for good instead of repeating ends in silence.
    std::fill(out + 2 * got, out + 2 * count, std::int16_t{0});
    make_unsigned(frame_data(tune, from), 2 * count);
    const long done = got < count ? end : from + count;
    if (done > from + count)
        std::fill(frame_data(tune, from + count), frame_data(tune, done), std::uint16_t{0x8000});
    if (done == end)
        tune.module.reset();
    tune.rendered.store(done, std::memory_order_release);
}

// Short of memory in the middle of a tune, the whole tune goes silent rather than playing a
// fragment; the voice may be playing it meanwhile, which only changes what it hears.
void tune_library::render_or_silence(rendered_tune& tune, long frames)
{
    try {
        render_chunk(tune, frames);
    } catch (const std::exception& e) {
        std::fill(frame_data(tune, 0), frame_data(tune, tune.total_frames()),
                  std::uint16_t{0x8000});
        tune.module.reset();
        tune.rendered.store(tune.total_frames(), std::memory_order_release);
        if (dynamic_cast<const std::bad_alloc*>(&e))
            tell_tune_short_of_memory();
    }
}

void tune_library::wait_rendered(rendered_tune& tune, long until)
{
    until = std::min(until, tune.total_frames());
    std::unique_lock<std::mutex> hold(lock);
    progress.wait(hold, [&] { return tune.rendered.load(std::memory_order_acquire) >= until; });
}

rendered_tune* tune_library::next_to_render()
{
    for (auto tune = kept.rbegin(); tune != kept.rend(); ++tune)
        if ((*tune)->rendered.load(std::memory_order_relaxed) < (*tune)->total_frames())
            return tune->get();
    return nullptr;
}

// Freeing a rendered minute costs the better part of a millisecond: done here, not in a read.
void tune_library::free_retired(std::unique_lock<std::mutex>& hold)
{
    if (retired.empty())
        return;
    std::vector<std::unique_ptr<rendered_tune>> dropped = std::move(retired);
    retired.clear();
    hold.unlock();
    dropped.clear();
    hold.lock();
}

void tune_library::work()
{
    std::unique_lock<std::mutex> hold(lock);
    while (!stopping) {
        free_retired(hold);
        rendered_tune* tune = next_to_render();
        if (!tune) {
            progress.wait(hold);
            continue;
        }
        hold.unlock();
        render_or_silence(*tune, CHUNK_FRAMES);
        hold.lock();
        progress.notify_all();
    }
}
