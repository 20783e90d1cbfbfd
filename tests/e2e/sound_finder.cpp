// Test tool: finds where a sound effect was played in a capture of everything the game played,
// tunes mixed in, by normalised cross-correlation.
//   sound_finder capture.raw effect.raw RATE
// Both files are signed 16-bit mono at RATE samples a second. Prints "SCORE SECONDS": the best
// correlation, from 0 (no trace) to 1 (the effect alone, any loudness), and where it starts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<float> read_samples(const char* path)
{
    std::vector<float> samples;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return samples;
    int16_t value;
    while (std::fread(&value, sizeof value, 1, file) == 1)
        samples.push_back(value);
    std::fclose(file);
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_finder capture.raw effect.raw RATE\n");
        return 2;
    }
    const std::vector<float> capture = read_samples(argv[1]);
    const std::vector<float> effect = read_samples(argv[2]);
    const double rate = std::atof(argv[3]);
    if (effect.empty() || capture.size() < effect.size()) {
        std::fprintf(stderr, "sound_finder: nothing to compare\n");
        return 2;
    }
    const size_t n = effect.size();
    double effect_energy = 0;
    for (float s : effect)
        effect_energy += double(s) * s;

    // The capture's energy under a window of the effect's length, slid along.
    double window_energy = 0;
    for (size_t i = 0; i < n; i++)
        window_energy += double(capture[i]) * capture[i];
    double best = 0;
    size_t best_at = 0;
    for (size_t start = 0; start + n <= capture.size(); start++) {
        if (start > 0) {
            const double gone = capture[start - 1];
            const double come = capture[start + n - 1];
            window_energy += come * come - gone * gone;
        }
        float dot = 0;
        const float* window = &capture[start];
        for (size_t i = 0; i < n; i++)
            dot += window[i] * effect[i];
        const double denominator = std::sqrt(std::max(window_energy, 1.0) * effect_energy);
        const double score = dot / denominator;
        if (score > best) {
            best = score;
            best_at = start;
        }
    }
    std::printf("%.3f %.3f\n", best, best_at / rate);
    return 0;
}
