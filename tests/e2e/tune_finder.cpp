// Test tool: tells which of the game's tunes a sound capture holds, second by second.
//   tune_finder quindle.dat capture.raw
// The capture is what the game played (unsigned 16-bit stereo at 44100 Hz). Each tune of the
// data file is rendered as the game renders it; every second of the capture is then matched
// against them, first coarsely on the loudness envelope, then exactly on the waveform. Prints
// one line a second: "SECONDS NAME SCORE" (SCORE near 1 for a clean match), or "SECONDS silent".
#include <allegro.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quindle.h"

namespace {

constexpr int RATE = 44100;
constexpr int ENV_BLOCK = RATE / 100;  // envelope blocks of 10 ms
constexpr int WINDOW_BLOCKS = 100;     // a second of capture is matched at a time
constexpr int EXACT = RATE / 20;       // 50 ms aligned sample by sample
constexpr int CANDIDATES = 3;          // envelope offsets tried per tune
constexpr double SILENT_RMS = 30.0;    // in 16-bit units

struct tune {
    const char* name;
    std::vector<float> mono;
    std::vector<float> envelope;
};

std::vector<float> envelope_of(const std::vector<float>& mono)
{
    std::vector<float> env(mono.size() / ENV_BLOCK);
    for (std::size_t b = 0; b < env.size(); b++) {
        double sum = 0;
        for (int i = 0; i < ENV_BLOCK; i++)
            sum += static_cast<double>(mono[b * ENV_BLOCK + i]) * mono[b * ENV_BLOCK + i];
        env[b] = static_cast<float>(std::sqrt(sum / ENV_BLOCK));
    }
    return env;
}

std::vector<float> render(const void* data, std::size_t size)
{
    std::ostringstream log;
    openmpt::module m(static_cast<const std::uint8_t*>(data), size, log, {{"play.at_end", "stop"}});
    m.ctl_set_integer("dither", 0);
    std::vector<std::int16_t> chunk(2 * 4096);
    std::vector<float> mono;
    while (const std::size_t got = m.read_interleaved_stereo(RATE, 4096, chunk.data()))
        for (std::size_t i = 0; i < got; i++)
            mono.push_back(0.5f * (chunk[2 * i] + chunk[2 * i + 1]));
    return mono;
}

std::vector<float> read_capture(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> mono;
    std::uint16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        mono.push_back(
            0.5f * ((static_cast<int>(frame[0]) - 0x8000) + (static_cast<int>(frame[1]) - 0x8000)));
    return mono;
}

// Normalised correlation of a[0..n) with b[0..n), means removed when `centred`.
double correlation(const float* a, const float* b, int n, bool centred)
{
    double ma = 0, mb = 0;
    if (centred) {
        for (int i = 0; i < n; i++) {
            ma += a[i];
            mb += b[i];
        }
        ma /= n;
        mb /= n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < n; i++) {
        const double x = a[i] - ma, y = b[i] - mb;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The best few offsets (in blocks) of the capture's window in the tune's envelope: a tune that
// repeats a bar has several places that look alike.
std::vector<long> best_envelope_offsets(const tune& t, const float* window)
{
    std::vector<std::pair<double, long>> best;
    for (long o = 0; o + WINDOW_BLOCKS <= static_cast<long>(t.envelope.size()); o++) {
        const double s = correlation(window, &t.envelope[o], WINDOW_BLOCKS, true);
        if (best.size() < CANDIDATES || s > best.back().first) {
            if (best.size() == CANDIDATES)
                best.pop_back();
            best.push_back({s, o});
            std::sort(best.begin(), best.end(), [](auto& a, auto& b) { return a.first > b.first; });
        }
    }
    std::vector<long> offsets;
    offsets.reserve(best.size());
    for (const auto& b : best)
        offsets.push_back(b.second);
    return offsets;
}

// The waveform match of the whole window: the envelope offset is refined, a block either side,
// on the window's loudest stretch (a drum hit may sound alike in two tunes, so that stretch
// alone does not decide), then the whole window is compared at that alignment.
double exact_score(const tune& t, const std::vector<float>& capture, long window_at,
                   long loudest_at, long tune_at)
{
    double best = -1;
    long best_shift = 0;
    for (long shift = -ENV_BLOCK; shift <= ENV_BLOCK; shift++) {
        const long from = tune_at + (loudest_at - window_at) + shift;
        if (from < 0 || from + EXACT > static_cast<long>(t.mono.size()))
            continue;
        const double s = correlation(&capture[loudest_at], &t.mono[from], EXACT, false);
        if (s > best) {
            best = s;
            best_shift = shift;
        }
    }
    const long from = tune_at + best_shift;
    const long length = WINDOW_BLOCKS * ENV_BLOCK;
    if (best < 0 || from < 0 || from + length > static_cast<long>(t.mono.size()))
        return std::max(best, 0.0);
    return correlation(&capture[window_at], &t.mono[from], static_cast<int>(length), false);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tune_finder quindle.dat capture.raw\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    DATAFILE* data = load_datafile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::pair<const char*, int> names[] = {
        {"MUS_TITLE", MUS_TITLE},   {"MUS_STAGE1", MUS_STAGE1},     {"MUS_STAGE2", MUS_STAGE2},
        {"MUS_STAGE3", MUS_STAGE3}, {"MUS_STAGE4", MUS_STAGE4},     {"MUS_STAGE5", MUS_STAGE5},
        {"MUS_PAUSE", MUS_PAUSE},   {"MUS_GAMEOVER", MUS_GAMEOVER}, {"MUS_CREDITS", MUS_CREDITS},
    };
    std::vector<tune> tunes;
    for (const auto& [name, index] : names) {
        tune t{name, render(data[index].dat, data[index].size), {}};
        t.envelope = envelope_of(t.mono);
        tunes.push_back(std::move(t));
    }
    const std::vector<float> capture = read_capture(argv[2]);
    const std::vector<float> capture_env = envelope_of(capture);
    for (std::size_t w = 0; w + WINDOW_BLOCKS <= capture_env.size(); w += WINDOW_BLOCKS) {
        const float* window = &capture_env[w];
        double power = 0;
        for (int i = 0; i < WINDOW_BLOCKS; i++)
            power += static_cast<double>(window[i]) * window[i];
        const double seconds = static_cast<double>(w) / 100;
        if (std::sqrt(power / WINDOW_BLOCKS) < SILENT_RMS) {
            std::printf("%.1f silent\n", seconds);
            continue;
        }
        // Compared where the window is loudest, so that a quiet stretch does not decide.
        int loudest = 0;
        for (int i = 0; i < WINDOW_BLOCKS - EXACT / ENV_BLOCK; i++)
            if (window[i] > window[loudest])
                loudest = i;
        const char* best_name = "unknown";
        double best = 0;
        for (const tune& t : tunes)
            for (long offset : best_envelope_offsets(t, window)) {
                const double s =
                    exact_score(t, capture, static_cast<long>(w) * ENV_BLOCK,
                                static_cast<long>(w + loudest) * ENV_BLOCK, offset * ENV_BLOCK);
                if (s > best) {
                    best = s;
                    best_name = t.name;
                }
            }
        std::printf("%.1f %s %.3f\n", seconds, best_name, best);
    }
    unload_datafile(data);
    return 0;
}
