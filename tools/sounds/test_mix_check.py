"""Tests of the mix check's sums: what meets at the loudest moment, what the ear hears, what
the loudness meter reads and where the thunder falls."""

import os
import tempfile
import unittest

import numpy as np

from mix_check import (FEWEST_FRAMES_BETWEEN_FLASHES, FRAMES_A_SECOND, LOUDEST_THUNDER, MASTER,
                       RATE, everything_at_once, lightning_draws, loudest_moment, meter, tune_gain,
                       window_levels, window_problems, with_thunder)


def effect(high, low, length=100):
    samples = np.zeros(length)
    samples[10], samples[20] = high, -low
    return samples


class LoudestMoment(unittest.TestCase):
    storm = np.stack([effect(0.3, 0.1), effect(0.2, 0.25)], axis=1)   # per channel

    def test_the_peaks_of_one_sign_meet_each_at_its_played_volume(self):
        cases = [
            # effects besides the thunder, expected sum before the master volume, the one over
            ({"win": effect(0.4, 0.1)}, 0.3 + 0.2 + 0.4, "win"),
            ({"win": effect(0.1, 0.1)}, 0.25 + 0.5 + 0.1, "win"),                 # below centre
            ({"win": effect(0.1, 0.1), "jump": effect(0.2, 0.0)}, 0.25 + 0.5 + 0.1, "win"),
            ({"win": effect(0.1, 0.1), "snore": effect(1.0, 1.0)},                 # played at 50
             0.25 + 0.5 + 50 / 255, "snore"),
            ({"win": effect(0.1, 0.1), "tap": effect(0.9, 0.9)}, 0.25 + 0.5 + 0.1, "win"),
        ]
        for others, expected, over in cases:
            with self.subTest(over=over, others=sorted(others)):
                effects = dict(others, lightning=effect(0.2, 0.5))
                worst, loudest = loudest_moment(self.storm, effects, 1.0)
                self.assertAlmostEqual(worst, expected * MASTER)
                self.assertEqual(loudest, over)

    def test_the_halved_voices_of_the_default_mixer_halve_the_sum(self):
        effects = {"win": effect(0.4, 0.1), "lightning": effect(0.2, 0.5)}
        self.assertAlmostEqual(loudest_moment(self.storm, effects, 0.5)[0],
                               loudest_moment(self.storm, effects, 1.0)[0] / 2)


class Hearing(unittest.TestCase):
    def test_only_the_band_where_the_ear_is_keenest_counts(self):
        t = np.arange(RATE // 2) / RATE
        for frequency, heard in [(1000, True), (3000, True), (150, False), (9000, False)]:
            with self.subTest(frequency=frequency):
                level = window_levels(0.5 * np.sin(2 * np.pi * frequency * t)).max()
                if heard:
                    self.assertAlmostEqual(level, 0.5 / np.sqrt(2), places=2)
                else:
                    self.assertLess(level, 0.01)

    def test_an_effect_must_stand_out_of_every_level_tune_in_its_window(self):
        cases = [
            # margin over each tune in dB, the tunes named as failing
            ({"mus_stage1": 4.0, "mus_stage4": 5.0, "mus_stage5": 6.0}, []),
            ({"mus_stage1": 5.0, "mus_stage4": 3.9, "mus_stage5": 5.0}, ["mus_stage4"]),
            ({"mus_stage1": 5.0, "mus_stage4": 5.0, "mus_stage5": 6.3}, ["mus_stage5"]),
            ({"mus_stage1": 3.9, "mus_stage4": 5.0, "mus_stage5": 6.3},
             ["mus_stage1", "mus_stage5"]),
        ]
        for over_each, failing in cases:
            with self.subTest(over_each=over_each):
                problems = window_problems("land", over_each, (4.0, 6.0))
                self.assertEqual(len(problems), len(failing), problems)
                for problem, tune in zip(problems, failing):
                    self.assertIn(f"land lies {over_each[tune]:+.1f} dB over {tune}", problem)


class EverythingAtOnce(unittest.TestCase):
    def test_every_effect_meets_the_tune_and_the_loudest_thunder(self):
        storm = np.stack([effect(0.3, 0.1), effect(0.2, 0.25)], axis=1)
        effects = {"win": effect(0.1, 0.1), "jump": effect(0.2, 0.0), "snore": effect(1.0, 1.0),
                   "tap": effect(0.9, 0.9), "lightning": effect(0.2, 0.5)}
        expected = max(0.3 + 0.1 + 0.2 + 50 / 255 + 0.2, 0.25 + 0.1 + 0.0 + 50 / 255 + 0.5)
        self.assertAlmostEqual(everything_at_once(storm, effects, 1.0), expected * MASTER)


class Loudness(unittest.TestCase):
    def test_a_sine_meters_at_its_peak_in_both_channels_three_lu_less_in_one(self):
        t = np.arange(5 * RATE) / RATE
        for amplitude in (0.1, 0.5):
            sine = amplitude * np.sin(2 * np.pi * 997 * t)
            for channels, under in [((sine, sine), 0.0), ((sine, 0 * sine), 3.0)]:
                with self.subTest(amplitude=amplitude, under=under):
                    integrated, peak = meter(np.stack(channels, axis=1))
                    self.assertAlmostEqual(integrated, 20 * np.log10(amplitude) - under, delta=0.2)
                    self.assertAlmostEqual(peak, 20 * np.log10(amplitude), delta=0.2)

    def test_the_tune_gain_is_read_from_the_games_header(self):
        with tempfile.TemporaryDirectory() as folder:
            header = os.path.join(folder, "mix_level.h")
            with open(header, "w", encoding="utf-8") as out:
                out.write("constexpr int TUNE_GAIN_MILLIBEL = -600;\n")
            self.assertAlmostEqual(tune_gain(header), 10 ** (-6 / 20))


class Thunder(unittest.TestCase):
    def test_the_flashes_keep_their_distance_and_the_volumes_their_top(self):
        flashes = lightning_draws(3, 600)
        gaps = np.diff([frame for frame, _ in flashes])
        self.assertGreater(len(flashes), 200)
        self.assertGreaterEqual(gaps.min(), FEWEST_FRAMES_BETWEEN_FLASHES)
        self.assertLessEqual(gaps.max(), 300)
        volumes = [volume for _, volume in flashes]
        self.assertEqual(max(volumes), LOUDEST_THUNDER)
        self.assertGreaterEqual(min(volumes), 50)

    def test_each_thunder_is_added_at_its_frame_and_volume_and_cut_at_the_end(self):
        storm = np.zeros((RATE, 2))
        thunder = np.ones(RATE // 4)
        mixed = with_thunder(storm, thunder, [(6, 255), (54, 51), (90, 255)])
        first = 6 * RATE // FRAMES_A_SECOND
        last = 54 * RATE // FRAMES_A_SECOND
        self.assertEqual(mixed[first - 1, 0], 0)
        self.assertEqual(mixed[first, 1], 1)
        self.assertAlmostEqual(mixed[last, 0], 0.2)
        self.assertEqual(len(mixed), RATE)


if __name__ == "__main__":
    unittest.main()
