// The recording's text: what goes in comes out, and a file that is not a whole recording of
// this version is refused with a reason, never half read.
#include "shell/journey.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// The check the format puts on its last line, worked out here on its own: 64-bit FNV-1a of
// every byte before that line.
std::string with_check(const std::string& lines)
{
    // Worked out separately from the code under test, so the cases below can append lines and
    // still carry a check that matches, which lets them reach the checks that come after it.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : lines)
        hash = (hash ^ c) * 1099511628211ull;
    char check[32];
    // Sixteen lowercase hex digits, zero-padded, then the newline that ends the file.
    std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
    return lines + check;
}

journey a_recorded_game()
{
    // Eight reads and eight shown screens. The values cover the edge cases: a run of equal reads,
    // a mouse click with a pointer, every control held, the largest 64-bit screen hash and a
    // negative number in end.
    journey j;
    j.seed = 4242;
    controls left;
    left.left = true;
    controls poke;
    poke.left_button = true;
    poke.pointer_x = 301;
    poke.pointer_y = 207;
    controls every;
    every.up = every.down = every.left = every.right = true;
    every.jump = every.run = every.backdash = every.start = true;
    j.reads = {controls{}, controls{}, left, left, left, poke, every, controls{}};
    j.shown = {1, 1, 0xffffffffffffffffull, 7, 7, 7, 0, 9};
    j.looks = {4, 1, 1, 1, 0, 6, 6, 1, 92};
    j.outside = {{4, 3, "lose_focus"}, {5, 3, "regain_focus"}, {8, 8, "close"}};
    // Made from shown with fold_hashes, so the digest agrees with the screens it stands for.
    j.frames_digest = fold_hashes(j.shown);
    j.end = {2, 29, true, 1, 1234, -56};
    return j;
}

}  // namespace

TEST(RecordingText, WhatIsWrittenReadsBackTheSame)
{
    const journey written = a_recorded_game();
    journey read;
    std::string why;
    // ASSERT, so that nothing is compared against a journey that failed to read.
    ASSERT_TRUE(from_text(to_text(written), read, why)) << why;
    // written never sets a version, yet the read carries this game's version, so to_text writes
    // it.
    EXPECT_EQ(read.version, QUINDLE_VERSION);
    EXPECT_EQ(read.seed, written.seed);
    ASSERT_EQ(read.reads.size(), written.reads.size());
    for (std::size_t i = 0; i < read.reads.size(); i++) {
        SCOPED_TRACE(i);
        const controls& a = read.reads[i];
        const controls& b = written.reads[i];
        // All fields of one read are compared in a single expectation, which shows every field of
        // a mismatch at once.
        EXPECT_EQ(std::make_tuple(a.up, a.down, a.left, a.right, a.jump, a.run, a.backdash, a.start,
                                  a.left_button, a.pointer_x, a.pointer_y),
                  std::make_tuple(b.up, b.down, b.left, b.right, b.jump, b.run, b.backdash, b.start,
                                  b.left_button, b.pointer_x, b.pointer_y));
    }
    EXPECT_EQ(read.shown, written.shown);
    EXPECT_EQ(read.looks, written.looks);
    EXPECT_EQ(read.outside, written.outside);
    EXPECT_EQ(read.frames_digest, written.frames_digest);
    EXPECT_EQ(read.end, written.end);
    // No flashes line is written for a game with the flash on, so reading it back gives the
    // default, on.
    EXPECT_TRUE(read.sky_flashes);
}

// The sky's flash is written only when it was turned off, so that a recording with the flash
// reads as every recording did before the choice existed.
TEST(RecordingText, KeepsTheSkyFlashOnlyWhenItWasOff)
{
    journey written = a_recorded_game();
    // With the default setting, no flashes line is written at all.
    EXPECT_EQ(to_text(written).find("flashes"), std::string::npos);
    written.sky_flashes = false;
    const std::string text = to_text(written);
    EXPECT_NE(text.find("\nflashes 0\n"), std::string::npos);
    journey read;
    std::string why;
    ASSERT_TRUE(from_text(text, read, why)) << why;
    EXPECT_FALSE(read.sky_flashes);
}

// Runs of equal reads, screens and looks take one line each.
TEST(RecordingText, AStillScreenTakesOneLine)
{
    journey j;
    j.reads.assign(3600, controls{});
    j.shown.assign(3600, 0x1234);
    j.looks.assign(3600, 1);
    const std::string text = to_text(j);
    // Each run becomes a single line holding the count and then the value: "-" for a read with
    // nothing held, and the screen hash in sixteen hex digits.
    EXPECT_NE(text.find("\nread 3600 -\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nshown 3600 0000000000001234\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlook 3600 1\n"), std::string::npos) << text;
}

TEST(RecordingText, RefusesWhatIsNotAWholeRecordingOfThisVersion)
{
    const std::string good = to_text(a_recorded_game());
    // Every line before the check line; cases append their own lines to this and pass the result
    // through with_check.
    const std::string lines = good.substr(0, good.rfind("check "));
    const std::size_t version_at = good.find("version ");
    // Only the version's value is changed, keeping its line's end and everything after it; the
    // expected reason shows that the version is refused, not the now-mismatched check.
    const std::string other_version =
        good.substr(0, version_at) + "version 0.0.9" + good.substr(good.find('\n', version_at));
    std::string flipped = good;
    // Five characters past the start of "seed 4242" is the first digit, which gives seed 9242
    // under the old check.
    flipped[good.find("seed 4242") + 5] = '9';
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a recording"},
        {"another game's text", "hello\nworld\n", "not a recording"},
        {"no version", "quindle journey\nseed 3\n", "says no version"},
        {"another version", other_version, "recorded by version 0.0.9; this game is version"},
        {"cut in half", good.substr(0, good.size() / 2), "cut short"},
        {"cut in its check line", good.substr(0, good.size() - 5), "cut short"},
        {"its last newline gone", good.substr(0, good.size() - 1), "cut short"},
        {"no check line", lines, "cut short"},
        {"a letter changed", flipped, "damaged: its lines do not match its check"},
        {"a line that makes no sense", with_check(lines + "read 2 Q\n"), "damaged: line"},
        {"a word more on a line", with_check(lines + "look 2 1 1\n"), "damaged: line"},
        {"a read of none", with_check(lines + "read 0 -\n"), "damaged: line"},
        {"a screen missing", with_check(lines + "read 1 -\n"), "8 screens"},
        {"an outside change beyond the end", with_check(lines + "outside 99 8 close\n"),
         "beyond its end"},
        {"the flash said on", with_check(lines + "flashes 1\n"), "damaged: line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journey j;
        std::string why;
        // Every refusal must give a one-line reason containing the text expected for that case.
        EXPECT_FALSE(from_text(c.text, j, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
    }
}

// A recording is input from anyone, and its check is no secret: whatever its lines ask for is
// added up and bounded before anything is kept, and every number is a whole number in range.
TEST(RecordingText, RefusesWhatAsksForMoreThanAGameCanHoldOrNumbersThatAreNot)
{
    const std::string good = to_text(a_recorded_game());
    const std::string lines = good.substr(0, good.rfind("check "));
    // MOST_TICKS, which the messages show as 5184000.
    const std::string day = std::to_string(MOST_TICKS);
    std::string many_changes = lines;
    // One more change than MOST_CHANGES allows.
    for (std::size_t i = 0; i <= MOST_CHANGES; i++)
        many_changes += "outside 8 8 close\n";
    const struct {
        const char* name;
        std::string added;
        const char* says;
    } cases[] = {
        {"a hundred million reads", "read 100000000 -\n", "damaged: line"},
        {"a day of reads and one more", "read " + day + " -\nread 1 -\n",
         "more than 5184000 reads"},
        {"a day of screens twice", "shown " + day + " 1\nshown " + day + " 1\n",
         "more than 5184000 screens"},
        {"a day of looks twice", "look " + day + " 0\nlook " + day + " 0\n", "looks at the clock"},
        {"a look of more than a day's ticks", "look 1 5184001\n", "damaged: line"},
        {"looks that tick more than a day", "look 2 3000000\n", "looks at the clock or ticks"},
        {"a negative look count", "look -1 1\n", "damaged: line"},
        {"a negative number of ticks", "look 1 -1\n", "damaged: line"},
        {"a count past 2^64", "read 18446744073709551616 -\n", "damaged: line"},
        {"a word after an overflowed number", "look 1 99999999999 tail\n", "damaged: line"},
        {"a sign before a count", "read +1 -\n", "damaged: line"},
        {"two spaces", "read  1 -\n", "damaged: line"},
        {"a button that is neither 0 nor 1", "read 1 - 2 0 0\n", "damaged: line"},
        {"a line longer than a line can be", "read 1 " + std::string(300, 'U') + "\n",
         "is longer than 200 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journey j;
        std::string why;
        // The check is recomputed after the added line, so each refusal comes from the line's
        // content and not from the check.
        EXPECT_FALSE(from_text(with_check(lines + c.added), j, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
        // The totals are refused before anything is stored, so a refused recording leaves all
        // three lists empty.
        EXPECT_TRUE(j.reads.empty() && j.shown.empty() && j.looks.empty()) << "nothing kept";
    }
    journey j;
    std::string why;
    EXPECT_FALSE(from_text(with_check(many_changes), j, why));
    EXPECT_NE(why.find("more than 100000 changes"), std::string::npos) << why;
}

// The hasher that skips the rows that stayed the same gives hash_bitmap's hash after every
// change, wherever it is, and after a change is undone.
TEST(DisplayHasher, GivesTheWholeHashAfterEveryChange)
{
    // The same colour in both, with the width and height swapped, so only the size tells them
    // apart.
    BITMAP* display = create_bitmap(64, 48);
    BITMAP* other_size = create_bitmap(48, 64);
    clear_to_color(display, makecol(10, 20, 30));
    clear_to_color(other_size, makecol(10, 20, 30));
    // One hasher for all steps, so each step checks its update from the previous state against a
    // full hash_bitmap.
    display_hasher hasher;
    const struct {
        const char* change;
        std::function<void()> make;
        BITMAP* hashed;
    } steps[] = {
        {"first look", [] {}, display},
        {"nothing", [] {}, display},
        {"the last row", [&] { putpixel(display, 63, 47, makecol(1, 1, 1)); }, display},
        {"the first row", [&] { putpixel(display, 0, 0, makecol(2, 2, 2)); }, display},
        {"the first row undone", [&] { putpixel(display, 0, 0, makecol(10, 20, 30)); }, display},
        {"two middle rows",
         [&] {
             // hline takes x1, y, x2: x 5 to 30 on row 20, then x 5 to 9 on row 30.
             hline(display, 5, 20, 30, 0);
             hline(display, 5, 30, 9, 0);
         },
         display},
        {"another bitmap's size", [] {}, other_size},
        {"back to the first", [] {}, display},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(hasher.hash(step.hashed), hash_bitmap(step.hashed));
    }
    // The hashes differ, so switching to other_size and back is a real change that the hasher had
    // to follow.
    EXPECT_NE(hash_bitmap(display), hash_bitmap(other_size));
    destroy_bitmap(display);
    destroy_bitmap(other_size);
}
