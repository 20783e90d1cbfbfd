/*
 * Writes small modules byte by byte. make_test_module lays out a four-channel ProTracker file: the
 * 1084-byte header, one 1024-byte pattern per order (64 rows of four 4-byte cells whether or not
 * all play), then a 64-byte wave. make_s3m_test_module writes a one-pattern Scream Tracker 3 file.
 * Its instrument, packed pattern and wave sit at 16-byte aligned offsets, which the header gives
 * in 16-byte units.
 */
#include "unit/audio/tiny_module.h"

#include <algorithm>

namespace {

constexpr int CHANNELS = 4;
constexpr int ROWS_PER_PATTERN = 64;
constexpr int CELL_BYTES = 4;
constexpr int HEADER_BYTES = 1084;
constexpr int WAVE_BYTES = 64;
constexpr int FRAMES_PER_TICK = 882;  // 2.5 s / 125 BPM at 44100 Hz

const int periods[] = {428, 381, 339, 320, 285, 254, 226, 214};  // C-2 up to C-3

void put_big_endian_word(unsigned char* at, int value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

// The instrument's high nibble shares the first byte with the top four bits of the 12-bit period.
// Its low nibble shares the third byte with the effect.
void put_cell(unsigned char* cell, int instrument, int period, int effect, int parameter)
{
    cell[0] = static_cast<unsigned char>((instrument & 0xF0) | ((period >> 8) & 0x0F));
    cell[1] = static_cast<unsigned char>(period);
    cell[2] = static_cast<unsigned char>(((instrument & 0x0F) << 4) | effect);
    cell[3] = static_cast<unsigned char>(parameter);
}

void write_header(unsigned char* m, int orders)
{
    std::copy_n("quindle test tune", 17, m);
    // Instrument records are 30 bytes each from offset 20: the name in the first 22 bytes, then
    // the length, the volume at 25, the loop start and the loop length, each length in two-byte
    // words.
    unsigned char* instrument = m + 20;
    std::copy_n("square", 6, instrument);
    put_big_endian_word(instrument + 22, WAVE_BYTES / 2);  // length in words
    instrument[25] = 48;                                   // volume
    put_big_endian_word(instrument + 26, 0);               // loop start
    put_big_endian_word(instrument + 28, WAVE_BYTES / 2);  // loop length: the whole wave
    for (int i = 1; i < 31; ++i)
        put_big_endian_word(m + 20 + i * 30 + 28, 1);  // empty instruments loop one word
    m[950] = static_cast<unsigned char>(orders);
    m[951] = 127;
    for (int i = 0; i < orders; ++i)
        m[952 + i] = static_cast<unsigned char>(i);
    std::copy_n("M.K.", 4, m + 1080);
}

void write_pattern(unsigned char* pattern, int index, const module_shape& shape)
{
    for (int row = 0; row < shape.rows; ++row) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            unsigned char* cell = pattern + (row * CHANNELS + channel) * CELL_BYTES;
            // Channel c sounds on every (c + 2)th row, shifted by row and pattern: channel 0 every
            // other row, channel 3 every fifth. Odd channels double the period, which puts them an
            // octave lower.
            const bool sounds = (row + channel + index) % (channel + 2) == 0;
            const int period = periods[(row * 3 + channel * 2 + index) % 8] * (channel % 2 + 1);
            int effect = 0, parameter = 0;
            // Speed and tempo sit on row 0, so every pattern sets them again.
            if (row == 0 && channel == 0) {
                effect = 0xF;  // set speed
                parameter = shape.ticks_per_row;
            } else if (row == 0 && channel == 1) {
                effect = 0xF;  // set tempo
                parameter = shape.beats_per_minute;
            } else if (row == shape.rows - 1 && channel == CHANNELS - 1 &&
                       shape.rows < ROWS_PER_PATTERN) {
                effect = 0xD;  // pattern break to the next order's first row
            }
            put_cell(cell, sounds ? 1 : 0, sounds ? period : 0, effect, parameter);
        }
    }
}

void write_square_wave(unsigned char* wave)
{
    // Signed bytes, half at +60 and half at −60. The S3M copy stores the same wave as 0x80 ± 60
    // because its header declares unsigned data.
    for (int i = 0; i < WAVE_BYTES; ++i)
        wave[i] = static_cast<unsigned char>(i < WAVE_BYTES / 2 ? 60 : -60);
}

void put_little_endian_word(unsigned char* at, int value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// Rows of packed notes: channel 0 plays a C every fourth row, a row ends with a zero byte.
std::vector<unsigned char> packed_s3m_pattern(int rows)
{
    // The first two bytes are kept for the packed length, which counts them too and is written
    // last.
    std::vector<unsigned char> pattern(2);
    // An S3M pattern has 64 rows, so rows past `rows` are still written, each as a lone zero byte.
    for (int row = 0; row < 64; ++row) {
        if (row < rows && row % 4 == 0)
            pattern.insert(pattern.end(), {0x20, 0x50, 1});  // note and instrument, C-5
        if (row == rows - 1 && rows < 64)
            pattern.insert(pattern.end(), {0x80, 'C' - 'A' + 1, 0});  // pattern break
        pattern.push_back(0);
    }
    put_little_endian_word(pattern.data(), static_cast<int>(pattern.size()));
    return pattern;
}

}  // namespace

std::vector<unsigned char> make_s3m_test_module(int rows, int ticks_per_row, int beats_per_minute)
{
    constexpr int HEADER = 0x60, ORDERS = 2, INSTRUMENT_AT = 0x70, PATTERN_AT = 0xC0;
    const std::vector<unsigned char> pattern = packed_s3m_pattern(rows);
    // Rounded up to 16 bytes because the instrument points at the wave in 16-byte units. For
    // example, 24 rows make an 87-byte pattern, and (192 + 87 + 15) / 16 × 16 = 288.
    const int wave_at = (PATTERN_AT + static_cast<int>(pattern.size()) + 15) / 16 * 16;
    std::vector<unsigned char> m(wave_at + WAVE_BYTES);

    std::copy_n("quindle test tune", 17, m.data());
    m[0x1C] = 0x1A;
    m[0x1D] = 16;  // a Scream Tracker 3 module
    put_little_endian_word(&m[0x20], ORDERS);
    put_little_endian_word(&m[0x22], 1);  // instruments
    put_little_endian_word(&m[0x24], 1);  // patterns
    put_little_endian_word(&m[0x28], 0x1320);
    put_little_endian_word(&m[0x2A], 2);  // unsigned sample data
    std::copy_n("SCRM", 4, &m[0x2C]);
    m[0x30] = 64;  // global volume
    m[0x31] = static_cast<unsigned char>(ticks_per_row);
    m[0x32] = static_cast<unsigned char>(beats_per_minute);
    m[0x33] = 0xB0;                      // stereo
    // 255 marks a channel unused, so only channel 0 plays.
    std::fill(&m[0x40], &m[0x60], 255);  // channels unused, but the first
    m[0x40] = 0;
    m[HEADER] = 0;  // order list: the pattern, then its end
    m[HEADER + 1] = 255;
    put_little_endian_word(&m[HEADER + ORDERS], INSTRUMENT_AT / 16);
    put_little_endian_word(&m[HEADER + ORDERS + 2], PATTERN_AT / 16);

    unsigned char* instrument = &m[INSTRUMENT_AT];
    instrument[0] = 1;  // a sample
    put_little_endian_word(instrument + 0x0E, wave_at / 16);
    put_little_endian_word(instrument + 0x10, WAVE_BYTES);  // length
    put_little_endian_word(instrument + 0x18, WAVE_BYTES);  // loop end
    instrument[0x1C] = 48;                                  // volume
    instrument[0x1F] = 1;                                   // looped
    put_little_endian_word(instrument + 0x20, 8363);
    std::copy_n("SCRS", 4, instrument + 0x4C);

    std::copy(pattern.begin(), pattern.end(), m.begin() + PATTERN_AT);
    for (int i = 0; i < WAVE_BYTES; ++i)
        m[wave_at + i] = static_cast<unsigned char>(i < WAVE_BYTES / 2 ? 0x80 + 60 : 0x80 - 60);
    return m;
}

std::vector<unsigned char> make_test_module(const module_shape& shape)
{
    // Clamped to 1..64, so a shape of zero orders still yields one pattern.
    const int orders = std::clamp(shape.orders, 1, 64);
    const int pattern_bytes = ROWS_PER_PATTERN * CHANNELS * CELL_BYTES;
    std::vector<unsigned char> m(HEADER_BYTES + orders * pattern_bytes + WAVE_BYTES);
    write_header(m.data(), orders);
    for (int i = 0; i < orders; ++i)
        write_pattern(m.data() + HEADER_BYTES + i * pattern_bytes, i, shape);
    write_square_wave(m.data() + HEADER_BYTES + orders * pattern_bytes);
    return m;
}

long frames_of(const module_shape& shape)
{
    // Multiplied out in long. For example, {3, 64, 6} gives 3 × 64 × 6 × 882 = 1016064 frames. The
    // shape's beats per minute is not read.
    return static_cast<long>(shape.orders) * shape.rows * shape.ticks_per_row * FRAMES_PER_TICK;
}
